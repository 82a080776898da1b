/*
 * Builds the identity step of the enrolment wizard as one grid of fields and reads the pupil's
 * identity back from them. load fills every control from a StudentModel, and the getters return
 * what the controls hold when the wizard collects the step. The birth date is the one value kept
 * outside its control: m_birthDate is set by load and by each pick in the date field.
 */
#include "presentation/screens/students/identity_step.h"

#include "core/extensions/date_formatting.h"
#include "presentation/screens/students/form_helpers.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {

IdentityStep::IdentityStep(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("identityStep"));
    m_firstName = namedField(QStringLiteral("Prénom"), QStringLiteral("Ex : Aïssatou"),
                             QStringLiteral("identityFirstName"), this);
    m_lastName =
        namedField(QStringLiteral("Nom"), QStringLiteral("Ex : Ndiaye"), QStringLiteral("identityLastName"), this);
    m_gender = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, this);
    m_gender->setObjectName(QStringLiteral("identityGender"));
    for (Gender g : GenderX::values()) m_gender->addEntry(GenderX::displayName(g), int(g));
    // Male is the starting sex, shown before any pupil is loaded.
    m_gender->setValue(int(Gender::m));

    m_birth = new DateField(QStringLiteral("Choisir une date"), this);
    m_birth->setObjectName(QStringLiteral("identityBirthDate"));
    const QDate today = QDate::currentDate();
    // Only dates from the lower bound up to today can be picked. The calendar first opens on 1
    // January eight years before the current year.
    m_birth->setRange(QDate(1990, 1, 1), today);
    m_birth->setOpeningDate(QDate(today.year() - 8, 1, 1));
    // The date box shows the picked day in French format.
    m_birth->setFormatter([](const QDate& day) { return DateFormatting::toFrenchFormat(day); });
    connect(m_birth, &DateField::datePicked, this,
            [this](const QDate& day) { m_birthDate = QDateTime(day, QTime(0, 0)); });

    m_birthPlace = namedField(QStringLiteral("Lieu de naissance"), QStringLiteral("Ex : Ziguinchor"),
                              QStringLiteral("identityBirthPlace"), this);
    m_birthCertificate = namedField(QStringLiteral("N° acte de naissance"), QStringLiteral("Pour les examens"),
                                    QStringLiteral("identityBirthCertificate"), this);
    m_previousSchool = namedField(QStringLiteral("École précédente"), QStringLiteral("Optionnel"),
                                  QStringLiteral("identityPreviousSchool"), this);
    // The sex list beside the date box takes the box's height, so that both line up.
    m_gender->setFixedHeight(m_birth->sizeHint().height());
    m_repeating = new QCheckBox(QStringLiteral("Élève redoublant"), this);
    m_repeating->setObjectName(QStringLiteral("identityRepeating"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(m_firstName, 0, 0);
    grid->addWidget(m_lastName, 0, 1);
    grid->addWidget(new LabeledControl(QStringLiteral("Sexe"), m_gender, this), 1, 0);
    grid->addWidget(new LabeledControl(QStringLiteral("Date de naissance"), m_birth, this), 1, 1);
    grid->addWidget(m_birthPlace, 2, 0);
    grid->addWidget(m_birthCertificate, 2, 1);
    // The previous school and the repeating box each span both columns.
    grid->addWidget(m_previousSchool, 3, 0, 1, 2);
    grid->addWidget(m_repeating, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addStretch(1);
    // Reading order, left column first on each line.
    tabChain(
        {m_firstName, m_lastName, m_gender, m_birth, m_birthPlace, m_birthCertificate, m_previousSchool, m_repeating});
}

void IdentityStep::load(const StudentModel& pupil) {
    m_firstName->setText(pupil.firstName);
    m_lastName->setText(pupil.lastName);
    m_gender->setValue(int(pupil.gender));
    // The model's own date-time is kept whole, so an untouched date goes back unchanged; only a
    // new pick replaces it with midnight.
    m_birthDate = pupil.birthDate;
    // A pupil without a birth date clears the box.
    m_birth->setDate(pupil.birthDate ? std::optional<QDate>(pupil.birthDate->date()) : std::nullopt);
    // Absent optional fields show as empty text.
    m_birthPlace->setText(pupil.birthPlace.value_or(QString()));
    m_birthCertificate->setText(pupil.birthCertificate.value_or(QString()));
    m_previousSchool->setText(pupil.previousSchool.value_or(QString()));
    m_repeating->setChecked(pupil.isRepeating);
}

// The getters return the text as typed, without trimming.
QString IdentityStep::firstName() const {
    return m_firstName->text();
}

QString IdentityStep::lastName() const {
    return m_lastName->text();
}

// Casts the combo's stored int back to Gender; the entries carry int(g) from GenderX::values().
Gender IdentityStep::gender() const {
    return Gender(m_gender->value().toInt());
}

QString IdentityStep::birthPlace() const {
    return m_birthPlace->text();
}

QString IdentityStep::birthCertificate() const {
    return m_birthCertificate->text();
}

QString IdentityStep::previousSchool() const {
    return m_previousSchool->text();
}

bool IdentityStep::isRepeating() const {
    return m_repeating->isChecked();
}

QWidget* IdentityStep::firstField() const {
    // The inner line edit, so the focus lands in the editor where typing goes.
    return m_firstName->lineEdit();
}

}  // namespace tav

#include "moc_identity_step.cpp"
