/*
 * Builds one roll-call row for a pupil across five columns and refreshes it from the screen's data
 * through display. The constructor makes every widget once, hides the optional ones, and turns
 * taps and edits into signals carrying a status, minutes or a reason. display then decides what
 * shows from the record's status, the guardian and the count of absences. Text fields are
 * refreshed through follow, which leaves a focused field alone.
 */
#include "presentation/screens/attendance/attendance_row.h"

#include "presentation/screens/attendance/attendance_look.h"
#include "presentation/screens/attendance/status_button.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/digits_validator.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/initials_badge.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {
namespace {

// Also counted in the Statut column's width, so that column fits the four buttons and their gaps.
constexpr int kButtonGap = 6;

// Only while the user is not typing in it: a refresh never moves the cursor or drops a keystroke.
void follow(QLineEdit* field, const QString& text) {
    // Skipping a field whose text already matches also avoids a needless setText on it.
    if (field->hasFocus() || field->text() == text) return;
    field->setText(text);
}

// The notice icon, drawn once: a class's roll call makes a row per pupil. Kept for the life of the
// program (never destroyed after the application).
const QIcon& noticeIcon() {
    static const QIcon* const icon = new QIcon(theme::icon(u"chat", theme::success, 20));
    return *icon;
}

}  // namespace

// The order here must match the cell indices 0 to 4 used in the constructor. The Statut width is 4
// × kSide + 3 × 6 + 16; a side of 30, for example, would give 154.
QList<ColumnSpec> AttendanceRow::columnSpecs() {
    return {
        {.header = QStringLiteral("Élève"), .share = 3, .minWidth = 200},
        {.header = QString(), .width = 48, .align = Qt::AlignCenter},
        {.header = QStringLiteral("Retard"), .width = 92},
        {.header = QStringLiteral("Motif"), .share = 2, .minWidth = 140},
        {.header = QStringLiteral("Statut"),
         .width = 4 * StatusButton::kSide + 3 * kButtonGap + 16,
         .align = Qt::AlignCenter},
    };
}

