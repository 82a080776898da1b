#include <QApplication>
#include <gtest/gtest.h>

#include "support/child_roles.h"
#include "support/process_end.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Wine passes no QT_ variable on to a Windows program: the offscreen platform's font folder comes under a
    // name of ours there.
    if (!qEnvironmentVariableIsEmpty("TAV_TEST_FONT_FOLDER")) qputenv("QT_QPA_FONTDIR", qgetenv("TAV_TEST_FONT_FOLDER"));
#ifdef Q_OS_WIN
    // As the program's engine does: no regular-expression JIT, whose per-thread stack cannot end safely there.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    QApplication app(argc, argv);
    // Started again by one of its tests to play another process.
    if (const int code = tav::testing::runChildRole(); code >= 0) return tav::testing::endProcess(code);
    ::testing::InitGoogleTest(&argc, argv);
    return tav::testing::endProcess(RUN_ALL_TESTS());
}
