#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

class QLabel;

namespace tav {

// A coloured strip with an icon and a message, across the width it is given:
//   Tone::Warning  amber: text and icon #A05A00 on #FDF0DC (warning triangle)
//   Tone::Info     blue:  text and icon #0069C7 on #E3F0FC (info circle)
//   Tone::Error    red:   text and icon #B3261E on #FCE8E6 (error circle)
//   Tone::Neutral  grey:  text and icon #5A6982 on #F5F7FA (info circle), for notes inside white dialogs
// The text is plain (never read as HTML) and wraps. An optional trailing text sits at the right end
// (for example the pointer "Paramètres → Sauvegarde" of the backup reminder).
//
//   auto* strip = new InfoStrip(InfoStrip::Tone::Warning, QStringLiteral("Ce code ne sera plus jamais affiché."));
//   strip->setIcon(myBackupIcon);   // optional: any icon, drawn in the strip's colour
//   strip->setBold(true);
//
// Children: "infoStripIcon", "infoStripText", "infoStripTrailing". objectName "infoStrip" unless named.
class InfoStrip : public QWidget {
    Q_OBJECT
public:
    enum class Tone { Info, Warning, Error, Neutral };

    explicit InfoStrip(Tone tone, const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setTrailingText(const QString& text);
    QString trailingText() const;
    void setBold(bool bold);
    // Replaces the tone's own icon; a null icon brings it back.
    void setIcon(const QIcon& icon);

    Tone tone() const { return m_tone; }
    QColor foreground() const;
    QColor background() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
    QIcon m_customIcon;
    QWidget* m_icon;  // holds the icon's place; the strip paints the icon there
    QLabel* m_text;
    QLabel* m_trailing;
};

}  // namespace tav
