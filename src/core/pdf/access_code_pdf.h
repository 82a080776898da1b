#pragma once

#include "platform/pdf/document.h"

#include <QString>

#include <vector>

namespace tav {

struct AccessCode;
struct SchoolConfigModel;
struct StudentModel;

// The portal access sheet: one A4 page holding the same card twice, the holder's copy above
// and the school's stub below a cut line, with the code, its holder, its children and how to
// sign in.
class AccessCodePdf {
public:
    // `children` is empty for a teacher's code. The logo is read from its file now (a missing
    // one gives the initials). Only a failure of the PDF writer throws (tav::Error).
    static pdf::BuiltDocument build(const AccessCode& code, const SchoolConfigModel& config,
                                    const std::vector<StudentModel>& children, const QString& holder);
};

}  // namespace tav
