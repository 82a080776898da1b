# The program's executable, alike in the stand-in project and the real program: its sources, its resource script
# (icon, manifest, version block) and the system libraries it calls. The caller gives `host_dir`, the warnings in
# `orbanel_warnings`, extra link options in `orbanel_link_options`, and `plugin_targets`, and defines
# tav_host_rules_win and tav_engine.
set(TAV_MANIFEST_FILE ${CMAKE_CURRENT_LIST_DIR}/orbanel.exe.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orbanel.rc.in ${CMAKE_CURRENT_BINARY_DIR}/orbanel.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/orbanel.rc PROPERTIES
  OBJECT_DEPENDS "${TAV_ICON_FILE};${TAV_MANIFEST_FILE}")
add_executable(orbanel WIN32
  ${CMAKE_CURRENT_LIST_DIR}/win_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_view_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug_console.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/orbanel.rc)
set_target_properties(orbanel PROPERTIES AUTOMOC OFF)
target_include_directories(orbanel PRIVATE ${host_dir} ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(orbanel PRIVATE UNICODE _UNICODE)
target_compile_options(orbanel PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${orbanel_warnings}>)
target_link_options(orbanel PRIVATE -municode ${orbanel_link_options})
target_link_libraries(orbanel PRIVATE tav_host_rules_win tav_engine ${plugin_targets}
  user32 kernel32 shell32 ole32 advapi32 dwmapi)
