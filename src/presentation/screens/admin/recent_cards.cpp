/*
 * Builds the dashboard's cards of recent records. RecentCard wraps a TitledCard holding one
 * painted RowList and an empty note, and each setRows decides which of the two is visible. The
 * three subclasses each watch their providers through a state::Watcher whose callback reruns
 * refresh. refresh reads those providers, builds at most six Rows and hands them to setRows.
 * RowList measures once per setRows (the row height and each trailing text's size). boxesOf then
 * derives every row's rectangles from those measurements and the current width, so painting and
 * tooltips use the same geometry.
 */
#include "presentation/screens/admin/recent_cards.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/shown_value.h"
#include "presentation/providers/summary_providers.h"
#include "presentation/screens/admin/day_text.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/layout/titled_card.h"
#include "presentation/widgets/messages/empty_state.h"

#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace tav {
namespace {

// Badge diameter; also the smallest height a row can have.
constexpr int kBadge = 36;
// The most rows a card builds, whatever the providers return.
constexpr int kLimit = 6;
// Joins the parts of a grey line, such as a matricule and a class name.
const QString kSeparator = QStringLiteral("  ·  ");

// Today's date from the clock provider's current time, the day that dayText counts calendar days
// back from.
QDate today(state::Watcher& watch) {
    return watch.container().read(clockProvider)().date();
}

}  // namespace

