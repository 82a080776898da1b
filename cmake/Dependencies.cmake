# Every library comes from Debian packages; scripts/bootstrap.sh installs them.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Concurrent Pdf)
find_package(PkgConfig REQUIRED)

# libzip's CMake package is broken on Debian 12, so these go through pkg-config.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

find_path(HPDF_INCLUDE_DIR hpdf.h)
find_library(HPDF_LIBRARY NAMES hpdf)
if(NOT HPDF_INCLUDE_DIR OR NOT HPDF_LIBRARY)
  message(FATAL_ERROR "libharu (libhpdf-dev) is missing: run scripts/bootstrap.sh")
endif()
add_library(tav_hpdf INTERFACE)
target_include_directories(tav_hpdf INTERFACE ${HPDF_INCLUDE_DIR})
target_link_libraries(tav_hpdf INTERFACE ${HPDF_LIBRARY})

find_package(nlohmann_json REQUIRED)
