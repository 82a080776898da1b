# The Windows build's libraries: Qt, libzip, libharu and libxlsxwriter from the toolchain that
# scripts/windows/toolchain.sh builds from Debian's sources, under the names the Linux build gives them, so
# that the layers, the program and the tests link the same targets on both systems.
set(TAV_WINDOWS_TOOLCHAIN "" CACHE PATH "The Windows toolchain (scripts/windows/toolchain.sh prints it)")
if(NOT EXISTS "${TAV_WINDOWS_TOOLCHAIN}/.complete")
  message(FATAL_ERROR "No Windows toolchain at '${TAV_WINDOWS_TOOLCHAIN}': build with `make windows`")
endif()
set(tav_wt ${TAV_WINDOWS_TOOLCHAIN})

# Qt for Windows, with the host's own code generators (moc, rcc, uic) of the same version.
list(APPEND CMAKE_FIND_ROOT_PATH ${tav_wt}/qt ${tav_wt})
list(APPEND CMAKE_PREFIX_PATH ${tav_wt}/qt)
set(QT_HOST_PATH /usr CACHE PATH "")
file(GLOB tav_host_qt_cmake /usr/lib/*/cmake/Qt6HostInfo)
list(GET tav_host_qt_cmake 0 tav_host_qt_cmake)
get_filename_component(tav_host_qt_cmake ${tav_host_qt_cmake} DIRECTORY)
set(QT_HOST_PATH_CMAKE_DIR ${tav_host_qt_cmake} CACHE PATH "")
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Concurrent)
set(TAV_WINDOWS_QT ${tav_wt}/qt)

# A DLL of the toolchain as an imported target.
function(tav_windows_library target dll implib include)
  add_library(${target} SHARED IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${tav_wt}/bin/${dll}
    IMPORTED_IMPLIB ${tav_wt}/lib/${implib}
    INTERFACE_INCLUDE_DIRECTORIES ${tav_wt}/${include})
endfunction()
tav_windows_library(PkgConfig::LIBZIP libzip.dll libzip.dll.a include)
tav_windows_library(PkgConfig::XLSXWRITER libxlsxwriter.dll libxlsxwriter.dll.a include)
tav_windows_library(tav_hpdf_dll libhpdf.dll libhpdf.dll.a include)
add_library(tav_hpdf INTERFACE)
target_link_libraries(tav_hpdf INTERFACE tav_hpdf_dll)

# zlib as Debian builds it for mingw, linked into each module that needs it.
add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES
  IMPORTED_LOCATION /usr/x86_64-w64-mingw32/lib/libz.a
  INTERFACE_INCLUDE_DIRECTORIES /usr/x86_64-w64-mingw32/include)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${tav_wt}/include)

# SQLite, compiled from Debian's source with Debian's own options, is the library that the host's SQLite
# plug-in provides: the application links that plug-in's DLL.
add_library(sqlite3libraryplugin SHARED
  ${tav_wt}/sqlite/sqlite3.c
  ${PROJECT_SOURCE_DIR}/host/windows/plugins/sqlite3_library_plugin.cpp)
set_target_properties(sqlite3libraryplugin PROPERTIES PREFIX "")
target_include_directories(sqlite3libraryplugin PUBLIC ${tav_wt}/sqlite PRIVATE ${PROJECT_SOURCE_DIR}/host)
target_compile_definitions(sqlite3libraryplugin PRIVATE
  "SQLITE_API=__declspec(dllexport)" TAV_PLUGIN_BUILDING
  SQLITE_SECURE_DELETE SQLITE_ENABLE_COLUMN_METADATA SQLITE_ENABLE_FTS3 SQLITE_ENABLE_FTS3_PARENTHESIS
  SQLITE_ENABLE_RTREE=1 SQLITE_SOUNDEX=1 SQLITE_ENABLE_UNLOCK_NOTIFY SQLITE_OMIT_LOOKASIDE=1
  SQLITE_ENABLE_DBSTAT_VTAB SQLITE_ALLOW_ROWID_IN_VIEW SQLITE_ENABLE_UPDATE_DELETE_LIMIT=1
  SQLITE_ENABLE_LOAD_EXTENSION SQLITE_ENABLE_JSON1 SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_THREADSAFE=1
  SQLITE_ENABLE_FTS3_TOKENIZER=1 SQLITE_USE_URI=1 SQLITE_MAX_SCHEMA_RETRY=25 SQLITE_ENABLE_PREUPDATE_HOOK
  SQLITE_ENABLE_SESSION SQLITE_ENABLE_STMTVTAB SQLITE_MAX_VARIABLE_NUMBER=250000)
# SQLite's own code is not ours to warn about.
set_source_files_properties(${tav_wt}/sqlite/sqlite3.c PROPERTIES COMPILE_OPTIONS "-w")
add_library(PkgConfig::SQLITE3 ALIAS sqlite3libraryplugin)

# libzip and libxlsxwriter are loaded the first time they are needed, from the program's folder.
add_library(tav_libzip_headers INTERFACE)
target_include_directories(tav_libzip_headers INTERFACE ${tav_wt}/include)
target_compile_definitions(tav_libzip_headers INTERFACE TAV_LIBZIP_SONAME="libzip.dll")
add_library(tav_xlsxwriter_headers INTERFACE)
target_include_directories(tav_xlsxwriter_headers INTERFACE ${tav_wt}/include)
target_compile_definitions(tav_xlsxwriter_headers INTERFACE TAV_XLSXWRITER_SONAME="libxlsxwriter.dll")

# The runtime of the compiler, which Qt's DLLs and the program's share.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE found
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "${dll} of the mingw-w64 compiler was not found")
  endif()
  list(APPEND TAV_WINDOWS_RUNTIME_DLLS ${found})
endforeach()
set(TAV_WINDOWS_TOOLCHAIN_DLLS ${tav_wt}/bin/libzip.dll ${tav_wt}/bin/libxlsxwriter.dll ${tav_wt}/bin/libhpdf.dll)
