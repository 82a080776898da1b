#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QWidget;

namespace tav {

class BusyButton;

// Controls of which one long action runs at a time ("Sauvegarder maintenant", "Sauvegarder vers…", a
// restore): while it runs, the button pressed turns, and keeps the focus shown nowhere until it comes back
// to it, while the others wait disabled; when it ends each is as it was.
//
//   m_busy.setMembers([this] { return QList<QWidget*>{m_saveNow, m_elsewhere, m_openFolder}; });
//   m_busy.start(m_elsewhere);  ... later: m_busy.finish();
class BusyGroup : public QObject {
    Q_OBJECT
public:
    explicit BusyGroup(QObject* parent = nullptr);

    // The controls that wait while one works, asked at each start (a list's rows come and go).
    void setMembers(std::function<QList<QWidget*>()> members);
    // `pressed` (one of the members, or null when none turns) shows the work; the others are disabled.
    void start(BusyButton* pressed);
    void finish();
    bool isBusy() const { return m_busy; }
    BusyButton* pressed() const { return m_pressed; }

private:
    std::function<QList<QWidget*>()> m_members;
    QList<std::pair<QPointer<QWidget>, bool>> m_waiting;  // each member disabled, with its state before
    QPointer<BusyButton> m_pressed;
    bool m_busy = false;
};

}  // namespace tav
