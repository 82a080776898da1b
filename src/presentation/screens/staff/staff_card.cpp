/*
 * Paints a staff member's card itself and lays it out afresh on each call to places(), which
 * paintEvent, event and showsWhole all use, so painting, tooltips and width checks agree on the
 * same rectangles. setMember copies the member, builds the post line and recomputes the foot. The
 * watcher also runs refreshFoot whenever the watched workload changes, and it repaints only when
 * the foot's texts differ. The menu button is painted from a shared resting look until menu()
 * makes the real MenuButton. menuSize then switches from the look's size to the button's, so the
 * layout holds across that change.
 */
#include "presentation/screens/staff/staff_card.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/menu_button.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/labels/initials_badge.h"
#include "presentation/widgets/labels/pill.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tav {
namespace {

// The card's room: its margins, the gap between its lines, the badge, the icons and the foot's padding.
constexpr int kLeft = 16;
constexpr int kTop = 14;
constexpr int kRight = 12;
constexpr int kBottom = 14;
constexpr int kLineGap = 10;
// kBadge is both the side of the square initials badge and the least height of the top row in
// places().
constexpr int kBadge = 44;
constexpr int kBadgeGap = 12;
constexpr int kNameGap = 2;
constexpr int kIcon = 16;
constexpr int kIconGap = 8;
constexpr int kFootPadX = 12;
constexpr int kFootPadY = 8;
constexpr int kFootGap = 6;

// A function-local static, so places() measures and paintEvent paints the very same string.
const QString& accountText() {
    static const QString text = QStringLiteral("Compte actif");
    return text;
}

// Adds an "s" from two up, so 0 and 1 stay singular: plural(1, "classe") gives "1 classe",
// plural(3, "classe") gives "3 classes".
QString plural(qint64 count, const QString& word) {
    return QStringLiteral("%1 %2%3").arg(count).arg(word, count >= 2 ? QStringLiteral("s") : QString());
}

// Keyed by the icon's name. A name not yet drawn is rendered in the muted colour at kIcon pixels
// and stored; later calls return the stored pixmap.
const QPixmap& iconPixmap(QStringView icon) {
    // Every card shows the same grey phone and school: drawn once, not twice per card.
    static QHash<QString, QPixmap> drawn;
    const QString name = icon.toString();
    auto pixmap = drawn.constFind(name);
    if (pixmap == drawn.cend())
        pixmap = drawn.insert(name, theme::icon(icon, theme::muted, kIcon).pixmap(kIcon, kIcon));
    return *pixmap;
}

// A new QFont from the theme on each call. places() and paintEvent both use these, so measuring
// and drawing agree.
QFont nameFont() {
    return theme::font(theme::TextStyle::Heading);
}

QFont bodyFont() {
    return theme::font(theme::TextStyle::Body);
}

}  // namespace

// The watcher's callback is refreshFoot. setMember then fills every field, so the card is complete
// before it is first shown.
StaffCard::StaffCard(state::Container& container, const TeacherModel& member, bool canEdit, QWidget* parent)
    : RestingMenuCard(parent), m_watch(container, this, [this] { refreshFoot(); }) {
    setObjectName(QStringLiteral("staffCard"));
    setMember(member, canEdit);
}

void StaffCard::setMember(const TeacherModel& member, bool canEdit) {
    m_member = member;
    // Built once per member here rather than on each paint: the role's display name and the
    // contract's, joined by " · ".
    m_post = StaffRoleX::displayName(member.role) + QStringLiteral(" · ") + ContractTypeX::displayName(member.contract);
    m_canEdit = canEdit;
    // With a real button, only its visibility and place follow the new right. Otherwise, with the
    // right and no look yet, the card borrows the parent's resting look to paint the button at
    // rest.
    if (m_menu) {
        m_menu->setVisible(canEdit);
        m_menu->setGeometry(places().menu);
    } else if (canEdit && !m_menuLook) {
        m_menuLook = MenuButton::restingLook(parentWidget() ? parentWidget() : this);
    }
    // Until the button is made, the card takes its place in the Tab chain.
    setFocusPolicy(canEdit && !m_menu ? Qt::TabFocus : Qt::NoFocus);
    // refreshFoot may start watching this member's workload. update() repaints the new name and
    // post even when the foot is unchanged.
    refreshFoot();
    update();
}

