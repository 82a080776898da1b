#include "presentation/screens/admin/absences_card.h"

#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/shown_value.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/pill.h"
#include "presentation/widgets/titled_card.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace tav {

AbsencesCard::AbsencesCard(state::Container& container, QWidget* parent)
    : QWidget(parent), m_watch(container, this, [this] { refresh(); }), m_count(new QLabel), m_chips(new QWidget) {
    setObjectName(QStringLiteral("absencesCard"));
    m_count->setObjectName(QStringLiteral("absenceCount"));
    m_chips->setObjectName(QStringLiteral("absenceChips"));
    m_count->setFont(theme::font(15, QFont::Bold));
    QPalette red = m_count->palette();
    red.setColor(QPalette::WindowText, theme::error);
    m_count->setPalette(red);
    new FlowLayout(m_chips, 8, 8);
    auto* card = new TitledCard(QStringLiteral("Absences du jour"));
    card->setTrailing(m_count);
    card->content()->addWidget(m_chips);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    refresh();
}

void AbsencesCard::refresh() {
    const auto& absences = m_watch.watch(todayAbsencesProvider);
    const std::vector<AttendanceModel> records =
        absences.isError() ? std::vector<AttendanceModel>{} : absences.valueOr({});
    setVisible(!records.empty());
    auto* flow = static_cast<FlowLayout*>(m_chips->layout());
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_count->setText(QString::number(records.size()));
    if (records.empty()) return;

    // Names from the year's pupils, whatever the pupils screen is filtering on; only the absent ones are read.
    const auto absentees = shownOr(m_watch.watch(todayAbsenteesProvider), QHash<QString, StudentModel>{});
    for (const AttendanceModel& record : records) {
        const auto pupil = absentees.constFind(record.studentId);
        const QString name = pupil == absentees.cend() ? QStringLiteral("—") : pupil->fullName();
        const bool excused = record.status == AttendanceStatus::excuse;
        auto* chip =
            excused ? new Pill(name + QStringLiteral(" (excusé)"), Pill::Tone::Blue) : new Pill(name, Pill::Tone::Red);
        chip->setObjectName(QStringLiteral("absenceChip"));
        flow->addWidget(chip);
    }
}

}  // namespace tav

#include "moc_absences_card.cpp"
