#pragma once

#include "platform/pdf/document.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tav {

struct ClassModel;
struct SchoolConfigModel;
struct StudentBalance;
struct StudentModel;

// The official documents the school issues for one pupil.
enum class OfficialDocument {
    certificatScolarite,
    billetAbsence,
    billetRetard,
    attestationPaiement,
    certificatRadiation,
    convocationParent,
};

struct OfficialDocumentX {
    // The two tickets take a small layout (two copies on the page); the others a half page.
    static bool isSmall(OfficialDocument kind);
    // "CERTIFICAT DE SCOLARITÉ", "BILLET D'ABSENCE" ...
    static QString title(OfficialDocument kind);
};

// What the official-document dialog asks for; each field serves only the kinds named.
struct DocumentParams {
    std::optional<QDate> date{};           // the ticket's day (both tickets); today when absent
    std::optional<QDate> endDate{};        // last day of the absence (absence ticket)
    std::optional<QString> reason{};       // both tickets and the convocation
    std::optional<qint64> lateMinutes{};   // late ticket
    std::optional<QString> destination{};  // the school the pupil leaves for (withdrawal)
    std::optional<QDate> meetingDate{};    // convocation
    QString meetingTime{};                 // convocation, as typed
};

// One official document on one A4 page: a framed half page followed by a cut line, or, for the
// tickets, the pupil's copy and the school's stub followed by a cut line.
class DocumentsPdf {
public:
    // The pictures are read from their files now (a missing one is left out). Only a failure of
    // the PDF writer throws (tav::Error).
    static pdf::BuiltDocument build(const std::optional<StudentBalance>& balance, const SchoolConfigModel& config,
                                    const std::optional<ClassModel>& schoolClass, const DocumentParams& params,
                                    const StudentModel& pupil, OfficialDocument kind);
};

}  // namespace tav
