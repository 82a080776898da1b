/*
 * Gives every wizard step the same frame: a heading and a subtitle, a 20 px gap, then the body
 * layout that subclasses fill through body(), and a closing stretch.
 */
#include "presentation/screens/setup/wizard_step_page.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tav {

WizardStepPage::WizardStepPage(const QString& title, const QString& subtitle, QWidget* parent) : QWidget(parent) {
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("stepTitle"));
    theme::setTextStyle(heading, theme::TextStyle::Title);
    // The text style is applied first; setting the step-title font afterwards replaces the font
    // that style chose.
    heading->setFont(theme::font(theme::TextStyle::StepTitle));
    heading->setWordWrap(true);

    auto* under = new QLabel(subtitle, this);
    under->setObjectName(QStringLiteral("stepSubtitle"));
    theme::setTextStyle(under, theme::TextStyle::Muted);
    under->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(heading);
    layout->addWidget(under);
    layout->addSpacing(20);
    m_body = new QVBoxLayout;
    m_body->setSpacing(16);
    layout->addLayout(m_body);
    // The stretch takes up any spare height, so the fields stay packed under the heading instead
    // of spreading down the page.
    layout->addStretch();
}

}  // namespace tav

#include "moc_wizard_step_page.cpp"
