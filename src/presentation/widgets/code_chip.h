#pragma once

#include <QAbstractButton>

namespace tav {

// A portal access code in a monospaced bold chip. Clicking it (or Enter/Space) copies the code to the
// clipboard and shows the message bar "Code copié" for 4 seconds.
//
//   auto* chip = new CodeChip(code.code, this);
//   CodeChip::copy(this, code.code);      // the same copy, for a "Copier" button elsewhere
//
// objectName "codeChip" unless named.
class CodeChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit CodeChip(const QString& code = {}, QWidget* parent = nullptr);

    void setCode(const QString& code);
    QString code() const { return text(); }

    // Puts `code` on the clipboard and says so in a message bar of `from`'s window.
    static void copy(QWidget* from, const QString& code);

    QSize sizeHint() const override;

signals:
    void copied(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tav
