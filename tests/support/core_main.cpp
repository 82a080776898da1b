#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/child_roles.h"
#include "support/process_end.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Started again by one of its tests to play another process.
    if (const int code = tav::testing::runChildRole(); code >= 0) return tav::testing::endProcess(code);
    ::testing::InitGoogleTest(&argc, argv);
    return tav::testing::endProcess(RUN_ALL_TESTS());
}
