#include "presentation/widgets/layout/card_grid.h"

#include "presentation/widgets/layout/flow_layout.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace tav {

namespace {

// Made at once: what the window's own 1280 x 720 shows (three columns of four rows at most), and every
// card of a short list. Whatever a larger window shows is made once the grid is laid out.
constexpr int kFirstCards = 12;

}  // namespace

CardGrid::CardGrid(int maxWidth, int height, QWidget* parent, int gap)
    : QWidget(parent), m_layout(new FlowLayout(this, gap, gap)) {
    setObjectName(QStringLiteral("cardGrid"));
    m_layout->setUniformTiles(maxWidth, height);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardGrid::sync(const QStringList& keys, const KeyedWidgets::Make& make, const KeyedWidgets::Update& update) {
    if (!m_keyed) {
        qDeleteAll(m_shown);
        m_shown.clear();
        m_keyed = true;
    }
    m_keys = keys;
    m_keys.removeDuplicates();
    m_make = make;
    m_update = update;
    m_layout->setReservedTiles(int(m_keys.size()));
    makeFirst(std::max(m_made, kFirstCards));
    makeWhatIsSeen();
}

void CardGrid::makeFirst(int count) {
    m_made = std::min(count, int(m_keys.size()));
    place(m_cards.sync(m_keys.mid(0, m_made), m_make, m_update));
}

void CardGrid::makeWhatIsSeen() {
    if (!m_keyed || m_made >= m_keys.size() || !isVisible()) return;
    const QRect seen = visibleRegion().boundingRect();
    if (seen.isEmpty()) return;
    const int pitch = std::max(1, m_layout->rowPitch());
    // The rows in view and the next one; scrolling makes the rest as they come (each card costs a
    // widget tree styled by the application's sheet, so a screenful made ahead would double the cost).
    const int rows = seen.bottom() / pitch + 2;
    const int needed = rows * columns();
    if (needed > m_made) makeFirst(needed);
}

void CardGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_followingScroll) {
        for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
                m_followingScroll = true;
                connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &CardGrid::makeWhatIsSeen);
                break;
            }
        }
    }
    // Once laid out: what is in view is known then.
    QTimer::singleShot(0, this, &CardGrid::makeWhatIsSeen);
}

void CardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QTimer::singleShot(0, this, &CardGrid::makeWhatIsSeen);
}

void CardGrid::setCards(const QList<QWidget*>& cards) {
    if (m_keyed) {
        m_cards.clear();
        m_shown.clear();
        m_keys.clear();
        m_make = {};
        m_update = {};
        m_made = 0;
        m_layout->setReservedTiles(0);
        m_keyed = false;
    }
    for (QWidget* old : std::as_const(m_shown))
        if (!cards.contains(old)) delete old;
    m_shown.removeIf([&](QWidget* old) { return !cards.contains(old); });
    place(cards);
}

void CardGrid::place(const QList<QWidget*>& cards) {
    if (cards == m_shown) return;
    for (QWidget* card : cards) m_layout->removeWidget(card);
    for (int i = 0; i < cards.size(); ++i) {
        m_layout->insertWidget(i, cards[i]);
        cards[i]->show();
    }
    m_shown = cards;
    updateGeometry();
}

int CardGrid::count() const {
    return m_keyed ? int(m_keys.size()) : int(m_shown.size());
}

int CardGrid::columns() const {
    return m_layout->columnsFor(width());
}

}  // namespace tav

#include "moc_card_grid.cpp"
