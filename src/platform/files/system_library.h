#pragma once

#include <QString>

#include <mutex>

// A system library the program needs only for some of its work (writing a workbook, zipping a backup), loaded
// the first time that work asks for it rather than with the program: with what it brings along (libzip and
// libxlsxwriter both bring OpenSSL's crypto library) it would add a few milliseconds to every start.
//
//   TAV_SYSTEM_FUNCTION(zipLibrary(), zip_open)(path, flags, &error)
//
// calls zip_open from the library that zipLibrary() names, with the type its header gives it, the function
// looked up once. A library or a function that cannot be found throws tav::Error with a French message.
namespace tav::files {

class SystemLibrary {
public:
    // `soname` as the system's loader knows it ("libzip.so.4").
    explicit SystemLibrary(const char* soname) : m_soname(soname) {}

    // The address of `function` in the library, loading it the first time; throws tav::Error when either is missing.
    void* address(const char* function);

private:
    const char* m_soname;
    std::once_flag m_tried;
    void* m_handle = nullptr;
    QString m_failure;
};

}  // namespace tav::files

// The function `name` of `library`, as a pointer of the type its header declares, looked up once per call site.
#define TAV_SYSTEM_FUNCTION(library, name)                                                          \
    ([]() -> decltype(&::name) {                                                                    \
        static const auto function = reinterpret_cast<decltype(&::name)>((library).address(#name)); \
        return function;                                                                            \
    }())
