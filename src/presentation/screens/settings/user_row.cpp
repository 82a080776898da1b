/*
 * Builds one account line from a copy of a UserModel: an initials badge, a name column with the
 * "Vous" pill and the user name beneath, fixed-width role and phone columns, then the edit and
 * deactivate tool buttons. The row changes nothing itself. Its two buttons only re-emit the stored
 * account through editRequested and deactivateRequested, and the owner of the row decides what
 * follows. The isOwn flag both shows the pill and disables deactivation.
 */
#include "presentation/screens/settings/user_row.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/labels/initials_badge.h"
#include "presentation/widgets/labels/pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {
namespace {

// Shared look of both row actions: a flat 20-pixel icon button that only raises under the mouse,
// with a hand cursor. Each caller adds its own tooltip and connection.
QToolButton* iconButton(const QIcon& icon, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// The row keeps its own copy of the account, so its signals carry the account exactly as this row
// shows it, whatever becomes of the caller's vector. The objectName tells rows apart only as far
// as user names differ.
UserRow::UserRow(const UserModel& user, bool isOwn, QWidget* parent) : QWidget(parent), m_user(user) {
    setObjectName(QStringLiteral("userRow_") + user.username);

    auto* badge = new InitialsBadge(user.initials(), InitialsBadge::Tone::Grey, 36);
    auto* name = new ElidedLabel;
    name->setObjectName(QStringLiteral("userRowName"));
    name->setText(user.fullName());
    name->setFont(theme::font(theme::TextStyle::RowTitle));
    name->setColour(theme::ink);
    // As wide as the name, so that "Vous" follows it; narrower (with "…") when the row is short of room.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    nameLine->addWidget(name);
    // Every row holds the pill, shown on the own row only, so that all rows have one height.
    auto* you = new Pill(QStringLiteral("Vous"), Pill::Tone::Blue);
    you->setObjectName(QStringLiteral("userRowYou"));
    QSizePolicy keepRoom = you->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    you->setSizePolicy(keepRoom);
    if (!isOwn) you->hide();
    nameLine->addWidget(you, 0, Qt::AlignVCenter);
    nameLine->addStretch(1);
    auto* username = new ElidedLabel;
    username->setObjectName(QStringLiteral("userRowUsername"));
    username->setText(user.username);
    username->setFont(theme::font(theme::TextStyle::Detail));
    username->setColour(theme::muted);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addLayout(nameLine);
    names->addWidget(username);

    auto* role = new QLabel(UserRoleX::displayName(user.role));
    role->setObjectName(QStringLiteral("userRowRole"));
    // A fixed width keeps the role column lined up from row to row, however long each role's
    // display name is.
    role->setFixedWidth(110);
    theme::setTextStyle(role, theme::TextStyle::Body);
    auto* phone = new ElidedLabel;
    phone->setObjectName(QStringLiteral("userRowPhone"));
    phone->setText(user.phone ? *user.phone : QStringLiteral("—"));
    phone->setFont(theme::font(theme::TextStyle::Body));
    phone->setColour(theme::muted);
    phone->setFixedWidth(160);                                     // "+221 77 555 44 33" whole
    phone->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // an ignored width would let the buttons cover it

    m_edit = iconButton(theme::icon(u"edit", theme::muted, 20), QStringLiteral("editUser"));
    m_edit->setToolTip(QStringLiteral("Modifier"));
    m_deactivate = iconButton(theme::icon(u"person-off", theme::error, 20), QStringLiteral("deactivateUser"));
    // On the own row the button is disabled rather than hidden, so it keeps its place in the
    // column and its tooltip carries the reason.
    m_deactivate->setEnabled(!isOwn);
    m_deactivate->setToolTip(isOwn ? QStringLiteral("Impossible de désactiver son propre compte")
                                   : QStringLiteral("Désactiver"));
    // Both lambdas read m_user at click time and hand that copy out, so receivers get the account
    // as this row holds it.
    connect(m_edit, &QToolButton::clicked, this, [this] { emit editRequested(m_user); });
    connect(m_deactivate, &QToolButton::clicked, this, [this] { emit deactivateRequested(m_user); });

    // Added left to right. Only the names column has a stretch of 1, so it takes all spare width
    // while role, phone and buttons keep their sizes.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(14);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addLayout(names, 1);
    row->addWidget(role, 0, Qt::AlignVCenter);
    row->addWidget(phone, 0, Qt::AlignVCenter);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    row->addWidget(m_deactivate, 0, Qt::AlignVCenter);
}

}  // namespace tav

#include "moc_user_row.cpp"
