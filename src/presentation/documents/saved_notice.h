#pragma once

#include <QFrame>

#include <functional>

namespace tav {

// A bar at the bottom of a window telling where a document was saved, with an "Ouvrir"
// action; it stays until the action is used or the bar is closed.
class SavedNotice : public QFrame {
    Q_OBJECT
public:
    static SavedNotice* show(QWidget* screen, const QString& text, const std::function<void()>& open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SavedNotice(QWidget* window, const QString& text, const std::function<void()>& open);
    void place();
};

}  // namespace tav
