/*
 * Draws one school class as a card whose text is painted rather than held in child labels. refresh
 * turns the class and three watched providers (the teacher list, the class's headcount and the
 * signed-in user) into cached strings, a fill ratio and an edit right. places lays these out
 * within the card. paintEvent and the tooltip handler both read that layout, so what is shown and
 * what is hovered agree. For directors, the actions menu is only painted in a resting look until
 * menu creates the real MenuButton on demand.
 */
#include "presentation/screens/classes/class_card.h"

#include "core/extensions/number_formatting.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/menu_button.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/labels/elided_label.h"

#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tav {
namespace {

// The card's room (as every titled card's): its margins, the gap under the title line and between the lines.
constexpr int kLeft = 20;
constexpr int kTop = 16;
constexpr int kRight = 20;
constexpr int kBottom = 18;
constexpr int kTitleGap = 14;
constexpr int kTitleMenuGap = 12;
constexpr int kLineGap = 8;
// Height of the fill bar, which sits flush with the bottom of the inner area.
constexpr int kBar = 6;

QFont titleFont() {
    return theme::font(theme::TextStyle::Heading);
}

QFont lineFont() {
    return theme::font(theme::TextStyle::Body);
}

QFont captionFont() {
    return theme::font(theme::TextStyle::Caption);
}

}  // namespace

// Everything is computed once here. Later changes arrive through setClass or the watcher.
ClassCard::ClassCard(state::Container& container, const ClassModel& schoolClass, QWidget* parent)
    : RestingMenuCard(parent), m_watch(container, this, [this] { refresh(); }), m_class(schoolClass) {
    setObjectName(QStringLiteral("classCard"));
    refresh();
}

void ClassCard::setClass(const ClassModel& schoolClass) {
    // An equal class returns early, with no re-watch or repaint.
    if (schoolClass == m_class) return;
    m_class = schoolClass;
    refresh();
}

double ClassCard::fillRatio(qint64 headcount, qint64 capacity) {
    // A capacity of 0 gives 0 instead of dividing by zero. Over capacity the ratio passes 1, so 30
    // of 25 gives 1.2.
    return capacity == 0 ? 0.0 : double(headcount) / double(capacity);
}

QColor ClassCard::fillColour(double ratio) {
    // A full or over-full class, with a ratio of 1.0 or more, gets the error colour. 24 of 25
    // gives 0.96 and stays primary.
    return ratio >= 1.0 ? theme::error : theme::primary;
}

QString ClassCard::text(Text which) const {
    switch (which) {
        case Text::Level:
            return m_level;
        case Text::Teacher:
            return m_teacher;
        case Text::Headcount:
            return m_headcount;
        case Text::Fee:
            return m_fee;
    }
    return {};
}

double ClassCard::barRatio() const {
    // The stored ratio can pass 1, so what the bar reports goes through ThinProgressBar::clamped.
    return ThinProgressBar::clamped(m_ratio);
}

QColor ClassCard::barColour() const {
    return fillColour(m_ratio);
}

void ClassCard::refresh() {
    m_level = SchoolCycleX::displayName(m_class.cycle) + QStringLiteral("  •  ") + m_class.level;

    const auto& staff = m_watch.watch(teacherListProvider);
    m_teacher.clear();
    // The teacher line stays empty when the class has no main teacher, while the list loads, or
    // when the id is not in the list.
    if (m_class.mainTeacher && staff.hasValue()) {
        for (const TeacherModel& member : staff.value()) {
            if (member.id == *m_class.mainTeacher) {
                m_teacher = QStringLiteral("Titulaire : ") + member.displayName();
                break;
            }
        }
    }

    // 0 while the count loads: the bar then fills in when it comes.
    const qint64 count = m_watch.watch(classHeadcountProvider(m_class.id)).valueOr(0);
    // With the count still at 0 and 25 places, this reads "0 / 25 élèves".
    m_headcount = QStringLiteral("%1 / %2 élèves").arg(count).arg(m_class.maxStudents);
    m_fee = NumberFormatting::toFormattedString(m_class.monthlyFee) + QStringLiteral(" FCFA/mois");
    m_ratio = fillRatio(count, m_class.maxStudents);

    const auto& user = m_watch.watch(currentUserProvider);
    // Only a signed-in director can edit. Losing that right deletes a menu button already made.
    m_canEdit = user && user->role == UserRole::directeur;
    if (!m_canEdit && m_menu) {
        delete m_menu;
        m_menu = nullptr;
    } else if (m_canEdit && !m_menu && !m_menuLook) {
        // The resting look is created once, and only while no real button exists. It is made for
        // the parent when there is one.
        m_menuLook = MenuButton::restingLook(parentWidget() ? parentWidget() : this);
    }
    // Until the button is made, the card takes its place in the Tab chain.
    setFocusPolicy(m_canEdit && !m_menu ? Qt::TabFocus : Qt::NoFocus);
    update();
}

