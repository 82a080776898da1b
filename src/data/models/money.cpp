/*
 * Provides checked 64-bit addition, subtraction and multiplication for amounts. Each builtin
 * stores the wrapped result and reports whether it overflowed, and an overflow becomes a
 * MoneyOverflowError instead of a returned value.
 */
#include "data/models/money.h"

namespace tav {

MoneyOverflowError::MoneyOverflowError()
    : Error(QStringLiteral("Montant impossible à calculer : le total dépasse la capacité des nombres entiers "
                           "(integer overflow)")) {}

qint64 addMoney(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result)) throw MoneyOverflowError();
    return result;
}

qint64 subtractMoney(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_sub_overflow(a, b, &result)) throw MoneyOverflowError();
    return result;
}

qint64 multiplyMoney(qint64 a, qint64 b) {
    qint64 result = 0;
    if (__builtin_mul_overflow(a, b, &result)) throw MoneyOverflowError();
    return result;
}

}  // namespace tav
