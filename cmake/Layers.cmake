# A layer is a library made of every source file under some folders of src/: static inside the shared
# library `app`, or shared where tests and benchmarks link it (TAV_SHARED_LAYERS). Each test executable
# links only the layers it exercises, so one unfinished layer never breaks another's tests.
# Partial rows are built with designated initializers that leave the absent fields out on purpose.
set(TAV_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# tav_layer(name DIRS folders... DEPS libraries... [PCH kind])
function(tav_layer name)
  cmake_parse_arguments(L "" "PCH" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp"
         "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # Nothing written yet: an interface target keeps the links of later layers valid.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    return()
  endif()
  if(TAV_SHARED_LAYERS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  target_compile_options(${name} PRIVATE ${TAV_WARNINGS})
  if(L_PCH)
    tav_precompile(${name} ${L_PCH})
  endif()
  set_property(GLOBAL APPEND PROPERTY TAV_LAYERS ${name})
endfunction()
