#include "presentation/theme/app_style.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyledItemDelegate>

#include <cstdlib>
#include <optional>

namespace tav {
namespace {

// The icon in the grey of disabled text, its shape kept; null for a picture of several colours. Edge pixels
// too faint to carry their colour exactly are not compared.
QPixmap greyedLineIcon(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    std::optional<QRgb> ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) < 96) continue;
            if (!ink) {
                ink = pixel;
                continue;
            }
            const auto apart = [](int a, int b) { return std::abs(a - b) > 16; };
            if (apart(qRed(pixel), qRed(*ink)) || apart(qGreen(pixel), qGreen(*ink)) ||
                apart(qBlue(pixel), qBlue(*ink)))
                return {};
        }
    }
    if (!ink) return {};
    QPixmap grey = pixmap.copy();
    QPainter painter(&grey);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(grey.rect(), theme::hint);
    return grey;
}

}  // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QPixmap AppStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const {
    if (mode == QIcon::Disabled)
        if (QPixmap grey = greyedLineIcon(pixmap); !grey.isNull()) return grey;
    return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
}

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const {
    if (standardIcon == SP_LineEditClearButton) return theme::icon(u"close", theme::hint, 16);
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element == PE_FrameFocusRect) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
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
