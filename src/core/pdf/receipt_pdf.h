#pragma once

#include "platform/pdf/document.h"

#include <QString>

#include <optional>

namespace tav {

struct ClassModel;
struct ParentModel;
struct PaymentModel;
struct SchoolConfigModel;
struct StudentBalance;
struct StudentModel;

// The receipt of one payment: one A4 page with the family's copy above, the school's copy
// below and a cut line between them.
class ReceiptPdf {
public:
    // The PDF bytes and their pages; pictures are read from their files now (a missing one is left out).
    // Only a failure of the PDF writer throws (tav::Error).
    static pdf::BuiltDocument build(const std::optional<StudentBalance>& balance, const SchoolConfigModel& config,
                                    const std::optional<ClassModel>& schoolClass,
                                    const std::optional<ParentModel>& guardian, const PaymentModel& payment,
                                    const StudentModel& pupil);

    // "Espèces", "Wave" ...; with a reference, the reference on a second line.
    static QString methodText(const PaymentModel& payment);
};

}  // namespace tav
