#pragma once

#include "data/models/access_code_model.h"
#include "data/models/parent_contact.h"
#include "data/models/parent_model.h"
#include "data/models/student_model.h"
#include "data/models/teacher_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tav {

// Someone who may hold a portal access code: a guardian, or a member of the teaching staff, with what the
// access codes screen shows of them.
struct PortalHolder {
    QString id{};
    PortalRole role = PortalRole::parent;
    QString firstName{};
    QString lastName{};
    QString what{};  // "Père", "Mère", "Tuteur"; a teacher's speciality, else the staff role
    QString phone{};

    static PortalHolder fromParent(const ParentModel& parent);
    static PortalHolder fromParent(const ParentContact& parent);
    static PortalHolder fromTeacher(const TeacherModel& member);

    // Made when asked (a row drawn, a search), so that listing 20,000 guardians copies their texts only.
    QString name() const;    // first name, a space, last name, trimmed
    QString detail() const;  // "Père  ·  77 123 45 67", "Mathématiques  ·  77 123 45 67"

    // The search of the screen: a text blank after trimming matches everybody; otherwise the lower-cased
    // name contains the lower-cased text as typed, or the phone does.
    bool matches(const QString& search) const;

    bool operator==(const PortalHolder&) const = default;
};

// The rules and texts of the access codes screen, apart from its widgets.
namespace portal {

// What stands before the phone in a holder's detail line, and before the matricule in a pupil's line.
extern const QString kDetailSeparator;   // "  ·  "
extern const QString kMatriculeOpening;  // " ("

// "0 code actif", "1 code actif", "2 codes actifs".
QString activeCodesLine(qsizetype count);
// The codes neither withdrawn nor expired.
qsizetype countActive(const std::vector<AccessCode>& codes, const QDateTime& now = QDateTime::currentDateTime());

// When a code issued on `today` expires: 31 October at 23:59 (local time) of this year, or of the next one
// from November on, so that a code serves one school year.
QDateTime codeExpiry(const QDate& today);

// "45 jours": the whole days left.
QString validityText(const AccessCode& code, const QDateTime& now = QDateTime::currentDateTime());
// Fewer than 30 days left: the validity shows in orange.
bool expiresSoon(const AccessCode& code, const QDateTime& now = QDateTime::currentDateTime());
// "Valable jusqu'au 31/10/2027", day and month without leading zeros.
QString validUntilText(const QDateTime& expiry);

// A guardian's pupils as the table lists them: "Awa (ELV-2026-0001)", one per pupil.
QStringList childrenLines(const std::vector<StudentModel>& children);
// A teacher's load: "Aucune classe" without one, else "3 classe(s)" and the first three class names.
struct LoadText {
    QString count;
    QString classes;
};
LoadText loadText(const std::optional<TeacherWorkload>& load);

// "Acces_Awa_Ndiaye": the file of a holder's access sheet (cleaned further when saved).
QString accessSheetFileName(const QString& holder);

}  // namespace portal
}  // namespace tav
