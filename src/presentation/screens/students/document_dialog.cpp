/*
 * Lets the user pick one official document for a pupil, fill in the few inputs it takes and
 * generate its PDF. A stacked widget holds the picker on page 0 and a scroll area for the form on
 * page 1; choose() switches between them and rebuilds the form each time from m_inputs. Every
 * input writes straight back into m_inputs, so the values survive the rebuild. submit() waits for
 * the school settings and then for the pupil's balance. build() then looks up the class, makes the
 * PDF on a worker, closes the dialog and hands the result to m_output over the parent window.
 */
#include "presentation/screens/students/document_dialog.h"

#include "data/models/class_model.h"
#include "data/models/payment_model.h"
#include "data/models/school_config_model.h"
#include "presentation/documents/show_pdf_options.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/screens/students/document_kinds.h"
#include "presentation/screens/students/document_tile.h"
#include "presentation/screens/students/settled_entry.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/keyboard/tab_stops.h"
#include "presentation/widgets/layout/rounded_panel.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {

namespace {

// The sub-folder name passed to the output with every built document.
const QString kSubFolder = QStringLiteral("Documents");
// The earliest day any date box offers; the latest comes from lastDay().
const QDate kFirstDay(2020, 1, 1);

QLabel* iconLabel(const QIcon& icon, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// Wraps a page so that long content scrolls vertically only; its width follows the dialog because
// the content is resizable.
QScrollArea* scrolling(QWidget* content, const QString& name, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selector reaches the area itself and, two levels down through its viewport, the content
    // widget, so the card's own background shows behind both.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea#%1, QScrollArea#%1 > QWidget > QWidget { background: transparent; }").arg(name));
    return scroll;
}

// Blank or whitespace-only text becomes "no value", so "   " gives nullopt and " Maladie " gives
// "Maladie".
std::optional<QString> optionalText(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Adapts showPdfOptions to the Output signature; it is the default target when the caller gives no
// Output.
void showDocument(QWidget* screen, const pdf::BuiltDocument& document, const QString& fileName,
                  const QString& subFolder, const QString& title) {
    showPdfOptions(screen, document, fileName, subFolder, title);
}

}  // namespace

// An empty Output falls back to showDocument, so a caller can pass its own to receive the built
// document instead.
DocumentDialog::DocumentDialog(state::Container& container, const StudentModel& pupil, QWidget* parent, Output output)
    : FormDialog(parent, QStringLiteral("Éditer un document"), QStringLiteral("Générer"), Cancel::None),
      m_container(container),
      m_pupil(pupil),
      m_output(output ? std::move(output) : Output(showDocument)),
      m_pages(new QStackedWidget(card())),
      m_change(new QPushButton(QStringLiteral("Changer de document"), card())) {
    setObjectName(QStringLiteral("documentDialog"));
    setCloseButtonShown(true);
    const QDate today = QDate::currentDate();
    m_inputs.date = today;
    // 48 hours are added to the current date and time before taking the date, so the appointment
    // defaults to two days from today.
    m_inputs.meetingDate = QDateTime::currentDateTime().addSecs(48 * 3600).date();

    auto* who = new QLabel(m_pupil.fullName() + QStringLiteral("  •  ") + m_pupil.matricule, card());
    who->setObjectName(QStringLiteral("documentPupil"));
    who->setTextFormat(Qt::PlainText);
    theme::setTextStyle(who, theme::TextStyle::Muted);
    body()->addWidget(who);

    // Page 0 is the picker and page 1 the form; choose() relies on these indices.
    m_pages->addWidget(scrolling(buildPicker(), QStringLiteral("documentPickerScroll"), m_pages));
    // An empty placeholder that choose() replaces with a real form once a document is picked.
    m_formScroll = scrolling(new QWidget, QStringLiteral("documentFormScroll"), m_pages);
    m_pages->addWidget(m_formScroll);
    body()->addWidget(m_pages, 1);

    m_change->setObjectName(QStringLiteral("documentChange"));
    m_change->setIcon(theme::icon(u"arrow-left", theme::primary, 16));
    theme::setVariant(m_change, theme::ButtonVariant::Text);
    connect(m_change, &QPushButton::clicked, this, [this] { choose(std::nullopt); });
    addLeadingActionWidget(m_change);
    waitWhileBusy(m_change);

    BusyButton* generate = submitButton();
    generate->setObjectName(QStringLiteral("documentGenerate"));
    generate->setIcon(theme::icon(u"pdf", theme::surface, 16));
    generate->setIconSize(QSize(16, 16));
    generate->setBusyLook(BusyButton::BusyLook::InPlaceOfIcon);
    setCardSize(QSize(560, 580));
    // Starts on the picker, with "Changer de document" and "Générer" hidden.
    choose(std::nullopt);
}

// Today plus 1 day for past-facing dates, or plus 365 days for the appointment.
QDate DocumentDialog::lastDay(bool future, const QDate& today) {
    return today.addDays(future ? 365 : 1);
}

void DocumentDialog::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    // Deferred to the next event-loop turn, after the dialog is on screen. The first tile gets
    // focus only while no document is chosen.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* first = m_pages->currentWidget()->findChild<QAbstractButton*>()) {
            if (!m_chosen) first->setFocus(Qt::OtherFocusReason);
        }
    });
}

