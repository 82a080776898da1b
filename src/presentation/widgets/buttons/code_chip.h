#pragma once

#include "presentation/widgets/buttons/painted_button.h"

#include <QColor>
#include <QIcon>
#include <QSize>

class QPainter;

namespace tav {

// A portal access code in a monospaced bold chip. Clicking it (or Enter/Space) copies the code to the
// clipboard and shows the message bar "Code copié" for 4 seconds.
//
//   auto* chip = new CodeChip(code.code, this);
//   CodeChip::copy(this, code.code);      // the same copy, for a "Copier" button elsewhere
//   copyButton->setIcon(CodeChip::copyIcon(theme::primary)); copyButton->setIconSize(CodeChip::kCopyIconSize);
//
// Tables draw the same chip in a cell with CodeChip::paint. objectName "codeChip" unless named.
class CodeChip : public PaintedButton {
    Q_OBJECT
public:
    explicit CodeChip(const QString& code = {}, QWidget* parent = nullptr);

    QString code() const { return text(); }

    // Puts `code` on the clipboard and says so in a message bar of `from`'s window.
    static void copy(QWidget* from, const QString& code);
    // The copy sign of a "Copier" button, on a picture wider than the sign (set the button's icon size to
    // kCopyIconSize): a button puts its text only 4 pixels after its icon, which would touch the sign.
    static QIcon copyIcon(const QColor& colour);
    static constexpr QSize kCopyIconSize{20, 16};

    QSize sizeHint() const override;

    // The chip of `code` drawn in `rect` (darker under the pointer, ringed in blue when it has the focus).
    static void paint(QPainter& painter, const QRectF& rect, const QString& code, bool hovered, bool focused);
    static QFont codeFont();
    static QSize sizeFor(const QString& code);

signals:
    void copied(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tav
