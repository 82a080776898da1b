#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <optional>

class QSpacerItem;

namespace tav {

// A card showing one figure: the label at the top left, the icon (16 px, in the accent colour) at the
// top right, and under them the value in large bold characters (24 px) in the accent colour; corner
// radius 10. On the default white background the card has a 1 px light grey border and a grey label;
// on any other background it has no border and the label takes the accent colour.
//
//   auto* pupils = new StatCard(QStringLiteral("Élèves"), QStringLiteral("128"), someIcon, this);
//   auto* unpaid = new StatCard(QStringLiteral("Impayés"), amountText, icon, this);
//   unpaid->setColours(theme::errorBackground, theme::error);
//   pupils->setValue(QStringLiteral("129"));   // refresh in place
//
// The icon is drawn in the accent colour whatever its own colours (only its shape counts). A value too wide
// for the card (a large amount in a narrow tile) is drawn smaller, down to 16 px, rather than cut.
// The card is one widget: it paints its label, icon and value itself (a figure is only shown), laid out as
// before in boxes of the texts' sizes. objectName "statCard" unless named.
class StatCard : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor kDefaultAccent{0x16, 0x23, 0x3A};

    StatCard(const QString& label, const QString& value, const QIcon& icon = {}, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setIcon(const QIcon& icon);
    // Background (none: white) and accent (none: dark navy) colours.
    void setColours(const std::optional<QColor>& background, const std::optional<QColor>& accent);
    // A highlighted card (the accounting result) is outlined 1.5 px in its accent colour.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    QString label() const;
    QString value() const;
    QColor background() const { return m_background.value_or(Qt::white); }
    QColor accent() const { return m_accent.value_or(kDefaultAccent); }
    // Whether the card draws its light grey border (only on a white background).
    bool hasBorder() const { return !m_background.has_value() || m_background->rgb() == QColor(Qt::white).rgb(); }
    QColor labelColour() const;
    QColor valueColour() const { return accent(); }
    // Where the label, the icon and the value are painted, in the card's coordinates.
    QRect labelRect() const;
    QRect iconRect() const;
    QRect valueRect() const;
    // The value's pixel size: 24, less when the value is too wide for the card.
    int valuePixelSize() const { return m_valueSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitValue();
    void resizeBox(QSpacerItem* box, const QFont& font, const QString& text);

    QString m_labelText;
    QString m_valueText;
    int m_valueSize;
    // The places of the label, the icon and the value in the card's layout.
    QSpacerItem* m_labelBox;
    QSpacerItem* m_iconBox;
    QSpacerItem* m_valueBox;
    QIcon m_iconSource;
    std::optional<QColor> m_background;
    std::optional<QColor> m_accent;
    bool m_highlighted = false;
};

// The name this control has in the screens' notes.
using FigureCard = StatCard;

}  // namespace tav
