#pragma once

#include <QString>

#include <stdexcept>

namespace tav {

// The one error type that crosses layers: it carries a French message meant for the user.
// what() gives the message in UTF-8; message() gives it as a QString for the screens.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

}  // namespace tav
