# Every library comes from Debian packages; scripts/bootstrap.sh installs them. The Windows build takes them
# from the toolchain built from Debian's sources instead.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsDependencies.cmake)
  return()
endif()

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Concurrent)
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
find_package(ZLIB REQUIRED)

# libzip and libxlsxwriter are loaded by the program the first time it needs them (both bring OpenSSL's crypto
# library along, a few milliseconds of every start otherwise): the layers that use them take their headers and
# the name the system's loader knows them by, and do not link them. Tests and benchmarks that call them
# directly link PkgConfig::LIBZIP or PkgConfig::XLSXWRITER themselves.
function(tav_loaded_on_first_use target package define)
  find_library(found NAMES ${${package}_LIBRARIES} HINTS ${${package}_LIBRARY_DIRS} NO_CACHE)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${found} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME +([^\n ]+)" matched "${dynamic}")
  if(failed OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "The loader's name of ${found} could not be read (objdump -p)")
  endif()
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${${package}_INCLUDE_DIRS})
  target_compile_definitions(${target} INTERFACE ${define}="${CMAKE_MATCH_1}")
endfunction()
tav_loaded_on_first_use(tav_libzip_headers LIBZIP TAV_LIBZIP_SONAME)
tav_loaded_on_first_use(tav_xlsxwriter_headers XLSXWRITER TAV_XLSXWRITER_SONAME)
