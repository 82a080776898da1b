#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the money screens (accounting and the dashboard) (each a name in the theme's table,
// presentation/theme/icons.h).
namespace tav::money {

enum class Icon {
    TrendUp,      // receipts
    TrendDown,    // expenses
    Wallet,       // a result
    Warning,      // a deficit
    MinusCircle,  // "Nouvelle dépense"
    ArrowIn,      // a payment received
    ArrowOut,     // a salary paid
};

QIcon icon(Icon icon, const QColor& colour, int size = 18);

}  // namespace tav::money
