#pragma once

#include "platform/state/state.h"

#include <QWidget>

class QLabel;

namespace tav {

// Stands where the application shell goes until it is built: who is signed in, and a way to sign out.
class SignedInPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit SignedInPlaceholder(state::Container& container, QWidget* parent = nullptr);

private:
    void refresh();

    state::Container& m_container;
    state::Watcher m_watch;
    QLabel* m_school = nullptr;
    QLabel* m_user = nullptr;
};

}  // namespace tav
