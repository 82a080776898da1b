#include "presentation/widgets/labels/caption_value.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace tav {
namespace {

// The value, drawn in its own colour whatever its palette: a palette set once the application's style
// sheet has styled the label would be lost when the figure moves to another parent, and a style sheet of
// its own costs the label a styling pass of its own.
class ValueLabel : public QLabel {
public:
    ValueLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

    void setColour(const QColor& colour) {
        if (colour == m_colour) return;
        m_colour = colour;
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!isEnabled()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(m_colour);
        painter.drawText(contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), text());
    }

private:
    QColor m_colour;
};

}  // namespace

CaptionValue::CaptionValue(const QString& caption, const QString& value, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(caption, this)), m_value(new ValueLabel(value, this)) {
    setObjectName(QStringLiteral("captionValue"));
    m_caption->setObjectName(QStringLiteral("captionValueCaption"));
    m_value->setObjectName(QStringLiteral("captionValueValue"));
    m_caption->setTextFormat(Qt::PlainText);
    m_value->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_caption, theme::TextStyle::Caption);
    m_value->setFont(theme::font(theme::TextStyle::LargeFigure));
    setValueColour(theme::ink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_value);
}

void CaptionValue::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

void CaptionValue::setValue(const QString& value) {
    m_value->setText(value);
}

QString CaptionValue::value() const {
    return m_value->text();
}

void CaptionValue::setValueColour(const QColor& colour) {
    static_cast<ValueLabel*>(m_value)->setColour(colour);
}

void CaptionValue::setValueStyle(theme::TextStyle style) {
    m_value->setFont(theme::font(style));
}

}  // namespace tav

#include "moc_caption_value.cpp"
