#pragma once

#include <QWidget>

class QPushButton;

namespace tav {

// What every screen that reads the school's data shows once a restore has closed the database connection:
// one calm page asking to close and reopen Le Tavelune, with a button that closes the window. The shell
// shows it for every section, and the router in place of the sign-in screen.
// Children: "emptyStateTitle", "emptyStateText", "restartCloseButton". objectName "restartPage".
class RestartPage : public QWidget {
    Q_OBJECT
public:
    explicit RestartPage(QWidget* parent = nullptr);

    QPushButton* closeButton() const { return m_close; }

private:
    QPushButton* m_close;
};

}  // namespace tav