// The rows in one widget, each drawn as a row of widgets would lay it out: the badge and the text at the
// right end centred in the row's height, the name and the grey line stacked between them, 12 pixels apart,
// rows 10 pixels apart. Nothing in it takes focus: a row is only read.
class RecentCard::RowList : public QWidget {
public:
    // The fonts and their line heights stay fixed for the widget's life, and every layout step
    // below is based on these heights.
    RowList()
        : m_titleFont(theme::font(theme::TextStyle::RowTitle)),
          m_subtitleFont(theme::font(theme::TextStyle::Caption)),
          m_titleHeight(QFontMetrics(m_titleFont).height()),
          m_subtitleHeight(QFontMetrics(m_subtitleFont).height()) {
        setObjectName(QStringLiteral("recentRows"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setRows(const QList<Row>& rows) {
        m_rows = rows;
        m_trailing.clear();
        m_trailingWidest = 0;
        // The row height starts at the badge or at the two text lines, whichever is taller, then
        // grows to the tallest trailing text. For example, lines of 18 + 2 + 15 = 35 give 36 from
        // the badge.
        m_rowHeight = qMax(kBadge, m_titleHeight + kTextGap + m_subtitleHeight);
        for (const Row& row : m_rows) {
            const QFontMetrics metrics(trailingFont(row));
            // Measured with the paint's alignment. Each size is stored in m_trailing at the row's
            // index, where boxesOf reads it back.
            const QSize size = metrics.boundingRect(QRect(0, 0, 2000, 2000), kTrailingAlign, row.trailing).size();
            m_trailing.append(size);
            m_trailingWidest = qMax(m_trailingWidest, size.width());
            m_rowHeight = qMax(m_rowHeight, size.height());
        }
        // The hint depends on the row count and the trailing widths, so the layout is told before
        // the repaint.
        updateGeometry();
        update();
    }
    const QList<Row>& rows() const { return m_rows; }

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override {
        const int count = int(m_rows.size());
        // Gaps fall only between rows: three rows of 36 give 3·36 + 2·10 = 128, and no rows give
        // 0.
        const int height = count == 0 ? 0 : count * m_rowHeight + (count - 1) * kRowGap;
        // The minimum width leaves the text column zero wide. Only the badge, the two gaps and the
        // widest trailing text are guaranteed room.
        return {kBadge + 2 * kGap + m_trailingWidest, height};
    }

protected:
    bool event(QEvent* event) override {
        // Only tooltip events are handled here; every other event keeps QWidget's handling.
        if (event->type() != QEvent::ToolTip) return QWidget::event(event);
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        // Uses the same boxes as the paint, so the hovered text is the one drawn there. Its box,
        // font and full text go to showElidedTextTip, whose answer is returned.
        for (int i = 0; i < m_rows.size(); ++i) {
            const Boxes boxes = boxesOf(i);
            if (boxes.title.contains(at))
                return showElidedTextTip(this, event, boxes.title, m_titleFont, m_rows[i].title);
            if (boxes.subtitle.contains(at))
                return showElidedTextTip(this, event, boxes.subtitle, m_subtitleFont, m_rows[i].subtitle);
        }
        // Outside every title and subtitle, any open tip is hidden and the event ignored.
        // Returning true keeps QWidget from handling the tooltip itself.
        QToolTip::hideText();
        event->ignore();
        return true;
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QFontMetrics titleMetrics(m_titleFont);
        const QFontMetrics subtitleMetrics(m_subtitleFont);
        for (int i = 0; i < m_rows.size(); ++i) {
            const Boxes boxes = boxesOf(i);
            // Rows outside the exposed rectangle are skipped, so a partial repaint only draws the
            // rows it touches.
            if (!boxes.row.intersects(event->rect())) continue;
            const Row& row = m_rows[i];
            // Without an icon, the badge is the row's initials in a circle of its tone.
            if (row.badge.icon.isNull()) {
                InitialsBadge::paint(painter, boxes.badge, kBadge, row.badge.initials, row.badge.tone,
                                     InitialsBadge::Shape::Circle);
            } else {
                // The arrows of money in and out on a pale disc.
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(row.badge.background);
                painter.drawEllipse(boxes.badge);
                constexpr int kIcon = 18;
                // The icon is centred in the badge, (36 − 18) / 2 = 9 px in from each side.
                painter.drawPixmap(boxes.badge.x() + (kBadge - kIcon) / 2, boxes.badge.y() + (kBadge - kIcon) / 2,
                                   row.badge.icon.pixmap(QSize(kIcon, kIcon), devicePixelRatioF()));
                painter.restore();
            }
            painter.setFont(m_titleFont);
            painter.setPen(theme::ink);
            // Titles and subtitles are elided to their boxes at paint time, so they follow the
            // widget's width. The trailing text is never elided, since its box was sized to it.
            painter.drawText(boxes.title, Qt::AlignLeft | Qt::AlignVCenter,
                             titleMetrics.elidedText(row.title, Qt::ElideRight, boxes.title.width()));
            painter.setFont(m_subtitleFont);
            painter.setPen(theme::muted);
            painter.drawText(boxes.subtitle, Qt::AlignLeft | Qt::AlignVCenter,
                             subtitleMetrics.elidedText(row.subtitle, Qt::ElideRight, boxes.subtitle.width()));
            painter.setFont(trailingFont(row));
            // A default, invalid colour means the row set none, and the text takes the subtitle's
            // grey.
            painter.setPen(row.trailingColour.isValid() ? row.trailingColour : theme::muted);
            painter.drawText(boxes.trailing, kTrailingAlign, row.trailing);
        }
    }

private:
    // Space between the badge and the texts, and between the texts and the trailing text.
    static constexpr int kGap = 12;
    static constexpr int kTextGap = 2;
    static constexpr int kRowGap = 10;
    static constexpr Qt::Alignment kTrailingAlign = Qt::AlignLeft | Qt::AlignVCenter;

    // One row's rectangles in widget coordinates, computed anew by boxesOf for each paint or
    // hover.
    struct Boxes {
        QRect row, badge, title, subtitle, trailing;
    };

    static QFont trailingFont(const Row& row) {
        // Rows flagged trailingBold (the payment and salary amounts) get the bold figure style;
        // the enrolment day texts get the plain detail style. setRows measures with the same font
        // that paints.
        return theme::font(row.trailingBold ? theme::TextStyle::DetailFigure : theme::TextStyle::Detail);
    }

    Boxes boxesOf(int i) const {
        // Rows stack from the top at a fixed pitch: with 36 px rows, row 2 starts at 2·(36 + 10) =
        // 92.
        const int top = i * (m_rowHeight + kRowGap);
        const QSize trailing = m_trailing[i];
        Boxes boxes;
        boxes.row = QRect(0, top, width(), m_rowHeight);
        boxes.badge = QRect(0, top + (m_rowHeight - kBadge) / 2, kBadge, kBadge);
        // The trailing text is flush with the right edge and centred vertically in its row.
        boxes.trailing = QRect(width() - trailing.width(), top + (m_rowHeight - trailing.height()) / 2,
                               trailing.width(), trailing.height());
        const int left = kBadge + kGap;
        // The text column lies between the badge and the trailing text, clamped to 0 when the
        // widget is narrower than its minimum.
        const int textWidth = qMax(0, boxes.trailing.left() - kGap - left);
        // Two lines of fixed height in a taller row: the room left over goes a third above, between and below.
        const int extra = qMax(0, m_rowHeight - (m_titleHeight + kTextGap + m_subtitleHeight)) / 3;
        boxes.title = QRect(left, top + extra, textWidth, m_titleHeight);
        boxes.subtitle = QRect(left, boxes.title.bottom() + 1 + kTextGap + extra, textWidth, m_subtitleHeight);
        return boxes;
    }

    const QFont m_titleFont;
    const QFont m_subtitleFont;
    const int m_titleHeight;
    const int m_subtitleHeight;
    // Set by setRows; until then, the badge height.
    int m_rowHeight = kBadge;
    int m_trailingWidest = 0;
    QList<Row> m_rows;
    // Each row's trailing-text size, at the same index as m_rows.
    QList<QSize> m_trailing;
};

// The card holds both the row list and the empty note; after setRows only one of them is visible.
RecentCard::RecentCard(const QString& title, const QString& emptyText, QWidget* parent)
    : QWidget(parent), m_card(new TitledCard(title)), m_rows(new RowList), m_empty(EmptyState::note(emptyText)) {
    m_empty->setObjectName(QStringLiteral("recentEmpty"));
    m_empty->setContentsMargins(8, 12, 8, 12);
    m_card->content()->addWidget(m_rows);
    m_card->content()->addWidget(m_empty);
    // The stretch below keeps a short list at the top of a taller card.
    m_card->content()->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

int RecentCard::rowCount() const {
    return int(m_rows->rows().size());
}

const QList<RecentCard::Row>& RecentCard::rows() const {
    return m_rows->rows();
}

void RecentCard::setRows(const QList<Row>& rows) {
    // Rows are set before the visibility switch, so the list's size hint is already current when
    // it is shown.
    m_rows->setRows(rows);
    // Without rows the list takes no room (nor the spacing before the empty text), as an empty layout did.
    m_rows->setVisible(!rows.isEmpty());
    m_empty->setVisible(rows.isEmpty());
}

RecentEnrolmentsCard::RecentEnrolmentsCard(state::Container& container, QWidget* parent)
    : RecentCard(QStringLiteral("Dernières inscriptions"), QStringLiteral("Aucun élève inscrit"), parent),
      m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("recentEnrolments"));
    // Fills the rows once at construction; after that the watcher's callback reruns refresh.
    refresh();
}

void RecentEnrolmentsCard::refresh() {
    // The empty list given here is used when the provider has nothing to show, and setRows then
    // shows the empty note.
    const auto pupils = shownOr(m_watch.watch(recentStudentsProvider), std::vector<StudentModel>{});
    const auto classNames = shownOr(m_watch.watch(recentClassNamesProvider), QHash<QString, QString>{});
    const QDate day = today(m_watch);
    QList<Row> rows;
    for (const StudentModel& pupil : pupils) {
        // The loop stops once six rows are built.
        if (rows.size() == kLimit) break;
        // A pupil without a class id, or whose id is not in the map, reads "sans classe".
        const QString className = pupil.classId ? classNames.value(*pupil.classId, QStringLiteral("sans classe"))
                                                : QStringLiteral("sans classe");
        // The tone comes from whether the pupil is a girl. The trailing text is the enrolment day
        // counted back from today.
        rows.append({.badge = {.initials = pupil.initials(), .tone = InitialsBadge::toneFor(pupil.gender == Gender::f)},
                     .title = pupil.fullName(),
                     .subtitle = pupil.matricule + kSeparator + className,
                     .trailing = dayText(pupil.enrollmentDate, day)});
    }
    setRows(rows);
}

RecentPaymentsCard::RecentPaymentsCard(state::Container& container, QWidget* parent)
    : RecentCard(QStringLiteral("Derniers encaissements"), QStringLiteral("Aucun paiement enregistré"), parent),
      m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("recentPayments"));
    refresh();
}

