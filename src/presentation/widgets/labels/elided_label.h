#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace tav {

// One line of plain text, cut with "…" when it is wider than the room it is given; the whole text is then
// its tooltip. For names in cards and rows (set the font on it like on any label).
class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // What is drawn at the present width.
    QString shownText() const;
    void setColour(const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The whole text shows as a tooltip only when it is cut.
    void updateToolTip();

    QString m_text;
    QColor m_colour;
};

// For a row that paints its texts: given `widget`'s `event`, shows `full` whole in a tooltip when the pointer
// is over `area`, where `full` is drawn in `font` and cut with an ellipsis, and hides any tooltip elsewhere.
// True when the event was the tooltip's (it is then handled).
bool showElidedTextTip(QWidget* widget, QEvent* event, const QRect& area, const QFont& font, const QString& full);

// For a widget that paints texts where labels stood: the width and height a plain label gives a text of one
// line, and that line drawn in `area`, clipped to it as a label is to itself, cut with "…" when `elide`.
QSize labelTextSize(const QFont& font, const QString& text);
void paintTextLine(QPainter& painter, const QRect& area, const QFont& font, const QColor& colour, const QString& text,
                   bool elide);

}  // namespace tav
