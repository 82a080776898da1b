#pragma once

namespace tav::host {

// Opens a console of the program's own and sends standard output and error there (for a debugging session
// started without a console).
void openDebugConsole();

}  // namespace tav::host