// Made once; later calls return the same button. The actions emit m_member as it is when they
// fire, so a later setMember is what they send.
MenuButton* StaffCard::menu() {
    if (m_menu) return m_menu;
    m_menu = new MenuButton(this);
    connect(m_menu->addEntry(QStringLiteral("Modifier"), QStringLiteral("editStaffAction")), &QAction::triggered, this,
            [this] { emit editRequested(m_member); });
    connect(m_menu->addEntry(QStringLiteral("Retirer"), QStringLiteral("withdrawStaffAction")), &QAction::triggered,
            this, [this] { emit withdrawRequested(m_member); });
    // Placed where the resting look was painted, so the switch from look to button does not move
    // it.
    m_menu->setGeometry(places().menu);
    m_menu->takeTabPlaceOf(this);
    // Shown with the card, or now if the card already shows.
    if (!m_canEdit)
        m_menu->hide();
    else if (isVisible())
        m_menu->show();
    update();
    return m_menu;
}

// Without the edit right, or with neither a button nor a look, this returns an invalid QSize.
// places() reads that as no menu column, so the names take the full width.
QSize StaffCard::menuSize() const {
    if (!m_canEdit) return {};
    if (m_menu) return m_menu->sizeHint();
    return m_menuLook ? m_menuLook->sizeHint() : QSize();
}

// A speciality of spaces only counts as none, so its line and icon are left out of the layout and
// the painting.
bool StaffCard::showsSpeciality() const {
    return m_member.speciality && !m_member.speciality->trimmed().isEmpty();
}

// Foot and FootRight are the strings set by refreshFoot. FootRight is empty except for a teacher
// with a load.
QString StaffCard::text(Text which) const {
    switch (which) {
        case Text::Name:
            return m_member.fullName();
        case Text::Post:
            return m_post;
        case Text::Phone:
            return m_member.phone;
        case Text::Speciality:
            return showsSpeciality() ? *m_member.speciality : QString();
        case Text::Foot:
            return m_foot;
        case Text::FootRight:
            return m_footRight;
    }
    return {};
}

// Compares the text's full advance with the width of its rectangle from places(). A line that is
// not shown has an empty rectangle of width 0, so only an empty text counts as whole there.
bool StaffCard::showsWhole(Text which) const {
    const Places at = places();
    const auto fits = [](const QRect& area, const QFont& font, const QString& text) {
        return QFontMetrics(font).horizontalAdvance(text) <= area.width();
    };
    switch (which) {
        case Text::Name:
            return fits(at.name, nameFont(), text(which));
        case Text::Post:
            return fits(at.post, font(), text(which));
        case Text::Phone:
            return fits(at.phone, bodyFont(), text(which));
        case Text::Speciality:
            return fits(at.speciality, font(), text(which));
        case Text::Foot:
            return fits(at.footText, bodyFont(), text(which));
        case Text::FootRight:
            return fits(at.footRight, bodyFont(), text(which));
    }
    return false;
}

