#pragma once

#include "presentation/widgets/messages/info_strip.h"

#include <optional>

namespace tav {

// The red box of forms (dark red #B3261E on light red #FCE8E6) holding the first failing rule's
// message. It hides itself while there is no message but keeps the room of a one-line message, so that a
// message appearing moves neither the fields and buttons around it nor the centred card or dialog that
// holds it. A screen simply keeps one and sets it:
//
//   m_error = new ErrorBox(this);            // hidden
//   m_error->setMessage(QStringLiteral("Identifiant ou code PIN incorrect"));   // shown
//   m_error->clear();                        // hidden again
//
// objectName "errorBox" unless the screen names it; the message is in the child "infoStripText".
class ErrorBox : public InfoStrip {
    Q_OBJECT
public:
    explicit ErrorBox(QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);
    void clear() { setMessage(std::nullopt); }
    std::optional<QString> message() const { return m_message; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    // The height of the box with one line of text.
    int oneLineHeight() const;

    std::optional<QString> m_message;
};

}  // namespace tav
