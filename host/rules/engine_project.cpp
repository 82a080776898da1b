/*
 * Builds the engine's file paths by joining the asset folder, the ICU data file and the AOT
 * library name to the data folder with backslashes.
 */
#include "rules/engine_project.h"

namespace tav::host {

EngineProject engineProjectIn(const std::wstring& dataFolder) {
    EngineProject project;
    project.assetsPath = dataFolder + L"\\" + kEngineAssetsFolder;
    project.icuDataPath = dataFolder + L"\\icudtl.dat";
    project.aotLibraryPath = dataFolder + L"\\app.so";
    return project;
}

}  // namespace tav::host
