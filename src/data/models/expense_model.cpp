#include "data/models/expense_model.h"

namespace tav {

const FinancialSummary& FinancialSummary::empty() {
    // Built once on first call; every caller shares this one instance.
    static const FinancialSummary none;
    return none;
}

}  // namespace tav
