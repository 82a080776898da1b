// A system library loaded on first use: its functions called with their header's types, and a missing library
// or function reported in French rather than ending the program.
#include "platform/files/system_library.h"

#include "platform/error/error.h"

#include <gtest/gtest.h>

#include <string>

// A library that is there, and one of its functions that gives its version: zlib's on Linux; on Windows, where
// the program loads its libraries from its own folder, libharu's.
#ifdef _WIN32
#include <hpdf.h>
#define TAV_PRESENT_LIBRARY "libhpdf.dll"
#define TAV_VERSION_START "2."
#else
#include <zlib.h>
#define TAV_PRESENT_LIBRARY "libz.so.1"
#define TAV_VERSION_START "1."
#endif

namespace tav::files {
namespace {

SystemLibrary& present() {
    static SystemLibrary library(TAV_PRESENT_LIBRARY);
    return library;
}

// The macro names the function by its own name, so each system spells its own.
const char* presentVersion() {
#ifdef _WIN32
    return TAV_SYSTEM_FUNCTION(present(), HPDF_GetVersion)();
#else
    return TAV_SYSTEM_FUNCTION(present(), zlibVersion)();
#endif
}

TEST(SystemLibrary, CallsAFunctionOfTheLibraryWithItsHeadersType) {
    const char* version = presentVersion();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).substr(0, 2), TAV_VERSION_START);
    // Once found, the same function at every call.
    EXPECT_EQ(presentVersion(), version);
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
        {TAV_PRESENT_LIBRARY, "tav_fonction_absente",
         "La bibliothèque " TAV_PRESENT_LIBRARY " ne contient pas tav_fonction_absente : réinstallez "
         "l'application."},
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
