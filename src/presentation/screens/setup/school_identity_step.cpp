/*
 * Builds the first wizard page: four text fields and a colour picker stacked in the page body. Its
 * getters read each control's current value when called and keep no copy, so the wizard's draft
 * always matches what is on screen at that moment. Only the name field has a check, and checkName
 * is static, so it runs without a page.
 */
#include "presentation/screens/setup/school_identity_step.h"

#include "presentation/screens/setup/colour_swatches.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/inputs/input_field.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tav {

SchoolIdentityStep::SchoolIdentityStep(const QString& defaultCity, const QString& defaultColour, QWidget* parent)
    : WizardStepPage(QStringLiteral("Création de l'établissement"),
                     QStringLiteral("Bienvenue ! Configurons votre école dès maintenant"), parent) {
    m_name = new InputField(QStringLiteral("Nom de l'établissement"), QStringLiteral("Ex: Groupe Scolaire Les Baobabs"),
                            this);
    m_name->setObjectName(QStringLiteral("schoolName"));
    // The check sees the raw text. An empty name yields "Requis"; anything else passes, even a
    // lone space, because nothing is trimmed.
    m_name->setCheck(&SchoolIdentityStep::checkName);
    m_address = new InputField(QStringLiteral("Adresse"), QStringLiteral("Ex: 12 avenue Lamine Guèye, Dakar"), this);
    m_address->setObjectName(QStringLiteral("address"));
    m_city = new InputField(QStringLiteral("Ville"), QStringLiteral("Thiès"), this);
    m_city->setObjectName(QStringLiteral("city"));
    // The field starts filled with the caller's default city, while "Thiès" is only the
    // placeholder. A user who clears the field leaves an empty city, which the wizard accepts.
    m_city->setText(defaultCity);
    m_matricule = new InputField(QStringLiteral("Matricule établissement"), QStringLiteral("Ex: ETB-DKR-2024"), this);
    m_matricule->setObjectName(QStringLiteral("matricule"));

    auto* caption = new QLabel(QStringLiteral("Couleur du logo"), this);
    theme::setTextStyle(caption, theme::TextStyle::FieldLabel);
    // The swatches start on defaultColour, so colour() returns that value until the user picks
    // another one.
    m_colours = new ColourSwatches(defaultColour, this);
    m_colours->setObjectName(QStringLiteral("colourSwatches"));
    auto* colourGroup = new QVBoxLayout;
    colourGroup->setSpacing(8);
    colourGroup->addWidget(caption);
    colourGroup->addWidget(m_colours);

    body()->addWidget(m_name);
    body()->addWidget(m_address);
    body()->addWidget(m_city);
    body()->addWidget(m_matricule);
    // The caption and swatches share a nested layout with 8 px spacing. This is tighter than the
    // 16 px the body puts between fields, so the caption stays visibly tied to its swatches.
    body()->addLayout(colourGroup);
}

std::optional<QString> SchoolIdentityStep::checkName(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("Requis");
    return std::nullopt;
}

QString SchoolIdentityStep::name() const {
    return m_name->text();
}
QString SchoolIdentityStep::address() const {
    return m_address->text();
}
QString SchoolIdentityStep::city() const {
    return m_city->text();
}
QString SchoolIdentityStep::matricule() const {
    return m_matricule->text();
}
QString SchoolIdentityStep::colour() const {
    return m_colours->colour();
}

}  // namespace tav

#include "moc_school_identity_step.cpp"
