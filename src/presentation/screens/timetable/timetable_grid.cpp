#include "presentation/screens/timetable/timetable_grid.h"

#include "presentation/screens/timetable/timetable_week.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kHourColumn = 56;
constexpr int kRowHeight = 84;  // a card of four lines, with room around it
constexpr int kDayMinWidth = 120;

}  // namespace

TimetableGrid::TimetableGrid(QWidget* parent) : QWidget(parent), m_layout(new QGridLayout(this)) {
    setObjectName(QStringLiteral("timetableGrid"));
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    m_layout->setColumnMinimumWidth(0, kHourColumn);

    for (int day = 1; day <= timetable::kDays; ++day) {
        auto* heading = new QLabel(timetable::dayName(day), this);
        heading->setObjectName(QStringLiteral("timetableDay"));
        heading->setAlignment(Qt::AlignCenter);
        heading->setContentsMargins(4, 10, 4, 10);
        theme::setTextStyle(heading, theme::TextStyle::ColumnHeader);
        heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        heading->setMinimumWidth(kDayMinWidth);
        m_layout->addWidget(heading, 0, day);
        m_layout->setColumnStretch(day, 1);
    }

    // One "+" for every empty cell: drawn once, not fifty times.
    const QIcon addIcon = theme::icon(u"plus", theme::hint, 14);
    m_cells.resize(timetable::kDays * timetable::kRows);
    for (int row = 0; row < timetable::kRows; ++row) {
        auto* hour = new QLabel(TimetableSlot::formatMinutes(timetable::rowStart(row)), this);
        hour->setObjectName(QStringLiteral("timetableHour"));
        hour->setAlignment(Qt::AlignRight | Qt::AlignTop);
        hour->setContentsMargins(4, 8, 8, 4);
        hour->setFixedWidth(kHourColumn);
        theme::setTextStyle(hour, theme::TextStyle::Caption);
        m_layout->addWidget(hour, row + 1, 0);
        m_layout->setRowMinimumHeight(row + 1, kRowHeight);

        for (int day = 1; day <= timetable::kDays; ++day) {
            Cell& c = cell(day, row);
            c.widget = new QWidget(this);
            c.widget->setObjectName(QStringLiteral("timetableCell_%1_%2").arg(day).arg(row + 8));
            c.widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            c.widget->setMinimumWidth(kDayMinWidth);
            c.layout = new QVBoxLayout(c.widget);
            c.layout->setContentsMargins(4, 4, 4, 4);
            c.layout->setSpacing(4);
            c.add = new QToolButton(c.widget);
            c.add->setObjectName(QStringLiteral("timetableCellAdd"));
            c.add->setIcon(addIcon);
            c.add->setAutoRaise(true);
            c.add->setCursor(Qt::PointingHandCursor);
            c.add->setToolTip(
                QStringLiteral("Ajouter un cours le %1 à %2")
                    .arg(timetable::dayName(day).toLower(), TimetableSlot::formatMinutes(timetable::rowStart(row))));
            c.add->hide();
            const qint64 start = timetable::rowStart(row);
            connect(c.add, &QToolButton::clicked, this, [this, day, start] { emit addClicked(day, start); });
            // Cards go above the "+"; the stretch under them keeps them at the top of the cell.
            c.layout->addWidget(c.add, 1, Qt::AlignCenter);
            c.layout->addStretch(0);
            m_layout->addWidget(c.widget, row + 1, day);
        }
    }
}

void TimetableGrid::setLessons(const std::vector<TimetableSlot>& lessons, const Describe& describe, bool addable) {
    QList<QList<LessonCard::Look>> looks(m_cells.size());
    m_slots.clear();
    for (const TimetableSlot& slot : lessons) {
        const auto row = timetable::rowOf(slot);
        if (!row) continue;
        m_slots.insert(slot.id, slot);
        looks[(slot.weekday - 1) * timetable::kRows + *row].append(describe(slot));
    }
    for (int i = 0; i < m_cells.size(); ++i) fill(m_cells[i], looks[i], addable);
}

void TimetableGrid::fill(Cell& c, const QList<LessonCard::Look>& looks, bool addable) {
    c.add->setVisible(looks.isEmpty() && addable);
    if (looks == c.looks) return;
    qDeleteAll(c.cards);
    c.cards.clear();
    c.looks = looks;
    for (const LessonCard::Look& look : looks) {
        auto* card = new LessonCard(look, c.widget);
        if (look.editable) {
            connect(card, &LessonCard::clicked, this, [this, id = look.slotId] {
                const auto it = m_slots.constFind(id);
                if (it != m_slots.constEnd()) emit lessonClicked(*it);
            });
        }
        c.layout->insertWidget(c.layout->count() - 2, card);
        c.cards.append(card);
    }
}

QList<LessonCard*> TimetableGrid::cardsAt(int weekday, int row) const {
    if (weekday < 1 || weekday > timetable::kDays || row < 0 || row >= timetable::kRows) return {};
    return cell(weekday, row).cards;
}

QWidget* TimetableGrid::cellAt(int weekday, int row) const {
    if (weekday < 1 || weekday > timetable::kDays || row < 0 || row >= timetable::kRows) return nullptr;
    return cell(weekday, row).widget;
}

void TimetableGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setPen(QPen(theme::border, 1));
    p.setBrush(theme::surface);
    p.drawPath(card);
    p.setClipPath(card);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The heading strip, then a rule under each row and before each day.
    const QRect heading = m_layout->cellRect(0, 1);
    p.fillRect(QRect(0, 0, width(), heading.bottom() + 1), theme::pageBackground);
    p.setPen(theme::border);
    for (int row = 0; row <= timetable::kRows; ++row) {
        const int y = m_layout->cellRect(row, 1).bottom();
        p.drawLine(1, y, width() - 2, y);
    }
    for (int day = 1; day <= timetable::kDays; ++day) {
        const int x = m_layout->cellRect(0, day).left();
        p.drawLine(x, 1, x, height() - 2);
    }
}

}  // namespace tav

#include "moc_timetable_grid.cpp"