void RecentPaymentsCard::refresh() {
    const auto payments = shownOr(m_watch.watch(recentPaymentsProvider), std::vector<PaymentModel>{});
    // Only the payers, looked up among the year's pupils: the dashboard never reads the whole year.
    const auto payers = shownOr(m_watch.watch(recentPayersProvider), QHash<QString, StudentModel>{});
    // One arrow icon is built per refresh and shared by every row.
    const QIcon arrow = theme::icon(u"arrow-in", theme::primary);
    QList<Row> rows;
    for (const PaymentModel& payment : payments) {
        if (rows.size() == kLimit) break;
        // A payment whose pupil is not among the payers still gets a row: its title is a dash, and
        // its grey line starts with the separator.
        const auto found = payers.constFind(payment.studentId);
        const StudentModel* pupil = found == payers.cend() ? nullptr : &*found;
        rows.append({.badge = {.icon = arrow, .background = theme::primarySoft},
                     .title = pupil ? pupil->fullName() : QStringLiteral("—"),
                     .subtitle = (pupil ? pupil->matricule : QString()) + kSeparator + payment.label(),
                     .trailing = Formatters::montant(payment.amount) + QStringLiteral(" F"),
                     .trailingColour = theme::primary,
                     .trailingBold = true});
    }
    setRows(rows);
}

