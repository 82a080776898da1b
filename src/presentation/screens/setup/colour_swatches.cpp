/*
 * A row of Swatch buttons, one per entry of choices(). A click on a square sets m_colour, re-marks
 * every square and emits colourChanged. mark() derives each checked state from m_colour alone,
 * matching by index, so m_squares must stay in the order of choices(). A click on the already
 * chosen square still emits.
 */
#include "presentation/screens/setup/colour_swatches.h"

#include "presentation/screens/setup/choice_button.h"
#include "presentation/screens/setup/hex_color.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace tav {

namespace {

constexpr int kSquare = 44;  // the 36-pixel square and room for the focus ring

// One colour square; a checked square carries a dark border and a white check mark. Each square is a Tab
// stop with a blue ring while the keyboard is on it.
class Swatch : public ChoiceButton {
public:
    // Tooltip and accessible name give the colour text exactly as it appears in choices().
    Swatch(const QString& colour, QWidget* parent) : ChoiceButton(parent), m_fill(hexToColor(colour)) {
        setFixedSize(kSquare, kSquare);
        setToolTip(colour);
        setAccessibleName(colour);
    }

protected:
    // Paints in order: the focus ring over the full 44-pixel rect, then the fill inset 4 pixels
    // per side (36 pixels), with a border only when checked, then the check mark.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (showsFocusMark()) theme::paintFocusRing(p, QRectF(rect()), 11);
        const QRectF square = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.setPen(isChecked() ? QPen(theme::ink, 3) : Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(square, 8, 8);
        if (!isChecked()) return;
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = square.center();
        // The check is two strokes from the centre: down to (-2, 6) starting 8 to the left, then
        // up to 9 right and 6 above.
        p.drawPolyline(QPolygonF({c + QPointF(-8, 0), c + QPointF(-2, 6), c + QPointF(9, -6)}));
    }

private:
    QColor m_fill;
};

}  // namespace

const QStringList& ColourSwatches::choices() {
    static const QStringList colours{QStringLiteral("#0F6E56"), QStringLiteral("#0B2B22"), QStringLiteral("#854F0B"),
                                     QStringLiteral("#185FA5"), QStringLiteral("#A32D2D"), QStringLiteral("#6B3FA0"),
                                     QStringLiteral("#0E7490"), QStringLiteral("#B45309"), QStringLiteral("#3F6212"),
                                     QStringLiteral("#1F2937")};
    return colours;
}

// The squares are not grouped as exclusive buttons, and exclusivity comes from mark(). A click
// toggles a checkable button, so a click on the checked square would uncheck it, and mark() checks
// it again right after.
ColourSwatches::ColourSwatches(const QString& colour, QWidget* parent) : QWidget(parent), m_colour(colour) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const QString& choice : choices()) {
        auto* square = new Swatch(choice, this);
        square->setObjectName(QStringLiteral("swatch") + choice);
        m_squares.append(square);
        row->addWidget(square);
        connect(square, &QAbstractButton::clicked, this, [this, choice] {
            m_colour = choice;
            mark();
            emit colourChanged(m_colour);
        });
    }
    row->addStretch();
    mark();
}

void ColourSwatches::mark() {
    // Marking follows m_colour, which may match no square.
    for (int i = 0; i < m_squares.size(); ++i)
        m_squares.at(i)->setChecked(choices().at(i).compare(m_colour, Qt::CaseInsensitive) == 0);
}

}  // namespace tav

#include "moc_colour_swatches.cpp"
