/*
 * A clickable chip showing a code. QAbstractButton supplies clicks, keyboard activation and focus,
 * while paintEvent draws the rounded background and the text. A click runs the static copy, which
 * other buttons can share, then emits copied.
 */
#include "presentation/widgets/code_chip.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/message_bars.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace tav {

CodeChip::CodeChip(const QString& code, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("codeChip"));
    setText(code);
    setFont(theme::monoFont(13, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Copier le code"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // text() is read at click time, so a code set later by setCode is the one copied.
    connect(this, &QAbstractButton::clicked, this, [this] {
        copy(this, text());
        emit copied(text());
    });
}

void CodeChip::setCode(const QString& code) {
    setText(code);
    // The width depends on the text, so a new code must update the size hint.
    updateGeometry();
    update();
}

void CodeChip::copy(QWidget* from, const QString& code) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(code);
    MessageBars::show(from, QStringLiteral("Code copié"));
}

QSize CodeChip::sizeHint() const {
    // The width is the text plus 10 px on each side, and the height is always 28.
    return {fontMetrics().horizontalAdvance(text()) + 20, 28};
}

void CodeChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The WA_Hover attribute set in the constructor repaints on mouse enter and leave, which keeps
    // underMouse's shading current.
    p.setPen(hasFocus() ? QPen(theme::primary, 1.5) : Qt::NoPen);
    p.setBrush(underMouse() ? theme::border : theme::pageBackground);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    p.setFont(font());
    p.setPen(theme::ink);
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace tav
