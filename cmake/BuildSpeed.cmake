# How the project builds quickly: the layers as shared libraries where many programs link them, a fast
# linker, debug information kept out of the links, Qt's code generator started early, and precompiled
# headers with clang.

# Every test and benchmark program links the layers: as shared libraries they are linked once, not
# copied into each program. A build of the application alone keeps them static inside `app`.
# Not on Windows, where each DLL would keep its own copy of the inline definitions (the state entries) that
# the layers share.
if((TAV_BUILD_TESTS OR TAV_BUILD_BENCH) AND NOT WIN32)
  set(tav_shared_default ON)
else()
  set(tav_shared_default OFF)
endif()
option(TAV_SHARED_LAYERS "Build the layers as shared libraries" ${tav_shared_default})
if(TAV_SHARED_LAYERS)
  # A call inside a layer stays a direct call, as it would in a static build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-semantic-interposition)
  endif()
endif()

# lld (or mold) links in a fraction of the time of the default linker.
include(CheckLinkerFlag)
foreach(linker mold lld)
  string(TOUPPER ${linker} upper)
  check_linker_flag(CXX "-fuse-ld=${linker}" TAV_HAS_${upper})
  if(TAV_HAS_${upper})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# Debug information goes beside the objects (.dwo) rather than through every link.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  string(APPEND CMAKE_C_FLAGS_DEBUG " -gsplit-dwarf")
  string(APPEND CMAKE_CXX_FLAGS_DEBUG " -gsplit-dwarf")
endif()


# Qt's code generator starts with the build instead of waiting for the libraries a target links.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Precompiled headers, with clang, and with GCC for Windows: one per kind of unit (the lower layers, the
# screens, the tests, the screen tests), built once by a small holder library and reused by every target of
# that kind. (With GCC on Linux they were measured slower than none: its header image is loaded whole by each
# compilation. For Windows, where the build is optimised and Qt's headers weigh more, a screen's unit takes
# 40 % less time with them.) CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them off.
set(TAV_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/precompiled)
set(TAV_TEST_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/support/precompiled)
function(tav_pch_holder kind headers)
  set(holder tav_pch_${kind})
  if(TARGET ${holder})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Holds the precompiled headers of its kind.\n")
  endif()
  add_library(${holder} OBJECT ${source})
  target_link_libraries(${holder} PRIVATE ${ARGN})
  target_precompile_headers(${holder} PRIVATE ${headers})
endfunction()

# tav_precompile(target core|widgets|tests|gui_tests)
function(tav_precompile target kind)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS OR NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR WIN32))
    return()
  endif()
  set(core ${TAV_PCH_DIR}/core.h)
  set(widgets ${TAV_PCH_DIR}/widgets.h)
  set(tests ${TAV_TEST_PCH_DIR}/tests.h)
  if(kind STREQUAL "core")
    tav_pch_holder(core "${core}" Qt6::Core)
  elseif(kind STREQUAL "widgets")
    tav_pch_holder(widgets "${core};${widgets}" Qt6::Widgets)
  elseif(kind STREQUAL "tests")
    tav_pch_holder(tests "${core};${tests}" Qt6::Core GTest::gtest GTest::gmock)
  elseif(kind STREQUAL "gui_tests")
    # Qt's network module too, as every program of the screens' tests has it through the presentation: GCC takes
    # a precompiled header only where Qt's module macros are those it was made with.
    tav_pch_holder(gui_tests "${core};${widgets};${tests};${TAV_TEST_PCH_DIR}/gui_tests.h"
                   Qt6::Widgets Qt6::Network Qt6::Test GTest::gtest GTest::gmock)
  else()
    message(FATAL_ERROR "tav_precompile: unknown kind ${kind}")
  endif()
  target_precompile_headers(${target} REUSE_FROM tav_pch_${kind})
endfunction()