// Keeps the old texts so that update() runs only on a real change, since the watcher calls this on
// every workload update.
void StaffCard::refreshFoot() {
    const QString foot = m_foot;
    const QString right = m_footRight;
    m_footRight.clear();
    if (m_member.role != StaffRole::enseignant) {
        // Only a teacher's load is followed; anyone else shows the pay.
        m_foot = m_member.contract == ContractType::vacataire
                     ? QStringLiteral("Vacataire")
                     : Formatters::montant(m_member.salary) + QStringLiteral(" FCFA/mois");
    } else {
        // Watching here ties this member's workload provider to m_watch, so a later change of that
        // workload calls refreshFoot again.
        const auto& load = m_watch.watch(teacherWorkloadProvider(m_member.id));
        const TeacherWorkload* value = load.valueOrNull();
        // No value yet and a load of zero classes and zero subjects both read as none. One class
        // with no subject still shows the counts: "1 classe  ·  0 matière".
        if (!value || (value->classCount <= 0 && value->subjectCount <= 0)) {
            m_foot = QStringLiteral("Aucune classe affectée");
        } else {
            m_foot = plural(value->classCount, QStringLiteral("classe")) + QStringLiteral("  ·  ") +
                     plural(value->subjectCount, QStringLiteral("matière"));
            // The pupil count shows only with a load, at the right of the foot.
            m_footRight = QStringLiteral("%1 élèves").arg(value->studentCount);
        }
    }
    if (m_foot != foot || m_footRight != right) update();
}

// Recomputed on every call from the present size, fonts, texts and menu size. Nothing is cached,
// so a resize or a new member needs no bookkeeping.
StaffCard::Places StaffCard::places() const {
    Places at;
    const QRect inner = rect().adjusted(kLeft, kTop, -kRight, -kBottom);
    const int right = inner.left() + inner.width();  // one past the last column

    // The badge, the name over the post, and the menu at the top right.
    const QFontMetrics postMetrics(font());
    const int nameHeight = QFontMetrics(nameFont()).height();
    const int postHeight = postMetrics.height();
    // Example: a name 20 high and a post 16 high make names 38. The row is then 44, set by the
    // badge, unless the menu is taller.
    const int names = nameHeight + kNameGap + postHeight;
    const QSize menu = menuSize();
    const int row = qMax(qMax(kBadge, names), menu.height());
    int y = inner.top();
    // Centred vertically in the row: (row - 44) / 2, which is 0 when the badge sets the row.
    at.badge = QRect(inner.left(), y + (row - kBadge) / 2, kBadge, kBadge);
    const int namesLeft = inner.left() + kBadge + kBadgeGap;
    // The names stop kBadgeGap short of the menu when there is one.
    const int namesRight = menu.isValid() ? right - menu.width() - kBadgeGap : right;
    if (menu.isValid()) at.menu = QRect(right - menu.width(), y, menu.width(), qMin(row, menu.height()));
    // What the row leaves over the two lines goes evenly above, between and below them.
    const int spare = qMax(0, row - names) / 3;
    // With row 44 and names 38, spare is 2: the name starts 2 below the row's top and the post 2 +
    // kNameGap below the name.
    at.name = QRect(namesLeft, y + spare, qMax(0, namesRight - namesLeft), nameHeight);
    at.post = QRect(namesLeft, at.name.bottom() + 1 + kNameGap + spare, at.name.width(), postHeight);
    y += row + kLineGap;

    // The phone line, as high with the pill as without it, so that the lines of every card stay level.
    const int phoneLine = qMax(24, Pill::kHeight);
    at.phoneIcon = QRect(inner.left(), y + (phoneLine - kIcon) / 2, kIcon, kIcon);
    const int phoneLeft = at.phoneIcon.right() + 1 + kIconGap;
    int phoneRight = right;
    // With an account, the phone stops kIconGap before the pill at the right.
    if (showsAccount()) {
        const int pill = Pill::widthFor(accountText(), false);
        at.account = QRect(right - pill, y + (phoneLine - Pill::kHeight) / 2, pill, Pill::kHeight);
        phoneRight = at.account.left() - kIconGap;
    }
    at.phone = QRect(phoneLeft, y, qMax(0, phoneRight - phoneLeft), phoneLine);
    y += phoneLine + kLineGap;

    // Without a speciality, its rectangles stay empty, which showsWhole and the tooltip see as
    // zero width.
    if (showsSpeciality()) {
        const int line = qMax(kIcon, postMetrics.height());
        at.specialityIcon = QRect(inner.left(), y + (line - kIcon) / 2, kIcon, kIcon);
        const int left = at.specialityIcon.right() + 1 + kIconGap;
        at.speciality = QRect(left, y + (line - postMetrics.height()) / 2, qMax(0, right - left), postMetrics.height());
    }

    // The foot's shaded box at the bottom: the load or the pay at its left, the pupils at its right.
    const QSize footText = labelTextSize(bodyFont(), m_foot);
    const int footHeight = kFootPadY + footText.height() + kFootPadY;
    at.foot = QRect(inner.left(), inner.top() + inner.height() - footHeight, inner.width(), footHeight);
    const QRect footInner = at.foot.adjusted(kFootPadX, kFootPadY, -kFootPadX, -kFootPadY);
    int footTextRight = footInner.left() + footInner.width();
    // The pupil count takes its own width at the right. The foot text gets what is left, less
    // kFootGap, and never below zero.
    if (!m_footRight.isEmpty()) {
        const int width = labelTextSize(bodyFont(), m_footRight).width();
        at.footRight = QRect(footTextRight - width, footInner.top(), width, footInner.height());
        footTextRight = at.footRight.left() - kFootGap;
    }
    at.footText =
        QRect(footInner.left(), footInner.top(), qMax(0, footTextRight - footInner.left()), footInner.height());
    return at;
}

