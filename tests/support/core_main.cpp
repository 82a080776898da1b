#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/child_roles.h"
#include "support/process_end.h"

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    // As the program's engine does: no regular-expression JIT, whose per-thread stack cannot end safely there.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    QCoreApplication app(argc, argv);
    // Started again by one of its tests to play another process.
    if (const int code = tav::testing::runChildRole(); code >= 0) return tav::testing::endProcess(code);
    ::testing::InitGoogleTest(&argc, argv);
    return tav::testing::endProcess(RUN_ALL_TESTS());
}
