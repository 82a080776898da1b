#pragma once

#include "presentation/widgets/lists/keyed_widgets.h"
#include "presentation/widgets/lists/row_focus.h"

#include <QWidget>

namespace tav {

class FlowLayout;

// A grid of cards that fills the width it is given (classes, staff, the dashboard's figures): as many
// columns as fit cards of at most `maxWidth`, all cards `height` high, wrapping to new lines. Cards are
// kept by record key, so a refresh updates them in place.
//
//   m_grid = new CardGrid(320, 176, this);
//   m_grid->sync(classIds,
//                [this](const QString& id) { return new ClassCard(classOf(id)); },
//                [this](QWidget* card, const QString& id) { static_cast<ClassCard*>(card)->show(classOf(id)); });
//
// The grid is one Tab stop (RowFocus): Tab goes to the current card's controls only, the arrow keys go from
// card to card (End makes the cards up to the last).
// The grid does not scroll by itself (it reports its height for its width): put it in a scrolling page.
// Keyed cards are made as they come into view (the first screenful or so at once, the rest while
// scrolling), the grid taking the height of all of them from the start: a list of 400 classes costs the
// cards one sees. `make` and `update` are kept for that: they must not refer to the caller's locals.
// objectName "cardGrid" unless named.
class CardGrid : public QWidget {
    Q_OBJECT
public:
    CardGrid(int maxWidth, int height, QWidget* parent = nullptr, int gap = 16);

    void sync(const QStringList& keys, const KeyedWidgets::Make& make, const KeyedWidgets::Update& update = {});
    // Cards without keys (a fixed set, such as figure cards), in this order; the grid owns them.
    void setCards(const QList<QWidget*>& cards);
    // The key's card; none while it is not made yet.
    QWidget* card(const QString& key) const { return m_cards.find(key); }
    // The cards of the grid, made or not yet.
    int count() const;
    int columns() const;
    RowFocus& rowFocus() { return m_rowFocus; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(const QList<QWidget*>& cards);
    // Makes the keyed cards down to a screenful below what is in view.
    void makeWhatIsSeen();
    void makeFirst(int count);

    FlowLayout* m_layout;
    KeyedWidgets m_cards;
    QList<QWidget*> m_shown;
    bool m_keyed = true;
    QStringList m_keys;
    KeyedWidgets::Make m_make;
    KeyedWidgets::Update m_update;
    int m_made = 0;  // cards of m_keys made, from the first
    bool m_followingScroll = false;
    RowFocus m_rowFocus{this,
                        {.made = [this] { return m_shown; },
                         .count = [this] { return count(); },
                         .make = [this](int cards) { makeFirst(cards); },
                         .columns = [this] { return columns(); }}};
};

}  // namespace tav
