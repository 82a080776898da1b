/*
 * One libzip handle for the process, loaded on first call.
 */
#include "platform/zip/zip_library.h"

namespace tav::zip {

files::SystemLibrary& zipLibrary() {
    static files::SystemLibrary library(TAV_LIBZIP_SONAME);
    return library;
}

}  // namespace tav::zip
