#pragma once

#include "platform/files/system_library.h"

namespace tav::zip {

// libzip, loaded the first time an archive is read or written.
files::SystemLibrary& zipLibrary();

}  // namespace tav::zip

// A libzip function, called through the library loaded on first use: ZIP_FUNCTION(zip_open)(path, flags, &error).
#define ZIP_FUNCTION(name) TAV_SYSTEM_FUNCTION(::tav::zip::zipLibrary(), name)