RecentSalariesCard::RecentSalariesCard(state::Container& container, QWidget* parent)
    : RecentCard(QStringLiteral("Derniers salaires versés"), QStringLiteral("Aucun salaire enregistré"), parent),
      m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("recentSalaries"));
    refresh();
}

void RecentSalariesCard::refresh() {
    const auto salaries = shownOr(m_watch.watch(recentSalariesProvider), std::vector<ExpenseModel>{});
    const QDate day = today(m_watch);
    const QIcon arrow = theme::icon(u"arrow-out", theme::warning);
    QList<Row> rows;
    for (const ExpenseModel& salary : salaries) {
        if (rows.size() == kLimit) break;
        // The payee when one is set and not empty, else the expense's label.
        const QString payee = salary.payee && !salary.payee->isEmpty() ? *salary.payee : salary.label;
        // A month name only when the salary has a month and monthName gives a name for it;
        // otherwise the grey line is just the day text.
        const QString month = salary.month ? PaymentModel::monthName(*salary.month).value_or(QString()) : QString();
        const QString when = dayText(salary.paidAt, day);
        rows.append({.badge = {.icon = arrow, .background = theme::warningBackground},
                     .title = payee,
                     .subtitle = month.isEmpty() ? when : month + kSeparator + when,
                     .trailing = Formatters::montant(salary.amount) + QStringLiteral(" F"),
                     .trailingColour = theme::warning,
                     .trailingBold = true});
    }
    setRows(rows);
}

}  // namespace tav

#include "moc_recent_cards.cpp"
