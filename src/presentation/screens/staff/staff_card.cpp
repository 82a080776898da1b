#include "presentation/screens/staff/staff_card.h"

#include "core/pdf/formatters.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/initials_badge.h"
#include "presentation/widgets/menu_button.h"
#include "presentation/widgets/pill.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tav {
namespace {

QString plural(qint64 count, const QString& word) {
    return QStringLiteral("%1 %2%3").arg(count).arg(word, count >= 2 ? QStringLiteral("s") : QString());
}

QLabel* iconLabel(QStringView icon, QWidget* parent) {
    // Every card shows the same grey phone and school: drawn once, not twice per card.
    static QHash<QString, QPixmap> drawn;
    const QString name = icon.toString();
    auto pixmap = drawn.constFind(name);
    if (pixmap == drawn.cend()) pixmap = drawn.insert(name, theme::icon(icon, theme::muted, 16).pixmap(16, 16));
    auto* label = new QLabel(parent);
    label->setPixmap(*pixmap);
    label->setFixedSize(16, 16);
    return label;
}

// A line of the foot's shaded box, or of the card: plain grey or ink text.
QLabel* textLabel(const QString& name, theme::TextStyle style, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    theme::setTextStyle(label, style);
    return label;
}

class FootBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::pageBackground);
        painter.drawRoundedRect(rect(), 8, 8);
    }
};

}  // namespace

StaffCard::StaffCard(state::Container& container, const TeacherModel& member, bool canEdit, QWidget* parent)
    : QWidget(parent), m_watch(container, this, [this] { refreshFoot(); }) {
    setObjectName(QStringLiteral("staffCard"));
    // Every part is made in the widget that holds it: moving a made widget into another styles it again.
    m_badge = new InitialsBadge(QString(), InitialsBadge::Tone::Sky, 44, InitialsBadge::Shape::Rounded, this);
    m_name = new ElidedLabel(this);
    m_name->setObjectName(QStringLiteral("staffName"));
    m_name->setFont(theme::font(15, QFont::DemiBold));
    m_post = new ElidedLabel(this);
    m_post->setObjectName(QStringLiteral("staffPost"));
    m_post->setColour(theme::muted);
    m_menu = new MenuButton(this);
    connect(m_menu->addEntry(QStringLiteral("Modifier"), QStringLiteral("editStaffAction")), &QAction::triggered, this,
            [this] { emit editRequested(m_member); });
    connect(m_menu->addEntry(QStringLiteral("Retirer"), QStringLiteral("withdrawStaffAction")), &QAction::triggered,
            this, [this] { emit withdrawRequested(m_member); });

    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(2);
    names->addWidget(m_name);
    names->addWidget(m_post);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    top->addWidget(m_badge, 0, Qt::AlignVCenter);
    top->addLayout(names, 1);
    top->addWidget(m_menu, 0, Qt::AlignTop);

    // As high with the pill as without it, so that the lines of every card stay level.
    auto* phoneBox = new QWidget(this);
    m_phone = textLabel(QStringLiteral("staffPhone"), theme::TextStyle::Body, phoneBox);
    m_account = new Pill(QStringLiteral("Compte actif"), Pill::Tone::Green, phoneBox);
    m_account->setObjectName(QStringLiteral("accountPill"));
    phoneBox->setFixedHeight(qMax(24, m_account->sizeHint().height()));
    auto* phoneLine = new QHBoxLayout(phoneBox);
    phoneLine->setContentsMargins(0, 0, 0, 0);
    phoneLine->setSpacing(8);
    phoneLine->addWidget(iconLabel(u"phone", phoneBox));
    phoneLine->addWidget(m_phone, 1);
    phoneLine->addWidget(m_account);

    m_specialityLine = new QWidget(this);
    auto* specialityLayout = new QHBoxLayout(m_specialityLine);
    specialityLayout->setContentsMargins(0, 0, 0, 0);
    specialityLayout->setSpacing(8);
    m_speciality = new ElidedLabel(m_specialityLine);
    m_speciality->setObjectName(QStringLiteral("staffSpeciality"));
    specialityLayout->addWidget(iconLabel(u"school-front", m_specialityLine));
    specialityLayout->addWidget(m_speciality, 1);

    m_foot = new FootBox(this);
    auto* footLayout = new QHBoxLayout(m_foot);
    footLayout->setContentsMargins(12, 8, 12, 8);
    m_footText = textLabel(QStringLiteral("staffFoot"), theme::TextStyle::Body, m_foot);
    m_footRight = textLabel(QStringLiteral("staffFootRight"), theme::TextStyle::Muted, m_foot);
    footLayout->addWidget(m_footText, 1);
    footLayout->addWidget(m_footRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 12, 14);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(phoneBox);
    layout->addWidget(m_specialityLine);
    layout->addStretch(1);
    layout->addWidget(m_foot);

    setMember(member, canEdit);
}

void StaffCard::setMember(const TeacherModel& member, bool canEdit) {
    m_member = member;
    m_badge->setInitials(member.initials());
    m_badge->setTone(InitialsBadge::toneFor(member.gender == Gender::f));
    m_name->setText(member.fullName());
    m_post->setText(StaffRoleX::displayName(member.role) + QStringLiteral(" · ") +
                    ContractTypeX::displayName(member.contract));
    m_menu->setVisible(canEdit);
    m_phone->setText(member.phone);
    m_account->setVisible(member.hasAccount());
    m_speciality->setText(member.speciality.value_or(QString()));
    m_specialityLine->setVisible(member.speciality && !member.speciality->trimmed().isEmpty());
    refreshFoot();
}

void StaffCard::refreshFoot() {
    if (m_member.role != StaffRole::enseignant) {
        // Only a teacher's load is followed; anyone else shows the pay.
        m_footText->setText(m_member.contract == ContractType::vacataire
                                ? QStringLiteral("Vacataire")
                                : Formatters::montant(m_member.salary) + QStringLiteral(" FCFA/mois"));
        m_footRight->clear();
        m_footRight->hide();
        return;
    }
    const auto& load = m_watch.watch(teacherWorkloadProvider(m_member.id));
    const TeacherWorkload* value = load.valueOrNull();
    if (!value || (value->classCount <= 0 && value->subjectCount <= 0)) {
        m_footText->setText(QStringLiteral("Aucune classe affectée"));
        m_footRight->clear();
        m_footRight->hide();
        return;
    }
    m_footText->setText(plural(value->classCount, QStringLiteral("classe")) + QStringLiteral("  ·  ") +
                        plural(value->subjectCount, QStringLiteral("matière")));
    m_footRight->setText(QStringLiteral("%1 élèves").arg(value->studentCount));
    m_footRight->show();
}

void StaffCard::paintEvent(QPaintEvent*) {
    theme::paintCard(this);
}

}  // namespace tav

#include "moc_staff_card.cpp"
