// A system library loaded on first use: its functions called with their header's types, and a missing library
// or function reported in French rather than ending the program.
#include "platform/files/system_library.h"

#include "platform/error/error.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

namespace tav::files {
namespace {

SystemLibrary& zlib() {
    static SystemLibrary library("libz.so.1");
    return library;
}

TEST(SystemLibrary, CallsAFunctionOfTheLibraryWithItsHeadersType) {
    const char* version = TAV_SYSTEM_FUNCTION(zlib(), zlibVersion)();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).substr(0, 2), "1.");
    // Once found, the same function at every call.
    EXPECT_EQ(TAV_SYSTEM_FUNCTION(zlib(), zlibVersion)(), version);
}

TEST(SystemLibrary, AMissingLibraryOrFunctionIsAFrenchErrorEveryTimeItIsAsked) {
    struct Case {
        const char* soname;
        const char* function;
        const char* message;
    };
    const Case cases[] = {
        {"libtavelune-absente.so.1", "zlibVersion",
         "La bibliothèque libtavelune-absente.so.1 n'a pas pu être chargée : réinstallez l'application."},
        {"libz.so.1", "tav_fonction_absente",
         "La bibliothèque libz.so.1 ne contient pas tav_fonction_absente : réinstallez l'application."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        SystemLibrary library(c.soname);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                library.address(c.function);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                // The system's own reason may follow on a line of its own.
                EXPECT_EQ(e.message().section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.message));
            }
        }
    }
}

}  // namespace
}  // namespace tav::files
