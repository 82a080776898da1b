#pragma once

#include "platform/pdf/document.h"

#include <QString>

namespace tav {

struct ClassModel;
struct ReportCard;
struct SchoolConfigModel;
struct StudentModel;

// The term report card of one pupil: one A4 page with the school's heading, the marks table,
// the general average with rank and mention, and the place, date, seal and signature.
class ReportCardPdf {
public:
    // The PDF bytes and their pages; the school's pictures are read from their files now (a missing or
    // unreadable one is left out). Only a failure of the PDF writer throws (tav::Error).
    static pdf::BuiltDocument build(const ReportCard& card, const SchoolConfigModel& config,
                                    const ClassModel& schoolClass, const StudentModel& pupil, int term);

    // "1er / 32", "2e / 32"; "—" for a card that was not ranked.
    static QString rankLabel(const ReportCard& card);
    // "Premier trimestre", "Deuxième trimestre", "Troisième trimestre" (any other term).
    static QString termName(int term);
};

}  // namespace tav