AttendanceRow::AttendanceRow(const StudentModel& pupil, QWidget* parent)
    : ColumnRow(columnSpecs(), parent), m_pupilId(pupil.id) {
    setObjectName(QStringLiteral("attendanceRow"));

    auto* who = new QWidget;
    auto* whoLayout = new QHBoxLayout(who);
    whoLayout->setContentsMargins(0, 0, 0, 0);
    whoLayout->setSpacing(12);
    // Set again by every display, so a later change of name or gender is followed.
    m_badge = new InitialsBadge(pupil.initials(), InitialsBadge::toneFor(pupil.gender == Gender::f), 32);
    whoLayout->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(1);
    m_name = new ElidedLabel;
    m_name->setObjectName(QStringLiteral("pupilName"));
    m_name->setFont(theme::font(14, QFont::Medium));
    lines->addWidget(m_name);
    m_absences = new QLabel;
    m_absences->setObjectName(QStringLiteral("absenceLine"));
    m_absences->setFont(theme::font(12));
    QPalette red = m_absences->palette();
    red.setColor(QPalette::WindowText, theme::error);
    m_absences->setPalette(red);
    // Hidden until display finds more than three absences.
    m_absences->hide();
    lines->addWidget(m_absences);
    whoLayout->addLayout(lines, 1);
    setCell(0, who);

    m_notice = new QToolButton;
    m_notice->setObjectName(QStringLiteral("noticeButton"));
    m_notice->setIcon(noticeIcon());
    m_notice->setIconSize(QSize(20, 20));
    m_notice->setToolTip(QStringLiteral("Prévenir le tuteur"));
    m_notice->setAccessibleName(QStringLiteral("Prévenir le tuteur"));
    m_notice->setCursor(Qt::PointingHandCursor);
    m_notice->setAutoRaise(true);
    m_notice->hide();
    connect(m_notice, &QToolButton::clicked, this, &AttendanceRow::noticeTapped);
    setCell(1, m_notice);

    m_minutes = new QLineEdit;
    m_minutes->setObjectName(QStringLiteral("minutesField"));
    m_minutes->setPlaceholderText(QStringLiteral("min"));
    m_minutes->setToolTip(QStringLiteral("Minutes de retard"));
    m_minutes->setAlignment(Qt::AlignCenter);
    DigitsValidator::attach(m_minutes, 3);
    m_minutes->hide();
    // textEdited fires only for the user's edits, not for setText, so a refresh through follow
    // never sends minutesEdited back.
    connect(m_minutes, &QLineEdit::textEdited, this, [this](const QString& text) {
        const auto minutes = DigitsValidator::readWhole(text);
        emit minutesEdited(minutes);
    });
    setCell(2, m_minutes);

    m_reason = new QLineEdit;
    m_reason->setObjectName(QStringLiteral("reasonField"));
    m_reason->setPlaceholderText(QStringLiteral("Motif (facultatif)"));
    m_reason->hide();
    connect(m_reason, &QLineEdit::textEdited, this, &AttendanceRow::reasonEdited);
    setCell(3, m_reason);

    auto* buttons = new QWidget;
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(kButtonGap);
    // One button per look, in the table's order; each click reports the status captured for its
    // button.
    for (const AttendanceLook& look : attendanceLooks()) {
        auto* button = new StatusButton(look.status);
        connect(button, &QAbstractButton::clicked, this, [this, status = look.status] { emit statusTapped(status); });
        buttonsLayout->addWidget(button);
        m_buttons << button;
    }
    // A fixed size keeps the group of buttons from stretching inside its column.
    buttons->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCell(4, buttons);

    // With no record and no absences, no button is held and every optional widget stays hidden.
    display(pupil, std::nullopt, std::nullopt);
}

void AttendanceRow::display(const StudentModel& pupil, const std::optional<AttendanceModel>& record,
                            std::optional<qint64> absences) {
    m_badge->setInitials(pupil.initials());
    m_badge->setTone(InitialsBadge::toneFor(pupil.gender == Gender::f));
    m_name->setText(pupil.fullName());

    // More than three: 4 shows "4 absences cette année", while 3 or an unknown count hides the
    // line.
    const bool many = absences && *absences > 3;
    m_absences->setText(many ? QStringLiteral("%1 absences cette année").arg(*absences) : QString());
    m_absences->setVisible(many);

    const std::optional<AttendanceStatus> status =
        record ? std::optional<AttendanceStatus>(record->status) : std::nullopt;
    // With no status, nullopt equals no button's status, so none is held.
    for (StatusButton* button : m_buttons) button->setHeld(status == button->status());

    const bool hasGuardian = pupil.parentId && !pupil.parentId->isEmpty();
    m_notice->setVisible(status == AttendanceStatus::absent && hasGuardian);

    const bool late = status == AttendanceStatus::retard;
    // record is engaged whenever late is true, since status came from it. An engaged 0 still shows
    // "0"; a late pupil without minutes gets an empty field and its placeholder.
    follow(m_minutes, late && record->lateMinutes ? QString::number(*record->lateMinutes) : QString());
    m_minutes->setVisible(late);
    // A, R and E show the reason; present or no status hides it and clears it, unless the user is
    // typing in it.
    const bool away = status && *status != AttendanceStatus::present;
    follow(m_reason, away ? record->reason.value_or(QString()) : QString());
    m_reason->setVisible(away);
}

StatusButton* AttendanceRow::statusButton(AttendanceStatus status) const {
    for (StatusButton* button : m_buttons)
        if (button->status() == status) return button;
    // Every status has a button built from the table, so nullptr comes only for a status outside
    // it.
    return nullptr;
}

}  // namespace tav

#include "moc_attendance_row.cpp"
