#pragma once

#include "presentation/widgets/info_strip.h"

#include <optional>

namespace tav {

// The red box of forms (dark red #B3261E on light red #FCE8E6) holding the first failing rule's
// message. It hides itself while there is no message, so a screen simply keeps one and sets it:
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

private:
    std::optional<QString> m_message;
};

}  // namespace tav
