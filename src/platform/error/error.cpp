/*
 * Keeps the message twice: as a std::string for what() and as the QString that message() returns.
 */
#include "platform/error/error.h"

namespace tav {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace tav
