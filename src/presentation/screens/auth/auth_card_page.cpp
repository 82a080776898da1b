#include "presentation/screens/auth/auth_card_page.h"

#include "presentation/theme/colors.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tav {

AuthCardPage::AuthCardPage(int cardWidth, QWidget* parent) : QWidget(parent) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("authCard"));
    frame->setFixedWidth(cardWidth);
    frame->setStyleSheet(QStringLiteral("QFrame#authCard { background: white; border-radius: 16px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setBlurRadius(40);
    shadow->setOffset(0, 12);
    shadow->setColor(QColor(0, 0, 0, 90));
    frame->setGraphicsEffect(shadow);
    m_card = new QVBoxLayout(frame);
    m_card->setContentsMargins(36, 32, 36, 32);
    m_card->setSpacing(12);

    // Centred both ways inside a transparent scrolling area.
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(24, 32, 24, 32);
    rows->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addStretch();
    columns->addWidget(frame);
    columns->addStretch();
    rows->addLayout(columns);
    rows->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(holder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void AuthCardPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::darkBackground);
}

}  // namespace tav
