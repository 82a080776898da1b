/*
 * Lists the accounts from userListProvider as UserRow lines separated by hairlines, and rebuilds
 * them only when what the rows would show actually differs. Adding and editing go through
 * UserFormDialog, and a true answer runs refresh::accounts. Deactivation first asks DirectorGuard,
 * then a ConfirmDialog, then the user repository, and any exception along the way becomes an error
 * message bar. The watcher's callback is refresh, and m_shown, m_ownId and m_built remember what
 * was last drawn so that repeated notifications can be skipped.
 */
#include "presentation/screens/settings/users_tab.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/screens/settings/director_guard.h"
#include "presentation/screens/settings/hairline.h"
#include "presentation/screens/settings/user_form_dialog.h"
#include "presentation/screens/settings/user_row.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/layout/titled_card.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

// Compares, position by position, only the fields a row displays: id, full name, user name, role
// and phone. A change in any other field leaves the rows in place, while the same accounts in
// another order count as a difference.
bool sameRows(const std::vector<UserModel>& a, const std::vector<UserModel>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const UserModel& x = a[i];
        const UserModel& y = b[i];
        if (x.id != y.id || x.fullName() != y.fullName() || x.username != y.username || x.role != y.role ||
            x.phone != y.phone)
            return false;
    }
    return true;
}

}  // namespace

// The watcher is built with refresh as its callback. The refresh call at the end of the body draws
// the first rows once m_card and m_list exist.
UsersTab::UsersTab(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("usersTab"));
    m_card = new TitledCard(QStringLiteral("Utilisateurs"), this);
    m_card->setObjectName(QStringLiteral("usersCard"));
    m_add = new QPushButton(QStringLiteral("Ajouter"));
    m_add->setObjectName(QStringLiteral("addUserButton"));
    m_add->setIcon(theme::icon(u"person-add", Qt::white));
    theme::setVariant(m_add, theme::ButtonVariant::Primary);
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    m_card->setTrailing(m_add);

    auto* list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_card->content()->addWidget(list);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    layout->addStretch(1);
    refresh();
}

QList<UserRow*> UsersTab::rows() const {
    return m_card->findChildren<UserRow*>();
}

// Both providers are read through m_watch, which ties this method to changes in either one. The
// signed-in id picks the own row, and an empty id marks none.
void UsersTab::refresh() {
    const auto& users = m_watch.watch(userListProvider);
    const std::optional<UserModel>& me = m_watch.watch(currentUserProvider);
    const QString ownId = me ? me->id : QString();
    // Loading or unreadable: no line (after an explicit invalidation the previous list stays on show).
    const std::vector<UserModel> shown =
        users.display() == state::Phase::Data ? users.value() : std::vector<UserModel>{};
    // Skips the rebuild when the shown accounts and the own id are unchanged. For example, the
    // same five accounts sent again leave the existing rows and buttons alone. m_built forces the
    // first pass, even for an empty list.
    if (m_built && ownId == m_ownId && sameRows(shown, m_shown)) return;
    m_built = true;
    m_ownId = ownId;
    m_shown = shown;

    // Empties the layout, hairlines included. Widgets are hidden at once but destroyed with
    // deleteLater, so a row whose signal is still being handled is not deleted under it.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        // A hairline goes between rows and never before the first one, so n accounts give n-1
        // hairlines.
        if (i > 0) m_list->addWidget(settings::hairline());
        auto* row = new UserRow(shown[i], shown[i].id == ownId);
        connect(row, &UserRow::editRequested, this, [this](const UserModel& user) { openForm(user); });
        connect(row, &UserRow::deactivateRequested, this, &UsersTab::confirmDeactivation);
        m_list->addWidget(row);
    }
}

// No account opens the dialog in creating mode, and an account opens it in editing mode. Only a
// bool true (saved) refreshes the accounts. "cancelled" and "dismissed" do not read as a bool, so
// value_or(false) leaves the list untouched.
void UsersTab::openForm(const std::optional<UserModel>& account) {
    auto* dialog = new UserFormDialog(m_container, account, this);
    dialog->openFor(this, [this](const DialogResult& result) {
        if (result.valueAs<bool>().value_or(false)) refresh::accounts(m_container);
    });
}

void UsersTab::confirmDeactivation(const UserModel& user) {
    // Refused before asking: a question whose yes would be refused helps nobody.
    try {
        // The guard checks against every account the repository's getAll returns, not just the
        // rows on show. A refusal text appears in a message bar, and the question is never asked.
        if (const auto refusal =
                DirectorGuard::deactivation(m_container.read(userRepositoryProvider).getAll(), user.id)) {
            MessageBars::show(this, *refusal);
            return;
        }
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    // The lambda captures user by value, because the row that sent the reference may be rebuilt
    // away before the answer comes.
    ConfirmDialog::ask(this,
                       {.title = QStringLiteral("Désactiver ") + user.fullName(),
                        .text = QStringLiteral("Le compte ne pourra plus se connecter. Les paiements qu'il a "
                                               "encaissés gardent sa trace."),
                        .confirmLabel = QStringLiteral("Désactiver"),
                        .destructive = true},
                       [this, user](bool yes) {
                           if (yes) deactivate(user);
                       });
}

// On failure the error is shown and the list is left as it is. Only success runs
// refresh::accounts, which brings the account providers up to date.
void UsersTab::deactivate(const UserModel& user) {
    try {
        m_container.read(userRepositoryProvider).deactivate(user.id);
    } catch (...) {
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    refresh::accounts(m_container);
}

}  // namespace tav

#include "moc_users_tab.cpp"
