#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QWidget>

namespace tav::theme {
class TextWidths;
}

class QToolButton;

namespace tav {

// A rounded pill or chip holding a short text in one of the tones the screens give meaning to: a pupil's
// status ("Inscrit" blue, "Parti" red, "Diplômé" light blue, "Suspendu" amber), an unpaid month, a
// sibling's balance, "12 prêts", a code's state, a subscriber with a close icon.
//
//   auto* status = new Pill(QStringLiteral("Inscrit"), Pill::Tone::Blue);
//   auto* sibling = new Pill(name + QStringLiteral("  15 000 F"), Pill::Tone::Red);
//   sibling->setIcon(theme::icon(u"error", Qt::black, 16));       // drawn in the pill's colour
//   auto* chip = new Pill(QString(), Pill::Tone::Outlined);                    // several coloured parts
//   chip->setParts({{name}, {detail, theme::muted}, {QStringLiteral("-25%"), theme::primary}});
//   chip->setClosable(true);
//   connect(chip, &Pill::closeClicked, this, [this, id] { removeSubscription(id); });
//
// Tables draw the same pill in a cell with Pill::paint (see TableCellDelegate). Texts are plain. The pill
// paints its texts itself, so their colours hold whatever the style sheet does when it moves.
// Children: "pillClose". objectName "pill" unless named.
class Pill : public QWidget {
    Q_OBJECT
public:
    enum class Tone {
        Blue,      // #0069C7 on #E3F0FC
        Red,       // #B3261E on #FCE8E6
        Orange,    // #A05A00 on #FDF0DC
        Sky,       // #0095F0 on #E6F5FE
        Grey,      // #5A6982 on #F5F7FA
        Green,     // #0F7A4A on pale green
        Outlined,  // ink on white with a light grey outline (chips on a card)
    };
    struct Look {
        QColor foreground;
        QColor background;
        QColor border = Qt::transparent;
    };
    // One piece of text of its own colour (none: the pill's colour).
    struct Part {
        QString text;
        QColor colour = QColor();
        bool bold = false;
    };

    explicit Pill(const QString& text = {}, Tone tone = Tone::Blue, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;  // the parts' texts joined by single spaces
    void setParts(const QList<Part>& parts);
    const QList<Part>& parts() const { return m_parts; }
    // The colour a part is drawn in.
    QColor partColour(int index) const;
    void setTone(Tone tone);
    void setLook(const Look& look);
    Look look() const { return m_look; }
    // An icon before the text, drawn in the pill's text colour; a null icon removes it.
    void setIcon(const QIcon& icon);
    // A small close icon at the end ("pillClose"), which emits closeClicked.
    void setClosable(bool closable);
    bool isClosable() const;

    static Look look(Tone tone);
    static QFont textFont();
    static constexpr int kHeight = 26;
    // A pill of one text drawn in `area` (vertically centred, at the left, as wide as its text).
    static QRect paint(QPainter& painter, const QRect& area, const QString& text, const Look& look,
                       const QIcon& icon = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    static int widthFor(const QString& text, bool withIcon);
    // The same with the widths of textFont() looked up once by the caller: for hundreds of pills in a row.
    static int widthFor(const theme::TextWidths& widths, const QString& text, bool withIcon);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void changed();

    Look m_look;
    QIcon m_icon;
    QList<Part> m_parts;
    QToolButton* m_close;
};

}  // namespace tav