MenuButton* ClassCard::menu() {
    // Returns null for a user who cannot edit. Repeated calls return the same button.
    if (m_menu || !m_canEdit) return m_menu;
    m_menu = new MenuButton(this);
    m_menu->setObjectName(QStringLiteral("classActions"));
    connect(m_menu->addEntry(QStringLiteral("Modifier"), QStringLiteral("editClass")), &QAction::triggered, this,
            [this] { emit editRequested(m_class); });
    connect(m_menu->addEntry(QStringLiteral("Supprimer"), QStringLiteral("deleteClass")), &QAction::triggered, this,
            [this] { emit deleteRequested(m_class); });
    // Placed by places, which now measures the real button instead of the resting look.
    m_menu->setGeometry(places().menu);
    m_menu->takeTabPlaceOf(this);
    // Shown with the card, or now if the card already shows.
    if (isVisible()) m_menu->show();
    update();
    return m_menu;
}

ClassCard::Places ClassCard::places() const {
    Places at;
    const QRect inner = rect().adjusted(kLeft, kTop, -kRight, -kBottom);
    const int right = inner.left() + inner.width();  // one past the last column
    int y = inner.top();

    // The title line: the name, and the menu at its right end.
    const int titleHeight = m_class.name.isEmpty() ? 0 : QFontMetrics(titleFont()).height();
    QSize menu;
    if (m_menu)
        menu = m_menu->sizeHint();
    else if (m_canEdit && m_menuLook)
        menu = m_menuLook->sizeHint();
    // With a title 22 high and a menu 28 high, the header is 28 and the title is centred 3 below
    // the top.
    const int header = qMax(titleHeight, menu.isValid() ? menu.height() : 0);
    const int titleRight = menu.isValid() ? right - menu.width() - kTitleMenuGap : right;
    if (titleHeight > 0)
        at.title = QRect(inner.left(), y + (header - titleHeight) / 2, qMax(0, titleRight - inner.left()), titleHeight);
    if (menu.isValid()) {
        const int height = qMin(header, menu.height());
        at.menu = QRect(right - menu.width(), y + (header - height) / 2, menu.width(), height);
    }
    if (header > 0) y += header + kTitleGap;

    // The level and the teacher from the top, the headcount and fee over the bar from the bottom.
    at.level = QRect(inner.left(), y, inner.width(), labelTextSize(lineFont(), m_level).height());
    // The teacher line starts kLineGap below the level's measured bottom.
    y = at.level.bottom() + 1 + kLineGap;
    if (!m_teacher.isEmpty()) at.teacher = QRect(inner.left(), y, inner.width(), QFontMetrics(lineFont()).height());

    // The foot is laid out upward from the bar: first the bar, then a gap, then one row as tall as
    // the taller of the headcount (left) and the fee (right-aligned).
    const int bottom = inner.top() + inner.height();
    at.bar = QRect(inner.left(), bottom - kBar, inner.width(), kBar);
    const QSize headcount = labelTextSize(captionFont(), m_headcount);
    const QSize fee = labelTextSize(captionFont(), m_fee);
    const int foot = qMax(headcount.height(), fee.height());
    const int footTop = at.bar.top() - kLineGap - foot;
    at.headcount = QRect(inner.left(), footTop, headcount.width(), foot);
    at.fee = QRect(right - fee.width(), footTop, fee.width(), foot);
    return at;
}

MenuButton* ClassCard::neededMenu() {
    return menu();
}

QRect ClassCard::restingMenuPlace() const {
    return places().menu;
}

bool ClassCard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A name or teacher cut with "…" shows whole.
        const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
        // The layout is recomputed at hover time, so the tip matches what was last painted for the
        // current size.
        const Places at = places();
        if (at.title.contains(pos)) return showElidedTextTip(this, event, at.title, titleFont(), m_class.name);
        // Outside the title, only the teacher line is considered. The level and foot lines never
        // get a tip.
        return showElidedTextTip(this, event, at.teacher, lineFont(), m_teacher);
    }
    return QWidget::event(event);
}

void ClassCard::paintEvent(QPaintEvent*) {
    theme::paintCard(this);
    const Places at = places();
    QPainter painter(this);
    // The resting menu look is painted only while no real button stands in its place.
    if (m_canEdit && !m_menu && m_menuLook) m_menuLook->paintResting(painter, at.menu);
    // The final true marks the two lines that may be cut with "…", which are the same two the
    // tooltip shows whole.
    if (!at.title.isEmpty()) paintTextLine(painter, at.title, titleFont(), theme::ink, m_class.name, true);
    paintTextLine(painter, at.level, lineFont(), theme::muted, m_level, false);
    if (!m_teacher.isEmpty()) paintTextLine(painter, at.teacher, lineFont(), theme::ink, m_teacher, true);
    paintTextLine(painter, at.headcount, captionFont(), theme::muted, m_headcount, false);
    paintTextLine(painter, at.fee, captionFont(), theme::muted, m_fee, false);
    // The colour comes from the raw ratio, so an over-full class shows in the error colour.
    ThinProgressBar::paint(painter, QRectF(at.bar), m_ratio, fillColour(m_ratio), theme::border);
}

}  // namespace tav

#include "moc_class_card.cpp"
