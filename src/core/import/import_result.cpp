/*
 * Counts the valid and the erroneous lines of a read import, and builds the result of a whole-file
 * failure: no rows and one message.
 */
#include "core/import/import_result.h"

#include <algorithm>

namespace tav {

int ImportResult::validCount() const {
    return int(std::count_if(rows.begin(), rows.end(), [](const ImportRow& r) { return r.isValid(); }));
}

int ImportResult::errorCount() const {
    return int(rows.size()) - validCount();
}

ImportResult ImportResult::fileError(const QString& message) {
    ImportResult result;
    result.errors.append(message);
    return result;
}

}  // namespace tav
