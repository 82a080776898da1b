#include "presentation/screens/startup/error_page.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {

namespace {

constexpr int kPageMargin = 24;
constexpr int kCardPadding = 32;
constexpr int kMinTextWidth = 160;

}  // namespace

ErrorPage::ErrorPage(const QString& message, QWidget* parent) : QWidget(parent) {
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("errorText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_text, theme::TextStyle::Body);
    m_retry = new QPushButton(QStringLiteral("Réessayer"));
    m_retry->setObjectName(QStringLiteral("retryButton"));
    theme::setVariant(m_retry, theme::ButtonVariant::Primary);
    // The page's one action: focused when the page shows, Enter or Space presses it.
    m_retry->setAutoDefault(true);
    setFocusProxy(m_retry);
    connect(m_retry, &QPushButton::clicked, this, &ErrorPage::retryRequested);

    m_card = new QFrame;
    m_card->setObjectName(QStringLiteral("errorCard"));
    m_card->setStyleSheet(
        QStringLiteral("QFrame#errorCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(theme::css(theme::surface), theme::css(theme::border)));
    auto* card = new QVBoxLayout(m_card);
    card->setContentsMargins(kCardPadding, 28, kCardPadding, 28);
    card->setSpacing(20);
    card->addWidget(m_text, 0, Qt::AlignHCenter);
    card->addWidget(m_retry, 0, Qt::AlignHCenter);

    // Centred both ways; the page scrolls rather than clip a very long text.
    auto* holder = new QWidget;
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    rows->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addStretch();
    columns->addWidget(m_card);
    columns->addStretch();
    rows->addLayout(columns);
    rows->addStretch();

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("errorScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(holder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    setMessage(message);
}

void ErrorPage::setMessage(const QString& message) {
    m_text->setText(QStringLiteral("Erreur : ") + message);
    fitText();
}

QString ErrorPage::text() const {
    return m_text->text();
}

void ErrorPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_retry->setFocus();
}

void ErrorPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitText();
}

// A word-wrapped label left to the layout gets a narrow guessed width and too little height; here it gets
// the width of its longest line (up to what the page and a readable line allow) and the height that width
// needs, so the whole text shows.
void ErrorPage::fitText() {
    const QFontMetrics metrics(m_text->font());
    int natural = 0;
    for (const QString& line : m_text->text().split(QLatin1Char('\n')))
        natural = std::max(natural, metrics.horizontalAdvance(line));
    const int room = width() - 2 * kPageMargin - 2 * kCardPadding - m_scroll->verticalScrollBar()->sizeHint().width();
    const int widest = std::max(kMinTextWidth, std::min(kMaxTextWidth, room));
    const int textWidth = std::clamp(natural + 2, kMinTextWidth, widest);
    m_text->setFixedWidth(textWidth);
    // The label's answer is never below its minimum height: release the height fixed for another width first.
    m_text->setMinimumHeight(0);
    m_text->setMaximumHeight(QWIDGETSIZE_MAX);
    m_text->setFixedHeight(m_text->heightForWidth(textWidth));
}

}  // namespace tav

#include "moc_error_page.cpp"
