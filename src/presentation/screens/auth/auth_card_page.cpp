#include "presentation/screens/auth/auth_card_page.h"

#include "presentation/theme/colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace tav {
namespace {

constexpr int kCardRadius = 16;
constexpr int kShadowReach = 40;        // how far the shadow spreads around the card
constexpr QPoint kShadowOffset(0, 12);  // it falls a little below the card
constexpr int kShadowAlpha = 90;
constexpr int kShadowScale = 4;  // the shadow is blurred at a quarter of its size: it has no detail

// Three box blurs in each direction, close to a gaussian, over the alpha of a black picture.
void blurAlpha(QImage& image, int radius) {
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = qAlpha(line[x]);
    }
    std::vector<int> out(alpha.size());
    const int span = 2 * radius + 1;
    const auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            int sum = 0;
            for (int k = -radius; k <= radius; ++k) sum += alpha[at(i, std::clamp(k, 0, length - 1))];
            for (int j = 0; j < length; ++j) {
                out[at(i, j)] = sum / span;
                sum += alpha[at(i, std::min(j + radius + 1, length - 1))] - alpha[at(i, std::max(j - radius, 0))];
            }
        }
        alpha.swap(out);
    };
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [w](int y, int x) { return size_t(y) * w + x; });
        pass(w, h, [w](int x, int y) { return size_t(y) * w + x; });
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = qRgba(0, 0, 0, alpha[size_t(y) * w + x]);
    }
}

// The shadow of a card of `size`, to be drawn over the card's rectangle grown by kShadowReach.
QImage cardShadow(const QSize& size) {
    const QSize full = size + QSize(2 * kShadowReach, 2 * kShadowReach);
    QImage small(full / kShadowScale, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    {
        QPainter p(&small);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, kShadowAlpha));
        const qreal unit = 1.0 / kShadowScale;
        p.drawRoundedRect(QRectF(kShadowReach * unit, kShadowReach * unit, size.width() * unit, size.height() * unit),
                          kCardRadius * unit, kCardRadius * unit);
    }
    blurAlpha(small, 3);
    return small;
}

// What the card sits on: it draws the card's soft shadow, made once per card size. (A graphics effect
// would blur the whole card again at every repaint, every keystroke in its fields included.)
class CardBackdrop : public QWidget {
public:
    explicit CardBackdrop(QWidget* card) : m_card(card) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_card->size() != m_shadowFor) {
            m_shadow = cardShadow(m_card->size());
            m_shadowFor = m_card->size();
        }
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect area = m_card->geometry()
                               .adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach)
                               .translated(kShadowOffset);
        p.drawImage(area, m_shadow);
    }

private:
    QWidget* m_card;
    QImage m_shadow;
    QSize m_shadowFor;
};

}  // namespace

AuthCardPage::AuthCardPage(int cardWidth, QWidget* parent) : QWidget(parent) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("authCard"));
    frame->setFixedWidth(cardWidth);
    frame->setStyleSheet(
        QStringLiteral("QFrame#authCard { background: white; border-radius: %1px; }").arg(kCardRadius));
    m_card = new QVBoxLayout(frame);
    m_card->setContentsMargins(36, 32, 36, 32);
    m_card->setSpacing(12);

    // Centred both ways inside a transparent scrolling area.
    auto* holder = new CardBackdrop(frame);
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
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes round the card's controls; focus scrolls into view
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

#include "moc_auth_card_page.cpp"
