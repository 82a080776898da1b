#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tav {

// The action of a message bar ("Ouvrir", "Ouvrir le dossier"). Capture values, not a screen's `this`,
// or name the screen as `context`: when the context is gone the action only closes the bar.
struct MessageBarAction {
    QString label;
    std::function<void()> trigger;
    QPointer<QObject> context;
};

struct MessageBarOptions {
    // How long a bar without action stays. A bar with an action stays until used or closed.
    std::chrono::milliseconds duration = std::chrono::seconds(4);
    std::optional<MessageBarAction> action;
};

// One message bar as shown by MessageBarHost: white text on a dark rounded bar, then the action in
// light blue and a close cross when the bar has an action. The bar's window never takes the keyboard (it
// would take it from the main window as it shows): the host keeps the keyboard and tells the bar which of
// its two buttons the keyboard is on, ringed in white. Children: "messageBarText", "messageBarAction",
// "messageBarClose". objectName "messageBar".
class MessageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 4;
    // A bar of one line.
    static constexpr int kMinimumHeight = 48;

    MessageBar(const QString& text, const std::optional<QString>& actionLabel, QWidget* parent = nullptr);

    QString text() const;
    // The width that shows the text on one line (the host narrows it to the window and a maximum).
    int preferredWidth() const;
    bool hasAction() const { return m_action != nullptr; }
    QPushButton* actionButton() const { return m_action; }
    QToolButton* closeButton() const { return m_close; }

    // Where the keyboard is on the bar (F6 from its window brings it there).
    enum class KeyPart { None, Action, Close };
    void setKeyPart(KeyPart part);
    KeyPart keyPart() const { return m_keyPart; }

signals:
    void actionTriggered();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    QPushButton* m_action = nullptr;
    QToolButton* m_close = nullptr;
    KeyPart m_keyPart = KeyPart::None;
};

}  // namespace tav
