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

    // Lasting: trying the same thing again soon cannot help (a file that is not a database, a folder
    // that cannot be made), as opposed to a passing state (a lock, a full disk). Lasting failures are
    // not retried behind the user's back; the user retries once the cause is mended.
    bool isLasting() const noexcept { return m_lasting; }
    void markLasting() noexcept { m_lasting = true; }

private:
    QString m_message;
    bool m_lasting = false;
};

}  // namespace tav