QWidget* DocumentDialog::buildPicker() {
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("documentPicker"));
    auto* layout = new QVBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const DocumentKind& kind : documentKinds()) {
        auto* tile = new DocumentTile(theme::icon(kind.icon, theme::primary, 20), kind.name, kind.description, picker);
        // Tiles are named by the integer value of the document enum.
        tile->setObjectName(QStringLiteral("documentTile_%1").arg(int(kind.value)));
        const OfficialDocument value = kind.value;
        // The value is captured by copy because kind refers to an element of the loop.
        connect(tile, &QAbstractButton::clicked, this, [this, value] { choose(value); });
        layout->addWidget(tile);
    }
    layout->addStretch(1);
    return picker;
}

void DocumentDialog::choose(std::optional<OfficialDocument> document) {
    m_chosen = document;
    // Both actions exist only while a document is chosen, so the picker shows neither.
    m_change->setVisible(document.has_value());
    submitButton()->setVisible(document.has_value());
    if (!document) {
        m_pages->setCurrentIndex(0);
        // Focus is set here only once visible; the constructor's first call happens before
        // showing, and showEvent handles that case.
        if (isVisible())
            if (auto* tile = m_pages->currentWidget()->findChild<QAbstractButton*>()) tile->setFocus();
        return;
    }
    // The form is made anew from the inputs, which outlive it.
    m_form = buildForm(*document);
    // takeWidget hands the old form back. It is deleted later rather than at once, so any event
    // still being handled on it can finish first.
    QWidget* old = m_formScroll->takeWidget();
    m_formScroll->setWidget(m_form);
    if (old) old->deleteLater();
    m_pages->setCurrentIndex(1);
    // The first input in reading order, or "Générer" for a document that takes none.
    QWidget* first = m_form->nextInFocusChain();
    while (first && first != m_form && m_form->isAncestorOf(first) && !takesTab(first, m_form))
        first = first->nextInFocusChain();
    if (first && m_form->isAncestorOf(first))
        first->setFocus(Qt::OtherFocusReason);
    else
        submitButton()->setFocus(Qt::OtherFocusReason);
}