// Without the edit right, no button is made and nullptr is returned.
MenuButton* StaffCard::neededMenu() {
    return m_canEdit ? menu() : nullptr;
}

// The rectangle where the resting look is painted, which is also where menu() puts the real
// button.
QRect StaffCard::restingMenuPlace() const {
    return places().menu;
}

bool StaffCard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A name, post or speciality cut with "…" shows whole.
        const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
        const Places at = places();
        // Positions outside the name and the post fall to the speciality's rectangle and text.
        if (at.name.contains(pos)) return showElidedTextTip(this, event, at.name, nameFont(), text(Text::Name));
        if (at.post.contains(pos)) return showElidedTextTip(this, event, at.post, font(), m_post);
        return showElidedTextTip(this, event, at.speciality, font(), text(Text::Speciality));
    }
    return QWidget::event(event);
}

// Paints in this order: the card's background, the resting menu, the badge, the lines, then the
// foot's box with its texts drawn over it.
void StaffCard::paintEvent(QPaintEvent*) {
    theme::paintCard(this);
    const Places at = places();
    QPainter painter(this);
    // Once the real button exists, it paints itself and the look is skipped.
    if (m_canEdit && !m_menu && m_menuLook) m_menuLook->paintResting(painter, at.menu);
    // The badge's tone depends only on whether the gender is f.
    InitialsBadge::paint(painter, at.badge, kBadge, m_member.initials(),
                         InitialsBadge::toneFor(m_member.gender == Gender::f), InitialsBadge::Shape::Rounded);
    // The name and the speciality in the window's text colour, as plain labels are.
    const QColor text = palette().color(QPalette::WindowText);
    paintTextLine(painter, at.name, nameFont(), text, m_member.fullName(), true);
    paintTextLine(painter, at.post, font(), theme::muted, m_post, true);

    painter.drawPixmap(at.phoneIcon.topLeft(), iconPixmap(u"phone"));
    paintTextLine(painter, at.phone, bodyFont(), theme::ink, m_member.phone, false);
    if (showsAccount()) Pill::paint(painter, at.account, accountText(), Pill::look(Pill::Tone::Green));
    if (showsSpeciality()) {
        painter.drawPixmap(at.specialityIcon.topLeft(), iconPixmap(u"school-front"));
        paintTextLine(painter, at.speciality, font(), text, *m_member.speciality, true);
    }

    // save and restore keep antialiasing, the empty pen and the page brush from reaching the text
    // lines painted afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::pageBackground);
    painter.drawRoundedRect(at.foot, 8, 8);
    painter.restore();
    paintTextLine(painter, at.footText, bodyFont(), theme::ink, m_foot, false);
    if (!m_footRight.isEmpty()) paintTextLine(painter, at.footRight, bodyFont(), theme::muted, m_footRight, false);
}

}  // namespace tav

#include "moc_staff_card.cpp"
