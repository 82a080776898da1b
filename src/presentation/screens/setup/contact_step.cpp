/*
 * Step page holding four InputFields whose getters return the texts as typed. Only the e-mail
 * field has a check, checkEmail, installed with setCheck. The input-method hints only suggest a
 * kind of on-screen keyboard and restrict nothing typed.
 */
#include "presentation/screens/setup/contact_step.h"

#include "presentation/widgets/inputs/input_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {

ContactStep::ContactStep(QWidget* parent)
    : WizardStepPage(QStringLiteral("Coordonnées"), QStringLiteral("Informations de contact"), parent) {
    m_phone = new InputField(QStringLiteral("Téléphone"), QStringLiteral("33 XXX XX XX"), this);
    m_phone->setObjectName(QStringLiteral("phone"));
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = new InputField(QStringLiteral("Email"), QStringLiteral("contact@ecole.sn"), this);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->setCheck(&ContactStep::checkEmail);
    m_website = new InputField(QStringLiteral("Site web (optionnel)"), QStringLiteral("www.ecole.sn"), this);
    m_website->setObjectName(QStringLiteral("website"));
    m_website->lineEdit()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_director = new InputField(QStringLiteral("Directeur"), QStringLiteral("M. Nom Prénom"), this);
    m_director->setObjectName(QStringLiteral("director"));

    body()->addWidget(m_phone);
    body()->addWidget(m_email);
    body()->addWidget(m_website);
    body()->addWidget(m_director);
}

std::optional<QString> ContactStep::checkEmail(const QString& text) {
    // An empty text passes, so the e-mail may be left blank. Only the presence of "@" is tested:
    // "a@" passes, while "ecole.sn" gets "Email invalide".
    if (!text.isEmpty() && !text.contains(QLatin1Char('@'))) return QStringLiteral("Email invalide");
    return std::nullopt;
}

// Each getter returns the field's text unchanged, with no trimming or checking here.
QString ContactStep::phone() const {
    return m_phone->text();
}
QString ContactStep::email() const {
    return m_email->text();
}
QString ContactStep::website() const {
    return m_website->text();
}
QString ContactStep::director() const {
    return m_director->text();
}

}  // namespace tav

#include "moc_contact_step.cpp"
