// Renders every control of the kit under the application theme. With TAV_GALLERY_DIR set, the pictures
// are written there as PNG files to be looked at; otherwise the test only checks that rendering works.
#include "presentation/support/widget_fixtures.h"
#include "presentation/theme/app_theme.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/charts/stat_card.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/pin_field.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "presentation/widgets/messages/message_bars.h"
#include "presentation/widgets/messages/spinner.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tav {
namespace {

// Renders kit controls, standard widgets, and dialogs with message bars under the theme fixture,
// saving each picture through testing::saveForLooking.
class Gallery : public testing::ThemedTest {
protected:
    static void save(const QPixmap& picture, const QString& name) { testing::saveForLooking(picture, name); }

    // The window with what floats over it (dialogs, message bars), as a person would see it.
    static QPixmap composed(QWidget* window) {
        // Dialogs and message bar hosts are separate top-level windows, so grabbing the main
        // window alone leaves them out; they are painted onto its picture.
        QPixmap picture = window->grab();
        QPainter painter(&picture);
        // Each floating window is drawn at its global position minus the window's, so a dialog at
        // the window's own origin lands at (0, 0).
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == window || !top->isVisible()) continue;
            // Only visible ModalDialog layers are taken here; other top-level windows are skipped.
            if (qobject_cast<ModalDialog*>(top)) painter.drawPixmap(top->geometry().topLeft() - origin, top->grab());
        }
        // A second pass draws the message bars after every dialog, so bars lie on top of any
        // dialog.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* host = qobject_cast<MessageBarHost*>(top); host && host->isVisible())
                painter.drawPixmap(host->geometry().topLeft() - origin, host->grab());
        }
        return picture;
    }
};

