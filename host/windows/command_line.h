#pragma once

#include <string>
#include <vector>

namespace tav::host {

// The process's command-line arguments without the program path, each in UTF-8 ("" for one that is not valid
// UTF-16); empty when the command line cannot be split.
std::vector<std::string> collectArguments();

// A UTF-16 text in UTF-8; "" for a null text or one that is not valid UTF-16.
std::string wideToUtf8(const wchar_t* text);

}  // namespace tav::host
