/*
 * Turns the school's records into portal rows, one static builder per kind of record, each row an
 * ordered JSON object whose keys keep the order they are written in. The builders share no state:
 * each walks its input in order, skips the records the portal must not receive, writes text as
 * UTF-8 and absent optionals as JSON null, and passes averages through twoDecimals. Access codes
 * leave only as salted SHA-256 digests from hacherCode. Dates leave as local yyyy-MM-dd days.
 */
#include "core/sync/publication_service.h"

#include "core/app_settings.h"
#include "core/constants/appreciations.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace tav {

namespace {

// QString::toStdString encodes as UTF-8, which is what the JSON rows carry.
std::string utf8(const QString& text) {
    return text.toStdString();
}

// An empty optional becomes JSON null, while a present but empty text stays an empty string.
nlohmann::ordered_json textOrNull(const std::optional<QString>& text) {
    if (!text) return nullptr;
    return utf8(*text);
}

// The local day as the portal reads it: yyyy-MM-dd.
std::string day(const QDateTime& moment) {
    // The moment is converted to local time before its date is taken, so the day can differ from
    // the UTC date near midnight.
    return utf8(moment.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace

double PublicationService::twoDecimals(double value) {
    // NaN and infinities come back unchanged.
    if (!std::isfinite(value)) return value;
    // Every double has a finite decimal expansion of at most 1074 fractional digits: write it out in full
    // and round that text, so that 0.125 gives 0.13 (half away from zero) and 2.675, which is really
    // 2.67499..., gives 2.67.
    std::array<char, 1500> buffer{};
    // Up to 309 integer digits, the dot and 1074 fractional digits fit in the 1500 bytes; only the
    // magnitude is written, and the sign is put back afterwards.
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed, 1074);
    // Any conversion failure returns the value unrounded.
    if (written.ec != std::errc()) return value;
    const std::string exact(buffer.data(), written.ptr);
    const auto dot = exact.find('.');
    // digits holds the integer part followed by exactly two fractional digits, read as a count of
    // hundredths: 0.125 gives "012".
    std::string digits = exact.substr(0, dot) + exact.substr(dot + 1, 2);
    // The third fractional digit decides: 5 or more rounds the hundredths up, so 0.125 turns "012"
    // into "013".
    if (exact[dot + 3] >= '5') {
        // The carry runs leftward from the last digit, turning each 9 into 0 until a digit can be
        // incremented.
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // Every digit was 9: a leading 1 is added, so 9.999 goes from "999" to "1000".
            digits.insert(digits.begin(), '1');
        }
    }
    std::string rounded;
    // signbit rather than value < 0, so -0.0 keeps its sign and comes back as -0.0.
    if (std::signbit(value)) rounded += '-';
    // The dot goes back in before the last two digits: "1000" becomes "10.00", read back as 10.
    rounded.append(digits, 0, digits.size() - 2);
    rounded += '.';
    rounded.append(digits, digits.size() - 2, 2);
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return result;
}

QString PublicationService::hacherCode(const QString& code) {
    // Salt first, then the upper-cased code, so a code typed in any case gives the same digest;
    // the text is hashed as UTF-8.
    const QByteArray salted = (QString::fromLatin1(settings::kPortalSalt) + code.toUpper()).toUtf8();
    // toHex yields 64 lower-case hexadecimal digits.
    return QString::fromLatin1(QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex());
}

PublicationRows PublicationService::construireEleves(const std::vector<ClassModel>& classes,
                                                     const std::vector<StudentModel>& pupils) {
    // The pointers point into classes and are valid only during this call; with duplicate ids, the
    // last class inserted wins.
    QHash<QString, const ClassModel*> byId;
    for (const auto& c : classes) byId.insert(c.id, &c);
    PublicationRows rows;
    for (const auto& pupil : pupils) {
        if (pupil.status != StudentStatus::inscrit) continue;
        // A pupil without a class, or whose class is missing from classes, publishes classe and
        // niveau as null.
        const ClassModel* klass = pupil.classId ? byId.value(*pupil.classId, nullptr) : nullptr;
        PublicationRow row;
        row["ref"] = utf8(pupil.id);
        row["matricule"] = utf8(pupil.matricule);
        row["prenom"] = utf8(pupil.firstName);
        row["nom"] = utf8(pupil.lastName);
        // Any gender other than m publishes as F.
        row["sexe"] = pupil.gender == Gender::m ? "M" : "F";
        row["classe"] = klass ? nlohmann::ordered_json(utf8(klass->name)) : nullptr;
        row["niveau"] = klass ? nlohmann::ordered_json(utf8(klass->level)) : nullptr;
        row["parent_ref"] = textOrNull(pupil.parentId);
        rows.push_back(std::move(row));
    }
    return rows;
}

PublicationRows PublicationService::construireNotes(const AveragesByPupil& averages, qint64 term) {
    PublicationRows rows;
    // One row per pupil and subject line, in the order given; a pupil with no lines produces no
    // row.
    for (const auto& [pupilId, lines] : averages) {
        for (const auto& line : lines) {
            PublicationRow row;
            row["eleve_ref"] = utf8(pupilId);
            row["trimestre"] = term;
            row["matiere"] = utf8(line.subjectName);
            row["coefficient"] = line.coefficient;
            // Only the published average is rounded; the appreciation below is judged on the
            // unrounded value.
            row["moyenne"] = twoDecimals(line.average);
            row["appreciation"] = utf8(appreciationOf(line.average));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

PublicationRows PublicationService::construireBulletins(const std::vector<ReportCard>& cards, qint64 term) {
    PublicationRows rows;
    for (const auto& card : cards) {
        if (card.averages.isEmpty()) continue;
        PublicationRow row;
        row["eleve_ref"] = utf8(card.studentId);
        row["trimestre"] = term;
        row["moyenne"] = twoDecimals(card.generalAverage());
        // A missing rank, class size or class average each publishes as null rather than being
        // left out.
        row["rang"] = card.rank ? nlohmann::ordered_json(*card.rank) : nullptr;
        row["effectif"] = card.classSize ? nlohmann::ordered_json(*card.classSize) : nullptr;
        row["moyenne_classe"] = card.classAverage ? nlohmann::ordered_json(twoDecimals(*card.classAverage)) : nullptr;
        row["mention"] = utf8(card.mention());
        rows.push_back(std::move(row));
    }
    return rows;
}

PublicationRows PublicationService::construireAbsences(const std::vector<AttendanceModel>& records) {
    PublicationRows rows;
    for (const auto& record : records) {
        if (record.status == AttendanceStatus::present) continue;
        PublicationRow row;
        row["eleve_ref"] = utf8(record.studentId);
        row["jour"] = day(record.date);
        row["statut"] = utf8(AttendanceStatusX::name(record.status));
        // minutes is null whenever the record carries no late minutes.
        row["minutes"] = record.lateMinutes ? nlohmann::ordered_json(*record.lateMinutes) : nullptr;
        row["motif"] = textOrNull(record.reason);
        rows.push_back(std::move(row));
    }
    return rows;
}

PublicationRows PublicationService::construireSoldes(const BalancesByPupil& balances) {
    PublicationRows rows;
    for (const auto& [pupilId, balance] : balances) {
        QStringList unpaid;
        for (const qint64 month : balance.unpaidMonths()) {
            // A month number for which monthName gives nothing is left out of the list.
            if (const auto name = PaymentModel::monthName(month)) unpaid.append(*name);
        }
        PublicationRow row;
        row["eleve_ref"] = utf8(pupilId);
        row["total_du"] = balance.totalExpected();
        row["total_paye"] = balance.totalPaid();
        row["reste"] = balance.remaining();
        // Month names are joined by commas without spaces; a pupil with nothing unpaid gets an
        // empty string.
        row["mois_impayes"] = utf8(unpaid.join(QLatin1Char(',')));
        rows.push_back(std::move(row));
    }
    return rows;
}

PublicationRows PublicationService::construireComptes(const std::vector<AccessCode>& codes,
                                                      const QHash<QString, QString>& namesByHolder,
                                                      const QHash<QString, QString>& phonesByHolder) {
    PublicationRows rows;
    for (const auto& code : codes) {
        // Withdrawn codes are skipped, so revoque is false in every row this builder publishes.
        if (code.revoked) continue;
        const auto phone = phonesByHolder.constFind(code.targetId);
        PublicationRow row;
        row["role"] = utf8(PortalRoleX::name(code.role));
        row["ref"] = utf8(code.targetId);
        // A holder missing from namesByHolder publishes an empty name, whereas a missing phone
        // publishes null.
        row["nom"] = utf8(namesByHolder.value(code.targetId));
        row["telephone"] = phone != phonesByHolder.constEnd() ? nlohmann::ordered_json(utf8(*phone)) : nullptr;
        row["code_hash"] = utf8(hacherCode(code.code));
        // Only the local day of expiry is sent, not the time of day.
        row["expire_le"] = day(code.expiresAt);
        row["revoque"] = code.revoked;
        rows.push_back(std::move(row));
    }
    return rows;
}

PublicationRows PublicationService::construireAffectations(
    const std::vector<ClassModel>& classes, const std::vector<TeacherModel>& staff,
    const QHash<QString, std::vector<SubjectModel>>& subjectsByClass) {
    // The ids of staff, so an assignment to anyone not in staff is left out.
    QSet<QString> known;
    for (const auto& member : staff) known.insert(member.id);
    PublicationRows rows;
    const auto assignment = [&rows](const QString& teacherId, const ClassModel& klass,
                                    const std::optional<QString>& subject) {
        PublicationRow row;
        row["enseignant_ref"] = utf8(teacherId);
        row["classe"] = utf8(klass.name);
        row["matiere"] = textOrNull(subject);
        // titulaire is 1 for a main-teacher row, which has no subject, and 0 for a subject row.
        row["titulaire"] = subject ? 0 : 1;
        rows.push_back(std::move(row));
    };
    for (const auto& klass : classes) {
        // Each class gives its main-teacher row first, then its subject rows in order; one teacher
        // can appear in both.
        if (klass.mainTeacher && known.contains(*klass.mainTeacher))
            assignment(*klass.mainTeacher, klass, std::nullopt);
        const auto subjects = subjectsByClass.constFind(klass.id);
        // A class with no entry in subjectsByClass publishes only its main teacher.
        if (subjects == subjectsByClass.constEnd()) continue;
        for (const auto& subject : *subjects) {
            if (subject.teacher && known.contains(*subject.teacher)) assignment(*subject.teacher, klass, subject.name);
        }
    }
    return rows;
}

}  // namespace tav
