#pragma once

// Walking a window with Tab as a keyboard user does, and checking that every stop shows where the focus is:
// the focused widget is on screen, it paints something with the focus that it does not paint without it, and
// the window's picture changed with the step (a step onto a stop that looks like the one before, a cell of a
// row drawn whole for instance, is a stop the user cannot see).
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tav::testing {

// "QPushButton#studentsImport at 812,16 120x38" for the failure messages.
inline QString describeWidget(const QWidget* widget) {
    if (!widget) return QStringLiteral("(aucun)");
    const QRect at(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return QStringLiteral("%1#%2 at %3,%4 %5x%6")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height());
}

// The widget's picture with the focus and without it differ. The focus is taken away and given back (as a Tab
// would give it).
inline bool paintsItsFocus(QWidget* widget) {
    const auto picture = [widget] {
        // A view draws its focus in its viewport, which grab() of the view paints too.
        QTest::qWait(1);
        return widget->grab().toImage();
    };
    const QImage focused = picture();
    widget->clearFocus();
    const QImage plain = picture();
    widget->setFocus(Qt::TabFocusReason);
    return focused != plain;
}

// One stop of a walk, described for the failure messages, with what was wrong with it (empty: nothing).
struct FocusStop {
    QString widget;
    QStringList faults;
};

// Presses Tab (Shift+Tab when `backwards`) `steps` times from the focus widget of `window`, checking each stop;
// stops early when the focus comes back to where it started. `window` is what the user sees (the main window,
// or the dialog the walk is in).
inline std::vector<FocusStop> walkTab(QWidget* window, int steps, bool backwards = false) {
    std::vector<FocusStop> stops;
    QApplication::setCursorFlashTime(0);  // a blinking text cursor would make two pictures differ
    QWidget* first = QApplication::focusWidget();
    QImage before = window->grab().toImage();
    for (int step = 0; step < steps; ++step) {
        QWidget* from = QApplication::focusWidget();
        if (!from) {
            stops.push_back({QStringLiteral("(aucun)"), {QStringLiteral("no focus to start from")}});
            break;
        }
        QTest::keyClick(from, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QTest::qWait(5);
        QWidget* focus = QApplication::focusWidget();
        FocusStop stop{describeWidget(focus), {}};
        if (!focus) {
            stop.faults << QStringLiteral("the focus went nowhere");
            stops.push_back(stop);
            break;
        }
        if (!focus->isVisible()) stop.faults << QStringLiteral("hidden");
        if (focus->width() <= 0 || focus->height() <= 0) stop.faults << QStringLiteral("of no size");
        if (focus->visibleRegion().isEmpty()) stop.faults << QStringLiteral("out of sight");
        const QImage after = window->grab().toImage();
        if (after == before) stop.faults << QStringLiteral("nothing changed on screen");
        if (!paintsItsFocus(focus)) stop.faults << QStringLiteral("paints no focus");
        before = window->grab().toImage();
        stops.push_back(stop);
        if (focus == first) break;
    }
    return stops;
}

// Fails with every stop of the walk listed, the faulty ones marked.
inline void expectEveryStopShown(const std::vector<FocusStop>& stops, const QString& walk) {
    QStringList lines;
    bool faulty = false;
    for (const FocusStop& stop : stops) {
        faulty = faulty || !stop.faults.isEmpty();
        lines << (stop.faults.isEmpty() ? QStringLiteral("   ") : QStringLiteral("!! ")) + stop.widget +
                     (stop.faults.isEmpty() ? QString()
                                            : QStringLiteral(": ") + stop.faults.join(QStringLiteral(", ")));
    }
    EXPECT_FALSE(faulty) << walk.toStdString() << ":\n" << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(stops.empty()) << walk.toStdString();
}

}  // namespace tav::testing
