/*
 * Edits the school's configuration in a scrolling form. The constructor lays out five sections
 * filled from a copy of the config. check tests the two required texts, edited builds the new
 * config from the widgets, and submit saves it through schoolConfigNotifierProvider. The helpers
 * field, picker, heading and note make the repeated widgets, and picker also wires each image
 * chooser to fileDialogsProvider. The academic year is shown but has no editor, and currency is
 * passed back with the value it was loaded with.
 */
#include "presentation/screens/settings/school_form_dialog.h"

#include "presentation/providers/config_providers.h"
#include "presentation/providers/file_dialog_providers.h"
#include "presentation/screens/settings/tinted_panel.h"
#include "presentation/screens/setup/colour_swatches.h"
#include "presentation/screens/setup/image_picker.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/messages/error_box.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {
namespace {

// The text without outer blanks, or none when nothing is left.
std::optional<QString> orNone(const QString& text) {
    // "  " gives none, and " a " gives "a".
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// A light grey panel holding a row (the portal's switch, the locked year).
QWidget* panel(QLayout* row) {
    // The panel has no parent here; adding it to the form gives it one.
    auto* box = new TintedPanel(theme::pageBackground);
    box->content()->addLayout(row);
    return box;
}

}  // namespace

SchoolFormDialog::SchoolFormDialog(state::Container& container, SchoolConfigModel config, QWidget* parent)
    : ScrollingFormDialog(parent, QStringLiteral("Modifier l'établissement"), QStringLiteral("Enregistrer"),
                          QSize(620, 660)),
      m_container(container),
      m_config(std::move(config)) {
    setObjectName(QStringLiteral("schoolFormDialog"));
    setCloseButtonShown(true);
    QVBoxLayout* form = this->form();

    // Sections are added in display order. Each one creates the member widgets that check and
    // edited read later.
    addIdentity(form);
    addContact(form);
    addDocuments(form);
    addPortal(form);
    addYear(form);

    m_error = new ErrorBox;
    m_error->setObjectName(QStringLiteral("schoolFormError"));
    form->addWidget(m_error);
    // The stretch keeps the sections at the top when the form is shorter than the scrolling area.
    form->addStretch(1);
    setErrorBox(m_error);

    cancelButton()->setObjectName(QStringLiteral("schoolFormCancel"));
    submitButton()->setObjectName(QStringLiteral("schoolFormSave"));
    // The name field is marked as the dialog's first field.
    setFirstField(m_name->lineEdit());
}

// "Identité": the name, the matricule, the type, the logo and its colour.
void SchoolFormDialog::addIdentity(QVBoxLayout* form) {
    form->addWidget(heading(QStringLiteral("Identité")));
    m_name = field(QStringLiteral("Nom de l'établissement"), QStringLiteral("Ex: Groupe Scolaire Les Baobabs"),
                   QStringLiteral("schoolNameField"), m_config.name);
    m_matricule = field(QStringLiteral("Matricule"), QStringLiteral("Ex: ETB-DKR-2024"),
                        QStringLiteral("schoolMatriculeField"), m_config.matricule);
    // The minimum width keeps the matricule readable with its 1 share of the row against the
    // name's 3.
    m_matricule->setMinimumWidth(180);
    form->addLayout(sideBySide(m_name, 3, m_matricule, 1));

    m_type = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    m_type->setObjectName(QStringLiteral("schoolTypeCombo"));
    for (const SchoolType type : SchoolTypeExtension::values()) {
        // Each entry's value is the type's index, which edited() maps back through
        // SchoolTypeExtension::values().
        m_type->addEntry(
            SchoolTypeExtension::icon(type) + QStringLiteral("  ") + SchoolTypeExtension::displayName(type),
            SchoolTypeExtension::index(type));
    }
    // The combo is preselected with the saved type.
    m_type->setValue(SchoolTypeExtension::index(m_config.type));
    auto* type = new LabeledControl(QStringLiteral("Type d'établissement"), m_type);
    type->setNote(QStringLiteral("Change les matières proposées à l'import dans les classes."));
    form->addWidget(type);

    auto* logoGroup = new QVBoxLayout;
    logoGroup->setSpacing(6);
    m_logoImage = picker(QStringLiteral("Logo de l'établissement"), QStringLiteral("logoImagePicker"),
                         m_config.logoImage, logoGroup);
    logoGroup->addWidget(
        note(QStringLiteral("Apparaît sur les bulletins, reçus et certificats. Sans logo, les "
                            "initiales sur fond coloré sont utilisées.")));
    form->addLayout(logoGroup);

    auto* colourCaption = new QLabel(QStringLiteral("Couleur du logo"));
    theme::setTextStyle(colourCaption, theme::TextStyle::FieldLabel);
    // The swatches start on the saved logo colour, and edited() reads the choice back with
    // colour().
    m_colours = new ColourSwatches(m_config.logo);
    m_colours->setObjectName(QStringLiteral("colourSwatches"));
    auto* colourGroup = new QVBoxLayout;
    colourGroup->setSpacing(8);
    colourGroup->addWidget(colourCaption);
    colourGroup->addWidget(m_colours);
    form->addLayout(colourGroup);
}

// "Coordonnées": the address, the city, the phone, the email, the website and the director.
void SchoolFormDialog::addContact(QVBoxLayout* form) {
    form->addSpacing(6);
    form->addWidget(heading(QStringLiteral("Coordonnées")));
    m_address = field(QStringLiteral("Adresse"), QStringLiteral("Ex: 12 avenue Lamine Guèye"),
                      QStringLiteral("schoolAddressField"), m_config.address);
    // The city hint is an example value, like the other hints.
    m_city = field(QStringLiteral("Ville"), QStringLiteral("Thiès"), QStringLiteral("schoolCityField"), m_config.city);
    form->addLayout(sideBySide(m_address, 2, m_city, 1));
    m_phone = field(QStringLiteral("Téléphone"), QStringLiteral("33 821 00 00"), QStringLiteral("schoolPhoneField"),
                    m_config.phone);
    m_email = field(QStringLiteral("Email"), QStringLiteral("contact@ecole.sn"), QStringLiteral("schoolEmailField"),
                    m_config.email);
    form->addLayout(sideBySide({m_phone, m_email}));
    m_website = field(QStringLiteral("Site web"), QStringLiteral("Optionnel"), QStringLiteral("schoolWebsiteField"),
                      m_config.website.value_or(QString()));
    m_director = field(QStringLiteral("Directeur"), QStringLiteral("Ex: M. Mamadou Diallo"),
                       QStringLiteral("schoolDirectorField"), m_config.director);
    form->addLayout(sideBySide({m_website, m_director}));
}

// "Documents officiels": the signature and the seal.
void SchoolFormDialog::addDocuments(QVBoxLayout* form) {
    form->addSpacing(6);
    form->addWidget(heading(QStringLiteral("Documents officiels")));
    form->addWidget(note(QStringLiteral("Ces images apparaissent sur les bulletins et les reçus.")));
    m_signature = picker(QStringLiteral("Signature du directeur"), QStringLiteral("signaturePicker"),
                         m_config.directorSignature, form);
    // The signature and the seal go straight into the form, whereas the logo picker goes into its
    // own group with a note.
    m_seal = picker(QStringLiteral("Cachet de l'école"), QStringLiteral("sealPicker"), m_config.seal, form);
}

// "Portail en ligne": whether the portal hides the marks of a family in arrears.
void SchoolFormDialog::addPortal(QVBoxLayout* form) {
    form->addSpacing(6);
    form->addWidget(heading(QStringLiteral("Portail en ligne")));
    // The title is the box's own text, so that a click on it ticks the box too.
    m_hideGrades = new QCheckBox(QStringLiteral("Masquer les notes en cas d'impayé"));
    m_hideGrades->setObjectName(QStringLiteral("hideGradesCheck"));
    m_hideGrades->setChecked(m_config.hideGradesIfUnpaid);
    m_hideGrades->setFont(theme::font(theme::TextStyle::RowTitle));
    auto* hideText = new QLabel(QStringLiteral(
        "Sur le portail, un parent dont la scolarité n'est pas à jour voit son solde mais pas les notes. "
        "Les bulletins restent également masqués."));
    hideText->setWordWrap(true);
    hideText->setContentsMargins(26, 0, 0, 0);  // under the title, not under the box
    theme::setTextStyle(hideText, theme::TextStyle::Caption);
    auto* hideRow = new QVBoxLayout;
    hideRow->setSpacing(2);
    hideRow->addWidget(m_hideGrades);
    hideRow->addWidget(hideText);
    // The check box and its explanation share one grey panel.
    form->addWidget(panel(hideRow));
}

// "Année scolaire": the year, which is not edited here.
void SchoolFormDialog::addYear(QVBoxLayout* form) {
    form->addSpacing(6);
    form->addWidget(heading(QStringLiteral("Année scolaire")));
    auto* lock = new QLabel;
    // The padlock only marks the year as locked; it has no action.
    lock->setPixmap(theme::iconPixmap(u"padlock", theme::muted, 18, devicePixelRatioF()));
    auto* year = new QLabel(QStringLiteral("Année en cours : ") + m_config.academicYear +
                            QStringLiteral(". Elle ne peut pas être modifiée ici car les classes, inscriptions, "
                                           "paiements et notes y sont rattachés."));
    year->setObjectName(QStringLiteral("schoolYearNote"));
    // The year is shown as plain text, so characters in it are never read as markup.
    year->setTextFormat(Qt::PlainText);
    year->setWordWrap(true);
    theme::setTextStyle(year, theme::TextStyle::Muted);
    auto* yearRow = new QHBoxLayout;
    yearRow->setSpacing(10);
    yearRow->addWidget(lock, 0, Qt::AlignTop);
    yearRow->addWidget(year, 1);
    form->addWidget(panel(yearRow));
}

InputField* SchoolFormDialog::field(const QString& label, const QString& hint, const QString& name,
                                    const QString& text) {
    auto* input = new InputField(label, hint);
    input->setObjectName(name);
    input->setText(text);
    input->lineEdit()->setCursorPosition(0);  // a long text shows from its start
    return input;
}

ImagePicker* SchoolFormDialog::picker(const QString& label, const QString& name, const std::optional<QString>& path,
                                      QVBoxLayout* into) {
    auto* picker = new ImagePicker;
    picker->setObjectName(name);
    picker->setEmptyText(QStringLiteral("Aucun fichier"));
    picker->setPath(path.value_or(QString()));
    // The chooser runs only when the user picks a file. It reads fileDialogsProvider at that
    // moment, opens with no start folder and uses ImagePicker's image filter.
    picker->setChooser([this](QWidget* parent) {
        return m_container.read(fileDialogsProvider).openFile(parent, QString(), ImagePicker::imageFilter());
    });
    // The picker sits inside a LabeledControl, but the picker itself is returned, because edited()
    // reads its path.
    into->addWidget(new LabeledControl(label, picker));
    return picker;
}

QLabel* SchoolFormDialog::heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(theme::font(theme::TextStyle::Figure));
    QPalette palette = label->palette();
    // Section headings are drawn in the theme's primary colour.
    palette.setColor(QPalette::WindowText, theme::primary);
    label->setPalette(palette);
    return label;
}

