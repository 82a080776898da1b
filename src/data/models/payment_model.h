#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <set>

namespace tav {

enum class PaymentType { inscription, mensualite, cantine, transport, fourniture, examen, autre };

template <>
struct EnumTable<PaymentType> {
    static constexpr const char* typeName = "PaymentType";
    static constexpr PaymentType fallback = PaymentType::autre;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<PaymentType>, 7> entries{{
        {PaymentType::inscription, "inscription", "inscription", "Inscription"},
        {PaymentType::mensualite, "mensualite", "mensualite", "Mensualité"},
        {PaymentType::cantine, "cantine", "cantine", "Cantine"},
        {PaymentType::transport, "transport", "transport", "Transport"},
        {PaymentType::fourniture, "fourniture", "fourniture", "Fournitures"},
        {PaymentType::examen, "examen", "examen", "Frais d'examen"},
        {PaymentType::autre, "autre", "autre", "Autre"},
    }};
};
using PaymentTypeX = EnumX<PaymentType>;

enum class PaymentMethod { especes, wave, orangeMoney, virement, cheque };

template <>
struct EnumTable<PaymentMethod> {
    static constexpr const char* typeName = "PaymentMethod";
    static constexpr PaymentMethod fallback = PaymentMethod::especes;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<PaymentMethod>, 5> entries{{
        {PaymentMethod::especes, "especes", "especes", "Espèces"},
        {PaymentMethod::wave, "wave", "wave", "Wave"},
        {PaymentMethod::orangeMoney, "orangeMoney", "orangeMoney", "Orange Money"},
        {PaymentMethod::virement, "virement", "virement", "Virement"},
        {PaymentMethod::cheque, "cheque", "cheque", "Chèque"},
    }};
};
using PaymentMethodX = EnumX<PaymentMethod>;

// One fee payment (payments_table).
struct PaymentModel {
    QString id{};
    QString studentId{};
    QString receiptNumber{};
    PaymentType type = PaymentType::autre;
    qint64 amount = 0;
    std::optional<qint64> month{};  // calendar month of a monthly fee
    PaymentMethod method = PaymentMethod::especes;
    std::optional<QString> reference{};
    QDateTime paidAt{};
    QString academicYear{};
    std::optional<QString> receivedBy{};
    std::optional<QString> notes{};
    QDateTime createdAt{};

    // The payment's wording: "Mensualité Octobre", "Inscription"...
    QString label() const;

    // The name of a school month, 10 "Octobre" to 6 "Juin"; nothing for the other months.
    static std::optional<QString> monthName(qint64 month);

    bool operator==(const PaymentModel&) const = default;
};

// A pupil's fee balance for one academic year; amounts in whole FCFA.
struct StudentBalance {
    qint64 registrationDue = 0;     // after the scholarship
    qint64 monthlyDue = 0;          // one instalment, after the scholarship
    qint64 registrationPaid = 0;    // inscription
    qint64 monthlyPaid = 0;         // mensualite
    qint64 otherPaid = 0;           // fourniture, examen, autre
    std::set<qint64> paidMonths{};  // months of the mensualite payments
    qint64 monthlyServicesDue = 0;  // the subscribed services, net of their discounts
    qint64 servicesPaid = 0;        // cantine, transport

    // The nine billed months, in school order.
    static QList<qint64> schoolMonths();

    qint64 totalExpected() const;
    qint64 totalPaid() const;
    // What is still owed, never below 0; other payments do not reduce it.
    qint64 remaining() const;
    // Share of the year paid; 1 when nothing is expected; may exceed 1.
    double progress() const;
    QList<qint64> unpaidMonths() const;

    bool operator==(const StudentBalance&) const = default;
};

}  // namespace tav
