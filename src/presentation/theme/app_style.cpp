#include "presentation/theme/app_style.h"

#include "presentation/theme/keyboard_habits.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace tav {

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AppStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    KeyboardHabits::instance().adopt(widget);
    // The combo box's own delegates ignore the style sheet's item rules. Only those are replaced (a screen's
    // own delegate stays), and the one set here stays too: the box swaps only delegates of its own kinds.
    // Asking a box for its delegate builds its drop-down: a box whose drop-down is not made yet is seen to
    // when the drop-down itself is first shown (and polished), not built for every box shown.
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (combo) {
        if (!combo->findChild<QAbstractItemView*>()) return;
    } else if (widget->inherits("QComboBoxPrivateContainer")) {
        combo = qobject_cast<QComboBox*>(widget->parentWidget());
    }
    if (!combo) return;
    const QAbstractItemDelegate* current = combo->itemDelegate();
    if (current && (current->inherits("QComboBoxDelegate") || current->inherits("QComboMenuDelegate")))
        combo->setItemDelegate(new QStyledItemDelegate(combo));
}

}  // namespace tav

#include "moc_app_style.cpp"
