#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav::host {

// The system's UTF-16 to UTF-8 conversion, with the contract of WideCharToMultiByte(CP_UTF8,
// WC_ERR_INVALID_CHARS, ...): `length` characters of `text` (-1: up to and including the terminator) into `out`
// of `outSize` bytes; with no output (`outSize` 0) it returns the bytes needed. 0 means it failed, which it does
// for invalid UTF-16 such as an unpaired surrogate.
using Utf8Conversion = std::function<int(const char16_t* text, int length, char* out, int outSize)>;

// A UTF-16 text as UTF-8: empty for a null text, an empty one, or one the conversion refuses.
std::string wideToUtf8(const char16_t* text, const Utf8Conversion& convert);

// The arguments handed to the application: the command line as the system split it (none when it could not),
// less the program path, each converted on its own so that one bad argument leaves an empty text in its place.
std::vector<std::string> applicationArguments(const std::optional<std::vector<std::u16string>>& commandLine,
                                              const Utf8Conversion& convert);

}  // namespace tav::host
