#pragma once

#include "platform/error/error.h"

#include <QtGlobal>

// Arithmetic on whole FCFA that never wraps around silently: a result that does not fit in 64 bits is an
// error, as SQLite's own SUM() stops with "integer overflow" rather than give a wrong total.
namespace tav {

class MoneyOverflowError : public Error {
public:
    MoneyOverflowError();
};

qint64 addMoney(qint64 a, qint64 b);
qint64 subtractMoney(qint64 a, qint64 b);
qint64 multiplyMoney(qint64 a, qint64 b);

// Adds `amount` to `total` in place.
inline void addTo(qint64& total, qint64 amount) {
    total = addMoney(total, amount);
}

}  // namespace tav
