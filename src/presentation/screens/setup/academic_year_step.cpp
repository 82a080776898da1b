/*
 * Step page for the first academic year, the currency and the interface language, each picked from
 * a combo built by addChoice. The year list comes from offeredAcademicYears and is refilled on
 * each show. m_year keeps the chosen year across refills, and academicYear() returns that field
 * rather than the box's text.
 */
#include "presentation/screens/setup/academic_year_step.h"

#include "presentation/screens/setup/academic_years.h"
#include "presentation/theme/style_roles.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

namespace tav {

namespace {

// Each caption and its combo sit in their own group with 6-pixel spacing, and the step body spaces
// the groups. setBuddy links the caption to the box.
QComboBox* addChoice(QWidget* parent, QVBoxLayout* layout, const QString& label, const QString& name) {
    auto* caption = new QLabel(label, parent);
    theme::setTextStyle(caption, theme::TextStyle::FieldLabel);
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    caption->setBuddy(box);
    auto* group = new QVBoxLayout;
    group->setSpacing(6);
    group->addWidget(caption);
    group->addWidget(box);
    layout->addLayout(group);
    return box;
}

}  // namespace

AcademicYearStep::AcademicYearStep(std::function<QDate()> today, QWidget* parent)
    : WizardStepPage(QStringLiteral("Année scolaire"), QStringLiteral("Première année à gérer dans cette application"),
                     parent),
      m_today(std::move(today)) {
    // m_year is set before any box exists, as today's default year: on 15 March 2026 this is
    // "2025-2026".
    m_year = defaultAcademicYear(m_today());
    m_years = addChoice(this, body(), QStringLiteral("Année académique"), QStringLiteral("academicYear"));
    m_currency = addChoice(this, body(), QStringLiteral("Devise"), QStringLiteral("currency"));
    // Currency items carry only text, which currency() returns. Language items carry a code as
    // item data, which language() reads.
    for (const char* currency : {"FCFA", "USD", "EUR"}) m_currency->addItem(QString::fromLatin1(currency));
    m_language = addChoice(this, body(), QStringLiteral("Langue de l'interface"), QStringLiteral("language"));
    m_language->addItem(QStringLiteral("Français"), QStringLiteral("fr"));
    m_language->addItem(QStringLiteral("العربية"), QStringLiteral("ar"));

    fillYears();
    // An empty text is ignored, so m_year always keeps a year.
    connect(m_years, &QComboBox::currentTextChanged, this, [this](const QString& year) {
        if (!year.isEmpty()) m_year = year;
    });
}

// Falls back to "FCFA" when the box shows no text.
QString AcademicYearStep::currency() const {
    return m_currency->currentText().isEmpty() ? QStringLiteral("FCFA") : m_currency->currentText();
}

QString AcademicYearStep::language() const {
    const QString code = m_language->currentData().toString();
    return code.isEmpty() ? QStringLiteral("fr") : code;
}

// Refilling on each show lets a wizard left open across 1 August offer the new window of years.
void AcademicYearStep::showEvent(QShowEvent* event) {
    fillYears();
    WizardStepPage::showEvent(event);
}

void AcademicYearStep::fillYears() {
    const QStringList years = offeredAcademicYears(m_today());
    // Without the blocker, clear and addItems would fire currentTextChanged and overwrite m_year
    // with the first item before setCurrentIndex could put the earlier choice back.
    const QSignalBlocker quiet(m_years);
    m_years->clear();
    m_years->addItems(years);
    // A year chosen earlier that is no longer offered shows as the first one offered.
    m_years->setCurrentIndex(std::max(0, static_cast<int>(years.indexOf(m_year))));
}

}  // namespace tav

#include "moc_academic_year_step.cpp"
