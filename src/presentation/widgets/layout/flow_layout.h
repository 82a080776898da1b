#pragma once

#include <QLayout>
#include <QList>

namespace tav {

// A layout that places its items left to right and wraps to a new line when the width runs out: chips
// and pills (subscribers, the day's absences, unpaid months, siblings), and the tiles of a card grid.
//
//   auto* chips = new FlowLayout(container, 8, 8);     // horizontal and vertical gaps
//   chips->addWidget(new Pill(name, Pill::Tone::Red));
//
// With uniform tiles (CardGrid), every item takes the same size: as many columns as fit tiles of at most
// `maxWidth`, the width shared equally between them, each `height` high.
class FlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalGap = 8, int verticalGap = 8);
    ~FlowLayout() override;

    void setUniformTiles(int maxWidth, int height);
    // The number of columns of uniform tiles at a width (1 at least).
    int columnsFor(int width) const;
    // Uniform tiles: the height is that of at least `count` tiles, made or not yet (see CardGrid).
    void setReservedTiles(int count);
    // The vertical distance from one row of uniform tiles to the next.
    int rowPitch() const { return m_tileHeight + m_vGap; }

    void addItem(QLayoutItem* item) override;
    // Puts a widget at a position among the items (the layout's own way to reorder).
    void insertWidget(int index, QWidget* widget);
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_hGap;
    int m_vGap;
    int m_tileWidth = 0;  // 0: items keep their own size
    int m_tileHeight = 0;
    int m_reserved = 0;
};

}  // namespace tav
