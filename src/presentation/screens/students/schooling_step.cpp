/*
 * Builds the schooling step of the enrolment form: a class combo whose entries carry class ids, a
 * digits-only discount field, a status combo, the fee box and two free-text fields, laid out in a
 * two-column grid. Changing the class or the discount text calls refreshFees(), which shows the
 * fee box only for a class in m_classes and passes it the current discount. load() copies a stored
 * pupil into the fields, and the getters read them back for saving.
 */
#include "presentation/screens/students/schooling_step.h"

#include "presentation/screens/students/fee_box.h"
#include "presentation/screens/students/form_helpers.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/digits_validator.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {

namespace {

// Three digits are enough for any discount from 0 to 100, and keep a long number from reading as 0.
constexpr int kDiscountDigits = 3;

}  // namespace

SchoolingStep::SchoolingStep(std::vector<ClassModel> classes, QWidget* parent)
    : QWidget(parent), m_classes(std::move(classes)) {
    setObjectName(QStringLiteral("schoolingStep"));
    m_class = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder, this);
    m_class->setObjectName(QStringLiteral("schoolingClass"));
    // A class that is not offered shows no choice at all.
    m_class->setPlaceholder(QString());
    // The first entry carries an invalid QVariant, so choosing it makes classId() return none.
    m_class->addEntry(QStringLiteral("Choisir une classe"), QVariant());
    for (const ClassModel& c : m_classes)
        m_class->addEntry(c.name + QStringLiteral("  (") + c.level + QLatin1Char(')'), c.id);
    // The combo starts on that empty entry, so a new pupil has no class until one is chosen.
    m_class->setValue(QVariant());
    connect(m_class, &ChoiceCombo::valueChosen, this, &SchoolingStep::refreshFees);

    m_discount = new InputField(QStringLiteral("Remise boursier (%)"), QStringLiteral("0"), this);
    m_discount->setObjectName(QStringLiteral("schoolingDiscount"));
    DigitsValidator::attach(m_discount->lineEdit(), kDiscountDigits);
    // The field starts at 0, matching what discount() returns for an empty field.
    m_discount->setText(QStringLiteral("0"));
    connect(m_discount->lineEdit(), &QLineEdit::textChanged, this, &SchoolingStep::refreshFees);

    m_status = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, this);
    m_status->setObjectName(QStringLiteral("schoolingStatus"));
    for (StudentStatus s : StudentStatusX::values()) m_status->addEntry(StudentStatusX::displayName(s), int(s));
    // A new pupil starts on the inscrit status.
    m_status->setValue(int(StudentStatus::inscrit));

    m_fees = new FeeBox(this);
    m_medical = new InputField(QStringLiteral("Informations médicales"),
                               QStringLiteral("Allergies, asthme, traitement..."), this);
    m_medical->setObjectName(QStringLiteral("schoolingMedical"));
    m_notes = new InputField(QStringLiteral("Remarques"), QStringLiteral("Optionnel"), this);
    m_notes->setObjectName(QStringLiteral("schoolingNotes"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(new LabeledControl(QStringLiteral("Classe"), m_class, this), 0, 0, 1, 2);
    grid->addWidget(m_discount, 1, 0);
    grid->addWidget(new LabeledControl(QStringLiteral("Statut"), m_status, this), 1, 1);
    grid->addWidget(m_fees, 2, 0, 1, 2);
    grid->addWidget(m_medical, 3, 0, 1, 2);
    grid->addWidget(m_notes, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addStretch(1);
    tabChain({m_class, m_discount, m_status, m_medical, m_notes});
    // Called once here so the fee box starts in line with the initial state: hidden, since no
    // class is chosen yet.
    refreshFees();
}

void SchoolingStep::load(const StudentModel& pupil) {
    m_class->setValue(pupil.classId ? QVariant(*pupil.classId) : QVariant());
    m_discount->setText(QString::number(pupil.scholarshipPercent));
    m_status->setValue(int(pupil.status));
    m_medical->setText(pupil.medicalNotes.value_or(QString()));
    m_notes->setText(pupil.notes.value_or(QString()));
    // Called directly so the fee box matches the loaded class and discount, whatever the setters
    // emit.
    refreshFees();
}

std::optional<QString> SchoolingStep::classId() const {
    const QVariant value = m_class->value();
    // An invalid value, the one carried by the placeholder entry, means no class; any other value
    // is read back as the class id text.
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

qint64 SchoolingStep::discount() const {
    // Digits only and at most three, so this ranges from 0 to 999, and an empty field reads as 0;
    // values above 100 are not refused here.
    return DigitsValidator::readWhole(m_discount->text()).value_or(0);
}

StudentStatus SchoolingStep::status() const {
    // The combo's data is the enum's int value, as added in the constructor.
    return StudentStatus(m_status->value().toInt());
}

QString SchoolingStep::medicalNotes() const {
    return m_medical->text();
}

QString SchoolingStep::notes() const {
    return m_notes->text();
}

QWidget* SchoolingStep::firstField() const {
    return m_class;
}

void SchoolingStep::refreshFees() {
    const std::optional<QString> id = classId();
    // With no class id the predicate is false for every class, so the box hides. With "25" in the
    // discount field and an offered class, the box gets that class and 25.
    const auto chosen =
        std::find_if(m_classes.cbegin(), m_classes.cend(), [&](const ClassModel& c) { return id && c.id == *id; });
    // Only a class among those offered has fees to show.
    m_fees->setVisible(chosen != m_classes.cend());
    if (chosen != m_classes.cend()) m_fees->setFees(*chosen, discount());
}

}  // namespace tav

#include "moc_schooling_step.cpp"
