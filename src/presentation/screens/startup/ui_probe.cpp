#include "presentation/screens/startup/ui_probe.h"

#include "platform/files/staged_file.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>

namespace tav {
namespace {

constexpr int kProbeIntervalMs = 250;

QString oneLine(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

QString shownText(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        return field->echoMode() == QLineEdit::Normal ? field->text() : QString();
    return {};
}

// A rectangle of `widget`'s own coordinates, in the screen's pixels (what a program outside clicks at).
QString onScreen(const QWidget& widget, const QRect& local) {
    const qreal ratio = widget.devicePixelRatioF();
    const QPoint topLeft = widget.mapToGlobal(local.topLeft());
    const auto px = [ratio](int value) { return QString::number(std::lround(value * ratio)); };
    return QStringList{px(topLeft.x()), px(topLeft.y()), px(local.width()), px(local.height())}.join(QLatin1Char('\t'));
}

void addCells(const QAbstractItemView& view, QStringList& lines) {
    const QAbstractItemModel* model = view.model();
    const QWidget* port = view.viewport();
    if (!model || !port) return;
    const QRect shown = port->rect();
    // The rows in view only, from the first one at the top: the rows run down the view in their order, and a
    // list of thousands is not gone through on every turn.
    const QModelIndex top = view.indexAt(shown.topLeft() + QPoint(1, 1));
    const int rows = model->rowCount(view.rootIndex());
    const int columns = model->columnCount(view.rootIndex());
    for (int row = top.isValid() ? top.row() : 0; row < rows; ++row) {
        bool below = true;
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, view.rootIndex());
            const QRect place = view.visualRect(index);
            if (place.isEmpty() || place.top() <= shown.bottom()) below = false;
            const QRect cell = place.intersected(shown);
            if (cell.isEmpty()) continue;
            lines << QStringList{QStringLiteral("cell"), view.objectName(), QString::number(row), QString::number(column),
                                 onScreen(*port, cell), oneLine(index.data(Qt::DisplayRole).toString())}
                         .join(QLatin1Char('\t'));
        }
        if (below) break;
    }
}

void addWidget(const QWidget& widget, QStringList& lines) {
    if (widget.objectName().isEmpty() || widget.objectName().startsWith(QLatin1String("qt_"))) return;
    // The part on the screen: a control half scrolled away is clicked where it shows.
    const QRect shown = widget.isVisible() ? widget.visibleRegion().boundingRect() : QRect();
    if (shown.isEmpty()) return;
    lines << QStringList{QStringLiteral("widget"), widget.objectName(), onScreen(widget, shown),
                         oneLine(shownText(widget))}
                 .join(QLatin1Char('\t'));
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) addCells(*view, lines);
}

// A window's controls, its dialogs left to their own turn as windows.
void addTree(const QWidget& widget, QStringList& lines) {
    addWidget(widget, lines);
    for (const QObject* child : widget.children())
        if (const auto* inner = qobject_cast<const QWidget*>(child); inner && !inner->isWindow()) addTree(*inner, lines);
}

// The names from the window down to `widget`, the unnamed ones left out: "loginScreen/pinInput/pinField".
QString namedPath(const QWidget* widget) {
    QStringList names;
    for (; widget; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty()) names.prepend(widget->objectName());
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char('/'));
}

}  // namespace

QStringList uiProbeLines() {
    QStringList lines;
    lines << QStringLiteral("focus\t") + namedPath(QApplication::focusWidget());
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) addTree(*top, lines);
    return lines;
}

void startUiProbe(QObject* owner, const QString& file) {
    auto* timer = new QTimer(owner);
    auto written = std::make_shared<QStringList>();
    QObject::connect(timer, &QTimer::timeout, timer, [file, written] {
        const QStringList lines = uiProbeLines();
        if (lines == *written) return;
        // Whole, but not written through to the disk: the probe is read while the program runs, and a sync on
        // every change would hold the window on a slow disk.
        try {
            files::replaceWith(file, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), false);
            *written = lines;
        } catch (const files::WriteError&) {
        }
    });
    timer->start(kProbeIntervalMs);
}

void startUiProbeFromEnvironment(QObject* owner) {
    const QString file = qEnvironmentVariable("TAV_UI_PROBE");
    if (!file.isEmpty()) startUiProbe(owner, file);
}

}  // namespace tav
