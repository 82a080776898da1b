/*
 * A form's error strip that holds its place. While it has no message it is hidden, yet it is laid
 * out as if it held one line, because its size policy retains the size when hidden and all three
 * size hints are raised to at least oneLineHeight. setMessage shows or hides it and, once the
 * layout has run, scrolls it into view.
 */
#include "presentation/widgets/messages/error_box.h"

#include "presentation/widgets/lists/list_navigation.h"

#include <QLabel>
#include <QLayout>
#include <QTimer>

namespace tav {

ErrorBox::ErrorBox(QWidget* parent) : InfoStrip(Tone::Error, QString(), parent) {
    setObjectName(QStringLiteral("errorBox"));
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void ErrorBox::setMessage(const std::optional<QString>& message) {
    m_message = message;
    setText(message.value_or(QString()));
    setVisible(message.has_value());
    // In a form that scrolls (a dialog in a low window), the message comes into view once laid out.
    if (message)
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) lists::reveal(this);
        });
}

int ErrorBox::oneLineHeight() const {
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const auto* text = findChild<QLabel*>(QStringLiteral("infoStripText"));
    const int line = text ? text->fontMetrics().height() : fontMetrics().height();
    const auto* mark = findChild<QWidget*>(QStringLiteral("infoStripIcon"));
    const int icon = mark ? mark->minimumHeight() : 0;
    return margins.top() + qMax(line, icon) + margins.bottom();
}

QSize ErrorBox::sizeHint() const {
    QSize size = InfoStrip::sizeHint();
    size.setHeight(qMax(size.height(), oneLineHeight()));
    return size;
}

QSize ErrorBox::minimumSizeHint() const {
    QSize size = InfoStrip::minimumSizeHint();
    size.setHeight(qMax(size.height(), oneLineHeight()));
    return size;
}

int ErrorBox::heightForWidth(int width) const {
    return qMax(InfoStrip::heightForWidth(width), oneLineHeight());
}

}  // namespace tav

#include "moc_error_box.cpp"
