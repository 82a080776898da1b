/*
 * Lays cards out in a flow of equal-sized tiles, filled in one of two ways. Keys can go through a
 * KeyedWidgets that makes and updates the cards, or a plain list of widgets can be passed in.
 * Switching from one way to the other drops the cards of the way left behind. Both ways end in
 * place, which rebuilds the layout order only when the shown list has changed.
 */
#include "presentation/widgets/card_grid.h"

#include "presentation/widgets/flow_layout.h"

namespace tav {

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
    place(m_cards.sync(keys, make, update));
}

void CardGrid::setCards(const QList<QWidget*>& cards) {
    if (m_keyed) {
        m_cards.clear();
        m_shown.clear();
        m_keyed = false;
    }
    for (QWidget* old : std::as_const(m_shown))
        if (!cards.contains(old)) delete old;
    m_shown.removeIf([&](QWidget* old) { return !cards.contains(old); });
    place(cards);
}

void CardGrid::place(const QList<QWidget*>& cards) {
    if (cards == m_shown) return;
    // Every card is taken out before any is inserted at its index, so each one lands at its list
    // position even if it was already in the layout.
    for (QWidget* card : cards) m_layout->removeWidget(card);
    for (int i = 0; i < cards.size(); ++i) {
        m_layout->insertWidget(i, cards[i]);
        cards[i]->show();
    }
    m_shown = cards;
    updateGeometry();
}

int CardGrid::count() const {
    return int(m_shown.size());
}

int CardGrid::columns() const {
    return m_layout->columnsFor(width());
}

}  // namespace tav

#include "moc_card_grid.cpp"
