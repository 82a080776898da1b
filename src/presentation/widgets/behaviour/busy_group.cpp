#include "presentation/widgets/behaviour/busy_group.h"

#include "presentation/widgets/buttons/busy_button.h"

namespace tav {

BusyGroup::BusyGroup(QObject* parent) : QObject(parent) {}

void BusyGroup::setMembers(std::function<QList<QWidget*>()> members) {
    m_members = std::move(members);
}

void BusyGroup::start(BusyButton* pressed) {
    if (m_busy) return;
    m_busy = true;
    // The one pressed first: busy, it keeps the focus it has, which the others would only pass along.
    m_pressed = pressed;
    if (pressed) pressed->setBusy(true);
    const QList<QWidget*> members = m_members ? m_members() : QList<QWidget*>{};
    for (QWidget* member : members) {
        if (!member || member == pressed) continue;
        m_waiting.append({member, member->isEnabled()});
        member->setEnabled(false);
    }
}

void BusyGroup::finish() {
    if (!m_busy) return;
    m_busy = false;
    for (const auto& [member, enabled] : std::as_const(m_waiting))
        if (member) member->setEnabled(enabled);
    m_waiting.clear();
    // Last: the focus it kept comes back once the others are usable again.
    if (m_pressed) m_pressed->setBusy(false);
    m_pressed = nullptr;
}

}  // namespace tav

#include "moc_busy_group.cpp"