TEST_F(Gallery, Controls) {
    QWidget page;
    page.setObjectName(QStringLiteral("galleryPage"));
    page.setAutoFillBackground(true);
    // Two columns: most controls take one cell, and the bars and rows of buttons span both.
    auto* layout = new QGridLayout(&page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setHorizontalSpacing(24);
    layout->setVerticalSpacing(16);

    auto* bar = new QWidget;
    theme::styleTopBar(bar);
    auto* barLayout = new QHBoxLayout(bar);
    auto* title = new QLabel(QStringLiteral("Paramètres"));
    theme::setTextStyle(title, theme::TextStyle::PageTitle);
    barLayout->addWidget(title);
    layout->addWidget(bar, 0, 0, 1, 2);

    auto* name =
        new InputField(QStringLiteral("Nom de l'établissement"), QStringLiteral("Ex: Groupe scolaire Les Palmiers"));
    // An empty name is refused as "Requis".
    name->setCheck([](const QString& t) -> std::optional<QString> {
        if (t.isEmpty()) return QStringLiteral("Requis");
        return std::nullopt;
    });
    layout->addWidget(name, 1, 0);
    auto* email = new InputField(QStringLiteral("Email"), QStringLiteral("contact@ecole.sn"));
    email->setCheck([](const QString& t) -> std::optional<QString> {
        // An empty email passes; only text without an '@' is refused.
        if (!t.isEmpty() && !t.contains(QLatin1Char('@'))) return QStringLiteral("Email invalide");
        return std::nullopt;
    });
    layout->addWidget(email, 1, 1);
    // This InputField wraps a PinField rather than a line edit with a placeholder.
    auto* pin = new InputField(QStringLiteral("Code PIN"), new PinField);
    layout->addWidget(pin, 2, 0);
    auto* city = new InputField(QStringLiteral("Ville"), QStringLiteral("Dakar"));
    // A set value, shown next to the fields that only have a placeholder.
    city->setText(QStringLiteral("Thiès"));
    layout->addWidget(city, 2, 1);

    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("2025-2026"), QStringLiteral("2026-2027")});
    layout->addWidget(combo, 3, 0);
    auto* date = new QDateEdit(QDate(2026, 3, 14));
    date->setCalendarPopup(true);
    auto* spin = new QSpinBox;
    spin->setValue(30);
    auto* pair = new QHBoxLayout;
    pair->addWidget(date, 2);
    pair->addWidget(spin, 1);
    layout->addLayout(pair, 3, 1);

    auto* buttons = new QHBoxLayout;
    auto* primary = new QPushButton(QStringLiteral("Enregistrer"));
    theme::setVariant(primary, theme::ButtonVariant::Primary);
    buttons->addWidget(primary);
    buttons->addWidget(new QPushButton(QStringLiteral("← Précédent")));
    auto* text = new QPushButton(QStringLiteral("Code PIN oublié ?"));
    theme::setVariant(text, theme::ButtonVariant::Text);
    buttons->addWidget(text);
    auto* danger = new QPushButton(QStringLiteral("Supprimer"));
    theme::setVariant(danger, theme::ButtonVariant::Danger);
    buttons->addWidget(danger);
    // A disabled primary button, to show how that variant looks when disabled.
    auto* disabled = new QPushButton(QStringLiteral("Inscrire"));
    theme::setVariant(disabled, theme::ButtonVariant::Primary);
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    buttons->addStretch();
    layout->addLayout(buttons, 4, 0, 1, 2);

    auto* busyRow = new QHBoxLayout;
    auto* busy = new BusyButton(QStringLiteral("Se connecter"));
    busy->setMinimumWidth(200);
    busyRow->addWidget(busy);
    auto* busyOutlined = new BusyButton(QStringLiteral("Vérifier"), theme::ButtonVariant::Outlined);
    busyRow->addWidget(busyOutlined);
    // Stays idle, to show next to the two busy buttons that are set busy below.
    auto* idle = new BusyButton(QStringLiteral("Se connecter"));
    idle->setMinimumWidth(200);
    busyRow->addWidget(idle);
    busyRow->addWidget(new Spinner(24));
    busyRow->addStretch();
    layout->addLayout(busyRow, 5, 0, 1, 2);

    // Created empty; it only gets its message after the page is shown.
    auto* error = new ErrorBox;
    layout->addWidget(error, 6, 0, 1, 2);
    auto* warning = new InfoStrip(InfoStrip::Tone::Warning, QStringLiteral("Ce code ne sera plus jamais affiché."));
    layout->addWidget(warning, 7, 0, 1, 2);
    auto* backup =
        new InfoStrip(InfoStrip::Tone::Warning,
                      QStringLiteral("Vos données ne sont sauvegardées nulle part depuis plus d'une semaine."));
    // Bold, with trailing text, unlike the two plain strips around it.
    backup->setBold(true);
    backup->setTrailingText(QStringLiteral("Paramètres → Sauvegarde"));
    layout->addWidget(backup, 8, 0, 1, 2);
    auto* info = new InfoStrip(
        InfoStrip::Tone::Info,
        QStringLiteral("La décision proposée découle de la moyenne annuelle. Le conseil peut s'en écarter : toute "
                       "dérogation doit être motivée."));
    layout->addWidget(info, 9, 0, 1, 2);

    auto* cards = new QHBoxLayout;
    cards->addWidget(
        new StatCard(QStringLiteral("Élèves"), QStringLiteral("128"), theme::icon(u"info", Qt::black, 16)));
    auto* blue = new StatCard(QStringLiteral("Encaissé ce mois"), QStringLiteral("1 250 000 FCFA"),
                              theme::icon(u"check", Qt::black, 16));
    // Custom soft and strong colours, in contrast with the first card's defaults.
    blue->setColours(theme::primarySoft, theme::primary);
    cards->addWidget(blue);
    auto* red = new StatCard(QStringLiteral("Impayés"), QStringLiteral("37"), theme::icon(u"warning", Qt::black, 16));
    red->setColours(theme::errorBackground, theme::error);
    cards->addWidget(red);
    layout->addLayout(cards, 10, 0, 1, 2);

    page.resize(760, 900);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    name->lineEdit()->setFocus();
    // Typing a letter and erasing it leaves the name edited but empty, which the name's check
    // refuses.
    QTest::keyClicks(name->lineEdit(), QStringLiteral("a"));
    QTest::keyClick(name->lineEdit(), Qt::Key_Backspace);
    // An address without '@', which the email check refuses.
    QTest::keyClicks(email->lineEdit(), QStringLiteral("direction.ecole"));
    QTest::keyClicks(pin->lineEdit(), QStringLiteral("1234"));
    // Focus ends on the email field, so the picture shows a focused field.
    email->lineEdit()->setFocus();
    // Two buttons are put in the busy state; the third stays idle.
    busy->setBusy(true);
    busyOutlined->setBusy(true);
    error->setMessage(QStringLiteral("Identifiant ou code PIN incorrect"));
    // Fits the page to its content: the height for 760 pixels of width when the layout reports
    // one, otherwise the size hint's height.
    page.resize(760, page.heightForWidth(760) > 0 ? page.heightForWidth(760) : page.sizeHint().height());
    save(page.grab(), QStringLiteral("controls"));
}