QWidget* DocumentDialog::buildForm(OfficialDocument document) {
    const DocumentKind& kind = documentKind(document);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("documentForm"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* header = new RoundedPanel(theme::primarySoft, form);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(14, 12, 14, 12);
    headerLayout->setSpacing(12);
    headerLayout->addWidget(iconLabel(theme::icon(kind.icon, theme::primary, 26), 26, header), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(kind.name, header);
    name->setObjectName(QStringLiteral("documentFormTitle"));
    name->setFont(theme::font(theme::TextStyle::Heading));
    QPalette accent = name->palette();
    accent.setColor(QPalette::WindowText, theme::primary);
    name->setPalette(accent);
    auto* description = new QLabel(kind.description, header);
    description->setWordWrap(true);
    theme::setTextStyle(description, theme::TextStyle::Muted);
    texts->addWidget(name);
    texts->addWidget(description);
    headerLayout->addLayout(texts, 1);
    layout->addWidget(header);

    // Lays two controls side by side with equal stretch, top-aligned. A date box's height is
    // copied to a text input only when the left control holds a DateField and the right one is an
    // InputField.
    auto pair = [&](QWidget* left, QWidget* right) {
        // A text input beside a date box takes the box's height, so that both lines up.
        if (auto* date = left->findChild<DateField*>(); date && qobject_cast<InputField*>(right))
            static_cast<InputField*>(right)->lineEdit()->setFixedHeight(date->sizeHint().height());
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        row->addWidget(left, 1, Qt::AlignTop);
        row->addWidget(right, 1, Qt::AlignTop);
        layout->addLayout(row);
    };
    // Turns a QDate member into a setter, so setDate(&Inputs::date) stores each picked day in
    // m_inputs.date.
    auto setDate = [this](QDate Inputs::*field) { return [this, field](const QDate& day) { m_inputs.*field = day; }; };

    switch (document) {
        case OfficialDocument::certificatScolarite:
        case OfficialDocument::attestationPaiement: {
            auto* note = new InfoStrip(InfoStrip::Tone::Neutral,
                                       QStringLiteral("Aucune information supplémentaire n'est nécessaire. Le "
                                                      "document reprend la fiche de l'élève."),
                                       form);
            note->setObjectName(QStringLiteral("documentNoFields"));
            note->setIcon(theme::icon(u"check", theme::muted, 18));
            layout->addWidget(note);
            break;
        }
        // Each pair's inputs are made left first: the Tab order follows the order they are made in.
        case OfficialDocument::billetAbsence: {
            QWidget* from = dateBox(QStringLiteral("Absent depuis le"), QStringLiteral("documentDate"), m_inputs.date,
                                    false, setDate(&Inputs::date));
            // A lambda of its own because endDate is an optional date, which setDate's QDate
            // member pointer cannot name.
            QWidget* until = dateBox(QStringLiteral("Jusqu'au (optionnel)"), QStringLiteral("documentEndDate"),
                                     m_inputs.endDate, false, [this](const QDate& day) { m_inputs.endDate = day; });
            pair(from, until);
            layout->addWidget(textBox(QStringLiteral("Motif"), QStringLiteral("Maladie, raison familiale..."),
                                      QStringLiteral("documentReason"), &Inputs::reason));
            break;
        }
        case OfficialDocument::billetRetard: {
            QWidget* day = dateBox(QStringLiteral("Date"), QStringLiteral("documentDate"), m_inputs.date, false,
                                   setDate(&Inputs::date));
            // The only numeric input: its line edit accepts digits only, and params() reads it as
            // a whole number.
            QWidget* minutes = textBox(QStringLiteral("Retard (minutes)"), QStringLiteral("15"),
                                       QStringLiteral("documentLateness"), &Inputs::lateness, true);
            pair(day, minutes);
            layout->addWidget(textBox(QStringLiteral("Motif"), QStringLiteral("Transport, raison familiale..."),
                                      QStringLiteral("documentReason"), &Inputs::reason));
            break;
        }
        case OfficialDocument::certificatRadiation:
            layout->addWidget(dateBox(QStringLiteral("Date de radiation"), QStringLiteral("documentDate"),
                                      m_inputs.date, false, setDate(&Inputs::date)));
            layout->addWidget(textBox(QStringLiteral("Destination"),
                                      QStringLiteral("Nom du nouvel établissement, optionnel"),
                                      QStringLiteral("documentDestination"), &Inputs::destination));
            layout->addWidget(textBox(QStringLiteral("Motif"), QStringLiteral("Déménagement, transfert..."),
                                      QStringLiteral("documentReason"), &Inputs::reason));
            break;
        case OfficialDocument::convocationParent: {
            QWidget* day = dateBox(QStringLiteral("Date du rendez-vous"), QStringLiteral("documentMeetingDate"),
                                   m_inputs.meetingDate, true, setDate(&Inputs::meetingDate));
            QWidget* time = textBox(QStringLiteral("Heure"), QStringLiteral("10h00"),
                                    QStringLiteral("documentMeetingTime"), &Inputs::meetingTime);
            pair(day, time);
            layout->addWidget(textBox(QStringLiteral("Motif de la convocation"),
                                      QStringLiteral("Comportement, absences répétées, situation financière..."),
                                      QStringLiteral("documentReason"), &Inputs::reason));
            break;
        }
    }
    layout->addStretch(1);
    return form;
}

QWidget* DocumentDialog::dateBox(const QString& title, const QString& name, std::optional<QDate> value, bool future,
                                 std::function<void(const QDate&)> picked) {
    auto* field = new DateField(QStringLiteral("Non précisé"));
    field->setObjectName(name);
    const QDate today = QDate::currentDate();
    // For example, an absence start may be any day up to tomorrow, never later.
    field->setRange(kFirstDay, lastDay(future, today));
    field->setOpeningDate(today);
    // value may be empty, as endDate starts, leaving the box without a date.
    field->setDate(value);
    // Each picked day goes through the given setter into m_inputs, outside the form that will be
    // rebuilt.
    connect(field, &DateField::datePicked, this, std::move(picked));
    return new LabeledControl(title, field);
}

QWidget* DocumentDialog::textBox(const QString& title, const QString& hint, const QString& name, QString Inputs::*value,
                                 bool numeric) {
    auto* field = new InputField(title, hint);
    field->setObjectName(name);
    if (numeric) DigitsValidator::attach(field->lineEdit());
    // Starts with what was typed before, so a reason typed for one document is still there after
    // changing document.
    field->setText(m_inputs.*value);
    // Each edit is copied into m_inputs at once; nothing is read from the widgets later.
    connect(field->lineEdit(), &QLineEdit::textChanged, this,
            [this, value](const QString& text) { m_inputs.*value = text; });
    return field;
}

DocumentParams DocumentDialog::params() const {
    // Reason and destination become nullopt when blank after trimming, and the meeting time is
    // trimmed. The lateness string is converted by DigitsValidator::readWhole.
    return DocumentParams{.date = m_inputs.date,
                          .endDate = m_inputs.endDate,
                          .reason = optionalText(m_inputs.reason),
                          .lateMinutes = DigitsValidator::readWhole(m_inputs.lateness),
                          .destination = optionalText(m_inputs.destination),
                          .meetingDate = m_inputs.meetingDate,
                          .meetingTime = m_inputs.meetingTime.trimmed()};
}

void DocumentDialog::submit() {
    // "Générer" is hidden on the picker, so this guard covers only a direct call with no document
    // chosen.
    if (!m_chosen) return;
    // Busy from the start: the settings and the balance may still be loading.
    setBusy(true);
    whenSettled(m_container, schoolConfigProvider, this, [this](const auto& config) {
        // The dialog may have been closed while the settings were still loading; a finished dialog
        // ignores the late result.
        if (isFinished()) return;
        if (config.isError()) return fail(config.error()->message());
        if (!config.value()) return fail(QStringLiteral("Configuration introuvable"));
        // Copied so that the second callback, which may run later, holds its own settings.
        const SchoolConfigModel school = *config.value();
        // The balance is asked for only after the settings are known, so a settings failure never
        // waits on it.
        whenSettled(m_container, studentBalanceProvider(m_pupil.id), this, [this, school](const auto& balance) {
            if (isFinished()) return;
            if (balance.isError()) return fail(balance.error()->message());
            // An empty balance is passed through as is; only an error stops the build.
            build(school, balance.value());
        });
    });
}

void DocumentDialog::build(const SchoolConfigModel& config, const std::optional<StudentBalance>& balance) {
    // Stays empty when the class list has not loaded, the pupil has no class, or no class has that
    // id; the list is read as it stands, with no wait.
    std::optional<ClassModel> schoolClass;
    const auto& classes = m_container.read(classListProvider);
    if (const auto* list = classes.valueOrNull())
        for (const ClassModel& c : *list)
            if (m_pupil.classId && c.id == *m_pupil.classId) {
                schoolClass = c;
                break;
            }
    // Read before going to the worker, so that a later change of choice cannot alter the document
    // being built.
    const OfficialDocument kind = *m_chosen;
    // The document is written on a worker; closing the dialog meanwhile drops it.
    runOnWorker<pdf::BuiltDocument>(
        [balance, config, schoolClass, params = params(), pupil = m_pupil, kind] {
            return DocumentsPdf::build(balance, config, schoolClass, params, pupil, kind);
        },
        [this, kind](pdf::BuiltDocument document) {
            // The window is taken before dismiss() and kept in a QPointer, so it reads as null if
            // that window is gone when the output runs.
            QPointer<QWidget> screen = parentWidget() ? parentWidget()->window() : nullptr;
            dismiss();
            // Once the dialog has gone, over the window that stays.
            QTimer::singleShot(
                0, screen ? static_cast<QObject*>(screen) : qApp,
                [screen, document = std::move(document), output = m_output, fileName = documentFileName(kind, m_pupil),
                 title = documentKind(kind).name] { output(screen, document, fileName, kSubFolder, title); });
        });
}

}  // namespace tav

#include "moc_document_dialog.cpp"
