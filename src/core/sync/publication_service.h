#pragma once

#include "data/models/access_code_model.h"
#include "data/models/attendance_model.h"
#include "data/models/class_model.h"
#include "data/models/grade_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_model.h"
#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace tav {

struct SchoolConfigModel;

// One row of the portal: keys in the order the portal reads them.
using PublicationRow = nlohmann::ordered_json;
using PublicationRows = std::vector<PublicationRow>;

// Everything one publication sends, gathered by the publication dialog.
struct PublicationPayload {
    PublicationRows eleves{};
    PublicationRows notes{};
    PublicationRows bulletins{};
    PublicationRows absences{};
    PublicationRows soldes{};
    PublicationRows comptes{};
    PublicationRows affectations{};
};

// How a publication ended; the counts are the server's, 0 on failure.
struct PublicationResult {
    bool success = false;
    QString message{};
    qint64 pupilCount = 0;
    qint64 markCount = 0;
    std::optional<QDateTime> publishedAt{};
};

// Where a publication goes and how it is signed. The application always uses fromSettings(); tests
// point it at a server of their own on this computer.
struct PublicationServer {
    QString origin{};  // "https://host[:port]"; "/publier.php" is appended
    QByteArray signingKey{};
    std::chrono::milliseconds timeout{45000};  // the whole exchange

    static PublicationServer fromSettings();
    // The request URL, or nothing when the address may not carry the school's data: only https,
    // or plain http to this computer itself.
    std::optional<QString> endpoint() const;
};

// Publishes the current academic year to the parents' and teachers' portal in one signed request.
// Row builders turn records into portal rows; publier() sends them.
class PublicationService {
public:
    // Texts of the failures, as the user reads them.
    static const QString kRefused;      // "Le serveur a refusé la publication"
    static const QString kUnreachable;  // "Serveur injoignable. ..."
    static const QString kSucceeded;    // "Publication réussie"

    // Pupil identifier with that pupil's subject averages, in order.
    using AveragesByPupil = std::vector<std::pair<QString, QList<SubjectAverage>>>;
    using BalancesByPupil = std::vector<std::pair<QString, StudentBalance>>;

    // Enrolled pupils only; a class not among `classes` publishes as null.
    static PublicationRows construireEleves(const std::vector<ClassModel>& classes,
                                            const std::vector<StudentModel>& pupils);
    static PublicationRows construireNotes(const AveragesByPupil& averages, qint64 term);
    // Cards without any subject average are left out.
    static PublicationRows construireBulletins(const std::vector<ReportCard>& cards, qint64 term);
    // Every record but the present ones.
    static PublicationRows construireAbsences(const std::vector<AttendanceModel>& records);
    static PublicationRows construireSoldes(const BalancesByPupil& balances);
    // Every code but the withdrawn ones (expired ones included); the code leaves only as its digest.
    static PublicationRows construireComptes(const std::vector<AccessCode>& codes,
                                             const QHash<QString, QString>& namesByHolder,
                                             const QHash<QString, QString>& phonesByHolder);
    // Main teachers and subject teachers that are among `staff`, class by class.
    static PublicationRows construireAffectations(const std::vector<ClassModel>& classes,
                                                  const std::vector<TeacherModel>& staff,
                                                  const QHash<QString, std::vector<SubjectModel>>& subjectsByClass);

    // The digest the portal stores for a code: SHA-256 (hex) of the portal salt and the code in upper
    // case, untrimmed.
    static QString hacherCode(const QString& code);

    // The value rounded to two decimals (half away from zero, on its exact binary value), as the
    // portal receives it: JSON writes it in its shortest form with at least one decimal (14.0, 13.33).
    static double twoDecimals(double value);

    // The request body: compact UTF-8 JSON, keys in order.
    static QByteArray requestBody(const SchoolConfigModel& config, const PublicationPayload& payload,
                                  const std::optional<QString>& publishedBy);
    // HMAC-SHA256 of exactly these bytes, 64 lower-case hexadecimal digits.
    static QByteArray signature(const QByteArray& body, const QByteArray& key);
    // What an answer of the server means. `contentType` names the charset of `body`.
    static PublicationResult readAnswer(int status, const QByteArray& contentType, const QByteArray& body);

    // Sends one signed POST and answers with its result; never fails. The exchange runs on the event loop
    // and stops at the time limit, which covers the whole answer; an answer past 1 MB is cut off there and
    // taken for no answer. The answer is decoded and parsed on a worker, so the future may complete there:
    // callers continue on their own thread (QFuture::then with a context, or a QFutureWatcher).
    static QFuture<PublicationResult> publier(const SchoolConfigModel& config, const PublicationPayload& payload,
                                              const std::optional<QString>& publishedBy,
                                              const PublicationServer& server = PublicationServer::fromSettings());
};

}  // namespace tav
