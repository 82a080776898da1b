/*
 * Shows an error strip only while it holds a message; setMessage stores the optional, sets its
 * text and toggles visibility together.
 */
#include "presentation/widgets/error_box.h"

namespace tav {

ErrorBox::ErrorBox(QWidget* parent) : InfoStrip(Tone::Error, QString(), parent) {
    setObjectName(QStringLiteral("errorBox"));
    hide();
}

void ErrorBox::setMessage(const std::optional<QString>& message) {
    m_message = message;
    setText(message.value_or(QString()));
    setVisible(message.has_value());
}

}  // namespace tav
