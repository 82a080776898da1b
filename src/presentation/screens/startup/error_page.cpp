#include "presentation/screens/startup/error_page.h"

#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

ErrorPage::ErrorPage(const QString& message, QWidget* parent) : QWidget(parent) {
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("errorText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setMaximumWidth(640);
    m_text->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_text, theme::TextStyle::Body);
    m_retry = new QPushButton(QStringLiteral("Réessayer"), this);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    connect(m_retry, &QPushButton::clicked, this, &ErrorPage::retryRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_text, 0, Qt::AlignCenter);
    layout->addSpacing(16);
    layout->addWidget(m_retry, 0, Qt::AlignCenter);
    layout->addStretch();
    setMessage(message);
}

void ErrorPage::setMessage(const QString& message) {
    m_text->setText(QStringLiteral("Erreur : ") + message);
}

QString ErrorPage::text() const {
    return m_text->text();
}

}  // namespace tav