QLabel* SchoolFormDialog::note(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    theme::setTextStyle(label, theme::TextStyle::Caption);
    return label;
}

// Only the name and the director are required; every other text may stay empty. The name is tested
// first, so with both blank only its message shows. Blanks alone count as empty, so "  " fails.
std::optional<QString> SchoolFormDialog::check(const QString& name, const QString& director) {
    if (name.trimmed().isEmpty()) return QStringLiteral("Le nom de l'établissement est requis");
    if (director.trimmed().isEmpty()) return QStringLiteral("Le nom du directeur est requis");
    return std::nullopt;
}

SchoolConfigModel SchoolFormDialog::edited(const QDateTime& now) const {
    return m_config.copyWith({
        .name = m_name->text().trimmed(),
        .type = SchoolTypeExtension::values().value(m_type->value().toInt(), m_config.type),
        .city = m_city->text().trimmed(),
        .address = m_address->text().trimmed(),
        .matricule = m_matricule->text().trimmed(),
        .logo = m_colours->colour(),
        .phone = m_phone->text().trimmed(),
        .email = m_email->text().trimmed(),
        .website = orNone(m_website->text()),
        .director = m_director->text().trimmed(),
        .currency = m_config.currency,
        .directorSignature = orNone(m_signature->path()),
        .seal = orNone(m_seal->path()),
        .logoImage = orNone(m_logoImage->path()),
        .hideGradesIfUnpaid = m_hideGrades->isChecked(),
        .updatedAt = now,
    });
}

void SchoolFormDialog::submit() {
    // refuse is given the first failed rule, and nothing is saved.
    if (const auto problem = check(m_name->text(), m_director->text())) return refuse(*problem);
    if (runSave([this] {
            // edited() runs inside the save call, so the whole config goes to saveConfig in one
            // piece. The dialog closes through finishWith(true) only when runSave reports success.
            m_container.notifier(schoolConfigNotifierProvider).saveConfig(edited(QDateTime::currentDateTime()));
        }))
        finishWith(true);
}

}  // namespace tav

#include "moc_school_form_dialog.cpp"
