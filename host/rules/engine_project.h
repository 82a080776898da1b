#pragma once

#include <string>
#include <vector>

namespace tav::host {

// Where the engine finds its own files and the application library, relative to the program's folder;
// the engine resolves them. Paths use the Windows separator: they are handed to the Windows engine.
struct EngineProject {
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring aotLibraryPath;
    std::string entryPoint;                        // empty: the application library's default entry point
    std::vector<std::string> entryPointArguments;  // UTF-8
};

// The engine's asset folder inside the data folder; the engine's packaging lays it out under this name.
inline constexpr const wchar_t* kEngineAssetsFolder = L"engine_assets";

// The project for the engine files laid out in `dataFolder` (the host uses "data"), with no arguments yet.
EngineProject engineProjectIn(const std::wstring& dataFolder);

}  // namespace tav::host
