#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <optional>

namespace tav {

// One figure of the dashboard, painted: its name in small grey letters with an icon at the right end, and
// the value large and bold under it, cut down in size (24 to 16 px) until it fits. It looks as a StatCard
// does, without a label widget for each text: the dashboard builds six of them at every sign-in.
class FigureTile : public QWidget {
    Q_OBJECT
public:
    FigureTile(const QString& label, const QIcon& icon, QWidget* parent = nullptr);

    void setValue(const QString& value);
    // A pale background and an accent for the texts and the icon; without them a white tile with a border.
    void setColours(const std::optional<QColor>& background, const std::optional<QColor>& accent);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QColor background() const { return m_background.value_or(Qt::white); }
    QColor accent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool hasBorder() const;
    void fitValue();
    int labelHeight() const;
    int valueHeight() const;

    QString m_label;
    QString m_value;
    QIcon m_icon;
    std::optional<QColor> m_background;
    std::optional<QColor> m_accent;
    int m_valueSize;
};

}  // namespace tav
