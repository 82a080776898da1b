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
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/empty_state.h"
#include "presentation/widgets/titled_card.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kBadge = 36;
constexpr int kLimit = 6;
const QString kSeparator = QStringLiteral("  ·  ");

// A round badge holding a drawn icon (the arrows of money in and out).
class IconBadge : public QWidget {
public:
    IconBadge(const QIcon& icon, const QColor& background, QWidget* parent = nullptr)
        : QWidget(parent), m_icon(icon), m_background(background) {
        setFixedSize(kBadge, kBadge);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawEllipse(rect());
        const int side = 18;
        painter.drawPixmap((width() - side) / 2, (height() - side) / 2,
                           m_icon.pixmap(QSize(side, side), painter.device()->devicePixelRatioF()));
    }

private:
    QIcon m_icon;
    QColor m_background;
};

QDate today(state::Watcher& watch) {
    return watch.container().read(clockProvider)().date();
}

}  // namespace

RecentCard::RecentCard(const QString& title, const QString& emptyText, QWidget* parent)
    : QWidget(parent), m_card(new TitledCard(title)), m_rows(new QVBoxLayout), m_empty(EmptyState::note(emptyText)) {
    m_empty->setObjectName(QStringLiteral("recentEmpty"));
    m_empty->setContentsMargins(8, 12, 8, 12);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    m_card->content()->addLayout(m_rows);
    m_card->content()->addWidget(m_empty);
    m_card->content()->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

int RecentCard::rowCount() const {
    return m_rows->count();
}

void RecentCard::setRows(const QList<Row>& rows) {
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Row& data : rows) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("recentRow"));
        QWidget* badge = data.badge.icon.isNull()
                             ? static_cast<QWidget*>(new InitialsBadge(data.badge.initials, data.badge.tone, kBadge,
                                                                       InitialsBadge::Shape::Circle))
                             : new IconBadge(data.badge.icon, data.badge.background);
        auto* title = new ElidedLabel;
        title->setObjectName(QStringLiteral("recentTitle"));
        title->setText(data.title);
        title->setFont(theme::font(14, QFont::DemiBold));
        title->setColour(theme::ink);
        auto* subtitle = new ElidedLabel;
        subtitle->setObjectName(QStringLiteral("recentSubtitle"));
        subtitle->setText(data.subtitle);
        subtitle->setFont(theme::font(12));
        subtitle->setColour(theme::muted);
        auto* trailing = new QLabel(data.trailing);
        trailing->setObjectName(QStringLiteral("recentTrailing"));
        trailing->setTextFormat(Qt::PlainText);
        trailing->setFont(theme::font(13, data.trailingBold ? QFont::Bold : QFont::Normal));
        QPalette colour = trailing->palette();
        colour.setColor(QPalette::WindowText, data.trailingColour.isValid() ? data.trailingColour : theme::muted);
        trailing->setPalette(colour);

        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(badge, 0, Qt::AlignVCenter);
        line->addLayout(texts, 1);
        line->addWidget(trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
        m_rows->addWidget(row);
    }
    m_empty->setVisible(rows.isEmpty());
}

RecentEnrolmentsCard::RecentEnrolmentsCard(state::Container& container, QWidget* parent)
    : RecentCard(QStringLiteral("Dernières inscriptions"), QStringLiteral("Aucun élève inscrit"), parent),
      m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("recentEnrolments"));
    refresh();
}

void RecentEnrolmentsCard::refresh() {
    const auto pupils = shownOr(m_watch.watch(recentStudentsProvider), std::vector<StudentModel>{});
    const auto classes = shownOr(m_watch.watch(classListProvider), std::vector<ClassModel>{});
    QHash<QString, QString> classNames;
    for (const ClassModel& c : classes) classNames.insert(c.id, c.name);
    const QDate day = today(m_watch);
    QList<Row> rows;
    for (const StudentModel& pupil : pupils) {
        if (rows.size() == kLimit) break;
        const QString className = pupil.classId ? classNames.value(*pupil.classId, QStringLiteral("sans classe"))
                                                : QStringLiteral("sans classe");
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
    const QIcon arrow = theme::icon(u"arrow-in", theme::primary);
    QList<Row> rows;
    for (const PaymentModel& payment : payments) {
        if (rows.size() == kLimit) break;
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
        const QString payee = salary.payee && !salary.payee->isEmpty() ? *salary.payee : salary.label;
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