// Standard widgets that screens use as they are, under the theme.
TEST_F(Gallery, StandardWidgets) {
    const QLocale before;
    // The French default locale lasts only for this test; the previous one is put back at the end.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QWidget page;
    page.setAutoFillBackground(true);
    auto* layout = new QGridLayout(&page);
    auto* calendar = new QCalendarWidget;
    calendar->setSelectedDate(QDate(2026, 3, 14));
    // The calendar's locale is also set directly, so its month and day names are in French
    // regardless of the default.
    calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    layout->addWidget(calendar, 0, 0, 3, 1);
    auto* check = new QCheckBox(QStringLiteral("Masquer les notes en cas d'impayé"));
    check->setChecked(true);
    layout->addWidget(check, 0, 1);
    auto* radio = new QRadioButton(QStringLiteral("Espèces"));
    radio->setChecked(true);
    layout->addWidget(radio, 1, 1);
    auto* table = new QTableWidget(3, 3);
    table->setHorizontalHeaderLabels({QStringLiteral("Élève"), QStringLiteral("Classe"), QStringLiteral("Reste")});
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Awa Diop")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("CM2 A")));
    table->setItem(0, 2, new QTableWidgetItem(QStringLiteral("15 000 FCFA")));
    layout->addWidget(table, 2, 1);
    auto* text = new QPlainTextEdit(QStringLiteral("Observations du conseil de classe."));
    layout->addWidget(text, 3, 0, 1, 2);
    page.resize(760, 520);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    save(page.grab(), QStringLiteral("standard"));
    QLocale::setDefault(before);
}

TEST_F(Gallery, DialogAndBars) {
    QMainWindow window;
    auto* central = new QWidget;
    central->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(QStringLiteral("Tableau de bord"));
    theme::setTextStyle(heading, theme::TextStyle::PageTitle);
    layout->addWidget(heading);
    layout->addStretch();
    window.setCentralWidget(central);
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // An action bar with an "Ouvrir" button whose action does nothing.
    MessageBars::showAction(central, QStringLiteral("Export enregistré dans Le Tavelune\\Exports"),
                            QStringLiteral("Ouvrir"), [] {});
    save(composed(&window), QStringLiteral("bar_action"));

    // The answer callback ignores its result; the dialog is only opened to be pictured.
    auto* dialog = ConfirmDialog::ask(central,
                                      {.title = QStringLiteral("Supprimer cette dépense"),
                                       .text = QStringLiteral("Loyer d'octobre — 150 000 FCFA"),
                                       .confirmLabel = QStringLiteral("Supprimer"),
                                       .destructive = true},
                                      [](bool) {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    save(composed(&window), QStringLiteral("confirm_destructive"));
    // Ended by hand so the next picture has only the next dialog over the window.
    dialog->dismiss();

    // The action bar is cleared so the next picture shows only the error bar with the second
    // confirmation.
    MessageBarHost::of(central)->dismissCurrent();
    MessageBars::showError(central, QStringLiteral("le dossier « Exports » n'est pas accessible en écriture."));
    auto* signOut = ConfirmDialog::ask(central,
                                       {.title = QStringLiteral("Se déconnecter"),
                                        .text = QStringLiteral("Voulez-vous fermer votre session ?"),
                                        .confirmLabel = QStringLiteral("Déconnexion")},
                                       [](bool) {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(signOut));
    save(composed(&window), QStringLiteral("confirm_and_error_bar"));
    signOut->dismiss();
    MessageBarHost::of(central)->dismissCurrent();

    // A confirmation over a form: the form stays visible, darkened, under the confirmation.
    auto* form = new ModalDialog(central, QStringLiteral("Modifier l'établissement"));
    form->setCloseButtonShown(true);
    form->body()->addWidget(new InputField(QStringLiteral("Nom de l'établissement"), QStringLiteral("Ex: ...")));
    form->body()->addWidget(new InputField(QStringLiteral("Ville"), QStringLiteral("Dakar")));
    form->addAction(QStringLiteral("Annuler"));
    // Any widget can go in the action row; here a BusyButton sits beside a plain action.
    form->addActionWidget(new BusyButton(QStringLiteral("Enregistrer")));
    form->setContentWidth(460);
    form->openFor(central, [](const DialogResult&) {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    save(composed(&window), QStringLiteral("form"));
    // The confirmation's parent is the form's card, which puts it over the form rather than just
    // over the window.
    auto* nested = ConfirmDialog::ask(form->card(),
                                      {.title = QStringLiteral("Abandonner les modifications"),
                                       .text = QStringLiteral("Les valeurs saisies seront perdues."),
                                       .confirmLabel = QStringLiteral("Abandonner"),
                                       .destructive = true},
                                      [](bool) {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(nested));
    // The nested layer's own picture holds the dimmed picture of what lies behind it, so grabbing
    // it alone shows the form underneath.
    save(nested->grab(), QStringLiteral("nested"));
    nested->dismiss();
    // The inner dialog is ended before the form it covers.
    form->dismiss();
}

}  // namespace
}  // namespace tav
