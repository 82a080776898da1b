#pragma once

#include <functional>

namespace tav {

// A section screen that may hold work the user has not saved yet (a roll call, typed marks). The shell
// replaces a section's screen at each switch, which would drop that work: before it does, it asks the
// screen. A screen that can go at once answers canLeave() true; otherwise the shell calls confirmLeave()
// and switches only if the screen calls `leave` (typically after the user agreed to drop the work).
// A screen with nothing to lose simply does not implement it.
//
//   class MarksScreen : public QWidget, public LeaveGuard {
//       bool canLeave() const override { return !m_dirty; }
//       void confirmLeave(std::function<void()> leave) override {
//           ConfirmDialog::ask(this, {...}, [leave](bool yes) { if (yes) leave(); });
//       }
//   };
class LeaveGuard {
public:
    virtual ~LeaveGuard() = default;

    // True when nothing would be lost by replacing the screen now.
    virtual bool canLeave() const = 0;
    // Asks the user; runs `leave` only when the screen may go (it may run later, or never).
    virtual void confirmLeave(std::function<void()> leave) = 0;
};

}  // namespace tav
