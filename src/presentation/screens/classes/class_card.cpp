#include "presentation/screens/classes/class_card.h"

#include "core/extensions/number_formatting.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/menu_button.h"
#include "presentation/widgets/thin_progress_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav {

ClassCard::ClassCard(state::Container& container, const ClassModel& schoolClass, QWidget* parent)
    : TitledCard(schoolClass.name, parent),
      m_watch(container, this, [this] { refresh(); }),
      m_class(schoolClass),
      // Made in the card: moving a made widget into it would style it a second time.
      m_level(new QLabel(this)),
      m_teacher(new ElidedLabel(this)),
      m_headcount(new QLabel(this)),
      m_fee(new QLabel(this)),
      m_bar(new ThinProgressBar(6, this)) {
    setObjectName(QStringLiteral("classCard"));
    m_level->setObjectName(QStringLiteral("classLevel"));
    m_teacher->setObjectName(QStringLiteral("classTeacher"));
    m_headcount->setObjectName(QStringLiteral("classHeadcount"));
    m_fee->setObjectName(QStringLiteral("classFee"));
    m_bar->setObjectName(QStringLiteral("classHeadcountBar"));
    m_level->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_level, theme::TextStyle::Muted);
    m_teacher->setFont(theme::font(14));
    m_teacher->setColour(theme::ink);
    for (QLabel* label : {m_headcount, m_fee}) {
        label->setTextFormat(Qt::PlainText);
        theme::setTextStyle(label, theme::TextStyle::Caption);
    }

    content()->addWidget(m_level);
    content()->addWidget(m_teacher);
    content()->addStretch(1);
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(0, 0, 0, 0);
    foot->addWidget(m_headcount);
    foot->addStretch(1);
    foot->addWidget(m_fee);
    content()->addLayout(foot);
    content()->addWidget(m_bar);
    refresh();
}

void ClassCard::setClass(const ClassModel& schoolClass) {
    if (schoolClass == m_class) return;
    m_class = schoolClass;
    refresh();
}

double ClassCard::fillRatio(qint64 headcount, qint64 capacity) {
    return capacity == 0 ? 0.0 : double(headcount) / double(capacity);
}

QColor ClassCard::fillColour(double ratio) {
    return ratio >= 1.0 ? theme::error : theme::primary;
}

void ClassCard::refresh() {
    setTitle(m_class.name);
    m_level->setText(SchoolCycleX::displayName(m_class.cycle) + QStringLiteral("  •  ") + m_class.level);

    const auto& staff = m_watch.watch(teacherListProvider);
    QString teacher;
    if (m_class.mainTeacher && staff.hasValue()) {
        for (const TeacherModel& member : staff.value()) {
            if (member.id == *m_class.mainTeacher) {
                teacher = QStringLiteral("Titulaire : ") + member.displayName();
                break;
            }
        }
    }
    m_teacher->setText(teacher);
    m_teacher->setVisible(!teacher.isEmpty());

    // 0 while the count loads: the bar then fills in when it comes.
    const qint64 count = m_watch.watch(classHeadcountProvider(m_class.id)).valueOr(0);
    m_headcount->setText(QStringLiteral("%1 / %2 élèves").arg(count).arg(m_class.maxStudents));
    m_fee->setText(NumberFormatting::toFormattedString(m_class.monthlyFee) + QStringLiteral(" FCFA/mois"));
    const double ratio = fillRatio(count, m_class.maxStudents);
    m_bar->setRatio(ratio);
    m_bar->setColour(fillColour(ratio));

    const auto& user = m_watch.watch(currentUserProvider);
    const bool canEdit = user && user->role == UserRole::directeur;
    if (canEdit && !m_menu) {
        m_menu = new MenuButton(this);
        m_menu->setObjectName(QStringLiteral("classActions"));
        connect(m_menu->addEntry(QStringLiteral("Modifier"), QStringLiteral("editClass")), &QAction::triggered, this,
                [this] { emit editRequested(m_class); });
        connect(m_menu->addEntry(QStringLiteral("Supprimer"), QStringLiteral("deleteClass")), &QAction::triggered, this,
                [this] { emit deleteRequested(m_class); });
        setTrailing(m_menu);
    } else if (!canEdit && m_menu) {
        setTrailing(nullptr);
        m_menu = nullptr;
    }
}

}  // namespace tav

#include "moc_class_card.cpp"
