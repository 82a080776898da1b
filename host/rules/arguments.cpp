/*
 * Converts UTF-16 text to UTF-8 through a conversion passed in with the WideCharToMultiByte
 * contract, and turns a split command line into the application's arguments.
 */
#include "rules/arguments.h"

namespace tav::host {

std::string wideToUtf8(const char16_t* text, const Utf8Conversion& convert) {
    if (!text) return {};
    // Asked for the whole text with its terminator, so the size counts the terminator too.
    const int withTerminator = convert(text, -1, nullptr, 0);
    // A count of 1 is the terminator alone, an empty text; 0 is a failure.
    if (withTerminator <= 1) return {};
    const int size = withTerminator - 1;
    std::string utf8(static_cast<std::size_t>(size), '\0');
    // The second call passes the length without the terminator, so exactly `size` bytes are
    // written and none is a terminator.
    const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
    if (convert(text, length, utf8.data(), size) == 0) return {};
    return utf8;
}

std::vector<std::string> applicationArguments(const std::optional<std::vector<std::u16string>>& commandLine,
                                              const Utf8Conversion& convert) {
    std::vector<std::string> arguments;
    if (!commandLine) return arguments;
    // Starting at 1 drops the program path; a refused argument still takes its place, as an empty
    // string.
    for (std::size_t i = 1; i < commandLine->size(); ++i)
        arguments.push_back(wideToUtf8((*commandLine)[i].c_str(), convert));
    return arguments;
}

}  // namespace tav::host
