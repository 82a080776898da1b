#pragma once

#include "data/models/enum_table.h"
#include "data/models/payment_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tav {

enum class ExpenseCategory {
    salaire,
    loyer,
    electricite,
    eau,
    fourniture,
    entretien,
    transport,
    impot,
    communication,
    autre
};

template <>
struct EnumTable<ExpenseCategory> {
    static constexpr const char* typeName = "ExpenseCategory";
    static constexpr ExpenseCategory fallback = ExpenseCategory::autre;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<ExpenseCategory>, 10> entries{{
        {ExpenseCategory::salaire, "salaire", "salaire", "Salaires"},
        {ExpenseCategory::loyer, "loyer", "loyer", "Loyer"},
        {ExpenseCategory::electricite, "electricite", "electricite", "Électricité"},
        {ExpenseCategory::eau, "eau", "eau", "Eau"},
        {ExpenseCategory::fourniture, "fourniture", "fourniture", "Fournitures"},
        {ExpenseCategory::entretien, "entretien", "entretien", "Entretien et réparations"},
        {ExpenseCategory::transport, "transport", "transport", "Transport"},
        {ExpenseCategory::impot, "impot", "impot", "Impôts et taxes"},
        {ExpenseCategory::communication, "communication", "communication", "Communication"},
        {ExpenseCategory::autre, "autre", "autre", "Autre"},
    }};
};
using ExpenseCategoryX = EnumX<ExpenseCategory>;

// One expense (expenses_table); a salary names the staff member and the month it pays.
struct ExpenseModel {
    QString id{};
    ExpenseCategory category = ExpenseCategory::autre;
    QString label{};
    qint64 amount = 0;
    QDateTime paidAt{};
    QString academicYear{};
    PaymentMethod method = PaymentMethod::especes;
    std::optional<QString> reference{};
    std::optional<QString> payee{};
    std::optional<QString> teacherId{};
    std::optional<qint64> month{};
    std::optional<QString> recordedBy{};
    std::optional<QString> notes{};
    QDateTime createdAt{};

    bool operator==(const ExpenseModel&) const = default;
};

// Sums by category, in the order the categories were first met (most recent expense first).
using ExpenseBreakdown = QList<std::pair<ExpenseCategory, qint64>>;

// A period's income beside its expenses.
struct FinancialSummary {
    qint64 income = 0;
    qint64 expenses = 0;
    ExpenseBreakdown expensesByCategory{};

    // Breaking even counts as profitable.
    bool isProfitable() const { return income >= expenses; }

    // 0, 0 and no category: the summary without an academic year.
    static const FinancialSummary& empty();

    bool operator==(const FinancialSummary&) const = default;
};

}  // namespace tav
