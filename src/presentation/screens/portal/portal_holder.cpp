/*
 * Maps guardians and teaching staff to the one PortalHolder shape, and holds the texts and date
 * rules of the access codes screen. The `what` text is chosen once, when a holder is made. The
 * name and detail lines are built again on each call from the stored fields. The portal functions
 * hold no state of their own: each builds a text or a value from its arguments alone, given the
 * time where it needs one.
 */
#include "presentation/screens/portal/portal_holder.h"

#include "data/models/person_name.h"

namespace tav {

const QString portal::kDetailSeparator = QStringLiteral("  ·  ");
const QString portal::kMatriculeOpening = QStringLiteral(" (");

namespace {

// "Père  ·  77 123 45 67"; without a phone, the first part alone.
QString withPhone(const QString& first, const QString& phone) {
    // A phone made only of spaces counts as none, while a phone that is not blank is appended
    // exactly as stored, untrimmed.
    return phone.trimmed().isEmpty() ? first : first + portal::kDetailSeparator + phone;
}

}  // namespace

PortalHolder PortalHolder::fromParent(const ParentModel& parent) {
    // The model is copied into a ParentContact, so that both overloads map the relationship
    // through the same code.
    return fromParent(ParentContact{.id = parent.id,
                                    .firstName = parent.firstName,
                                    .lastName = parent.lastName,
                                    .relationship = parent.relationship,
                                    .phone = parent.phone});
}

PortalHolder PortalHolder::fromParent(const ParentContact& parent) {
    return PortalHolder{.id = parent.id,
                        .role = PortalRole::parent,
                        .firstName = parent.firstName,
                        .lastName = parent.lastName,
                        .what = parent.relationship == ParentRelationship::pere   ? QStringLiteral("Père")
                                : parent.relationship == ParentRelationship::mere ? QStringLiteral("Mère")
                                                                                  : QStringLiteral("Tuteur"),
                        .phone = parent.phone};
}

PortalHolder PortalHolder::fromTeacher(const TeacherModel& member) {
    return PortalHolder{.id = member.id,
                        .role = PortalRole::enseignant,
                        .firstName = member.firstName,
                        .lastName = member.lastName,
                        .what = member.speciality ? *member.speciality : StaffRoleX::displayName(member.role),
                        .phone = member.phone};
}

QString PortalHolder::name() const {
    return PersonName::fullName(firstName, lastName);
}

QString PortalHolder::detail() const {
    return withPhone(what, phone);
}

bool PortalHolder::matches(const QString& search) const {
    if (search.trimmed().isEmpty()) return true;
    const QString text = search.toLower();
    // The phone is compared without being lower-cased, since digits and spaces have no case: "77
    // 123" matches "77 123 45 67", but "77123" does not.
    return name().toLower().contains(text) || phone.contains(text);
}

namespace portal {

QString activeCodesLine(qsizetype count) {
    const QString s = count >= 2 ? QStringLiteral("s") : QString();
    // Both %2 markers take the same argument: with 3, "3 codes actifs"; with 0 or 1, no "s" at
    // all.
    return QStringLiteral("%1 code%2 actif%2").arg(count).arg(s);
}

qsizetype countActive(const std::vector<AccessCode>& codes, const QDateTime& now) {
    qsizetype count = 0;
    for (const AccessCode& code : codes)
        if (code.active(now)) ++count;
    return count;
}

QDateTime codeExpiry(const QDate& today) {
    // Worked example: issued 15/11/2026, the month is 11, so the code expires 31/10/2027 at 23:59.
    // Issued 20/10/2026, it expires 31/10/2026 at 23:59, eleven days later.
    const int year = today.month() >= 11 ? today.year() + 1 : today.year();
    return QDateTime(QDate(year, 10, 31), QTime(23, 59));
}

QString validityText(const AccessCode& code, const QDateTime& now) {
    return QString::number(code.daysLeft(now)) + QStringLiteral(" jours");
}

bool expiresSoon(const AccessCode& code, const QDateTime& now) {
    return code.daysLeft(now) < 30;
}

QString validUntilText(const QDateTime& expiry) {
    const QDate day = expiry.date();
    // The numbers are inserted with no field width, so 5 March 2027 gives "Valable jusqu'au
    // 5/3/2027".
    return QStringLiteral("Valable jusqu'au %1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QStringList childrenLines(const std::vector<StudentModel>& children) {
    QStringList lines;
    // One line per pupil, in the order given, with only the first name before the matricule.
    for (const StudentModel& child : children) lines << child.firstName + kMatriculeOpening + child.matricule + ')';
    return lines;
}

LoadText loadText(const std::optional<TeacherWorkload>& load) {
    // A load with no classes but some subjects falls through to the second return and reads "0
    // classe(s)".
    if (!load || (load->classCount == 0 && load->subjectCount == 0)) return {QStringLiteral("Aucune classe"), {}};
    // mid(0, 3) keeps at most three names: five classes list the first three, and two list both.
    return {QString::number(load->classCount) + QStringLiteral(" classe(s)"),
            QStringList(load->classNames.mid(0, 3)).join(QStringLiteral(", "))};
}

QString accessSheetFileName(const QString& holder) {
    // Only spaces are replaced, on a copy of the text: "Awa Ndiaye" becomes "Acces_Awa_Ndiaye",
    // and any other character stays as it is.
    return QStringLiteral("Acces_") + QString(holder).replace(QLatin1Char(' '), QLatin1Char('_'));
}

}  // namespace portal
}  // namespace tav
