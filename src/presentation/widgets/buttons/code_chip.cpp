/*
 * Shows an access code as a clickable chip that, when clicked, puts the code on the clipboard and
 * raises a message bar. Static helpers let tables paint the same chip and let other buttons reuse
 * the copy and its icon. The widget's own paintEvent goes through the static paint, and its
 * sizeHint through sizeFor, so a painted cell and a real chip match in looks and size.
 */
#include "presentation/widgets/buttons/code_chip.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace tav {

CodeChip::CodeChip(const QString& code, QWidget* parent) : PaintedButton(parent) {
    setObjectName(QStringLiteral("codeChip"));
    setText(code);
    setFont(codeFont());
    setToolTip(QStringLiteral("Copier le code"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The code is read from text() at click time, so a later setText changes what is copied;
    // copied is emitted only after the clipboard and the bar.
    connect(this, &QAbstractButton::clicked, this, [this] {
        copy(this, text());
        emit copied(text());
    });
}

void CodeChip::copy(QWidget* from, const QString& code) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(code);
    MessageBars::show(from, QStringLiteral("Code copié"));
}

QIcon CodeChip::copyIcon(const QColor& colour) {
    constexpr int sign = 16;
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        // Each ratio gets a 20×16 picture (40×32 device pixels at ratio 2), with the sign drawn
        // from its left edge and the spare width left on the right as room before the text.
        QPixmap pixmap(kCopyIconSize * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.drawPixmap(0, 0, theme::iconPixmap(u"copy", colour, sign, ratio));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QFont CodeChip::codeFont() {
    return theme::font(theme::TextStyle::Code);
}

QSize CodeChip::sizeFor(const QString& code) {
    // Text width plus 10 pixels on each side, 28 high: a code whose text is 48 pixels wide gives a
    // 68×28 chip.
    return {QFontMetrics(codeFont()).horizontalAdvance(code) + 20, 28};
}

QSize CodeChip::sizeHint() const {
    return sizeFor(text());
}

void CodeChip::paint(QPainter& p, const QRectF& rect, const QString& code, bool hovered, bool focused) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hovered ? theme::border : theme::pageBackground);
    p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 6, 6);
    if (focused) theme::paintFocusRing(p, rect, 7);
    p.setFont(codeFont());
    p.setPen(theme::ink);
    p.drawText(rect, Qt::AlignCenter, code);
    p.restore();
}

void CodeChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), text(), isHovered(), showsRing());
}

}  // namespace tav

#include "moc_code_chip.cpp"
