# The Windows program as the school installs it, in the project's Windows build: orbanel.exe with its
# resources, the engine over Qt (tav_engine.dll), the four plug-ins, the application library (data\app.so), and
# the DLLs and Qt plug-ins they load. The build folder's bin/ holds them laid out as installed, so that the
# program runs from there; `cmake --install` copies that layout, without the tests, to a folder of its own.
set(host_dir ${PROJECT_SOURCE_DIR}/host)
set(TAV_ICON_FILE "" CACHE FILEPATH "The program's icon (.ico), drawn by the icon tool of the Linux build")
if(NOT EXISTS "${TAV_ICON_FILE}")
  message(FATAL_ERROR "The program's icon '${TAV_ICON_FILE}' is missing: build with `make windows`")
endif()

add_library(tav_host_rules_win STATIC
  ${host_dir}/rules/arguments.cpp
  ${host_dir}/rules/engine_project.cpp
  ${host_dir}/rules/native_plugins.cpp
  ${host_dir}/rules/title_bar_theme.cpp
  ${host_dir}/rules/window_placement.cpp)
target_include_directories(tav_host_rules_win PUBLIC ${host_dir})
target_compile_options(tav_host_rules_win PRIVATE ${TAV_WARNINGS})

# The engine: Qt driven by the host's message loop. Qt finds its plug-ins and translations in the engine's
# asset folder through the qt.conf it carries.
add_library(tav_engine SHARED ${host_dir}/engine/qt/qt_engine.cpp ${host_dir}/engine/engine_embedding.h)
set_target_properties(tav_engine PROPERTIES PREFIX "" AUTOMOC OFF)
target_include_directories(tav_engine PRIVATE ${host_dir})
target_compile_definitions(tav_engine PRIVATE TAV_ENGINE_BUILDING UNICODE _UNICODE)
target_link_libraries(tav_engine PRIVATE Qt6::Widgets version)
target_compile_options(tav_engine PRIVATE ${TAV_WARNINGS})
qt_add_resources(tav_engine engine_paths PREFIX "/qt/etc" FILES qt.conf)

# The four plug-ins, each with its registration function.
add_library(connectivityplugin SHARED plugins/connectivity_plugin.cpp)
target_link_libraries(connectivityplugin PRIVATE Qt6::Network)
add_library(urllauncherplugin SHARED plugins/url_launcher_plugin.cpp)
# The printing plug-in is the program's printing module too: the system print dialog, after which the application
# draws the document's pages onto the printer chosen.
add_library(printingplugin SHARED plugins/printing_plugin.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/printing/printing_module.cpp)
target_include_directories(printingplugin PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(printingplugin PRIVATE Qt6::PrintSupport Qt6::Widgets)
foreach(plugin connectivityplugin urllauncherplugin printingplugin)
  set_target_properties(${plugin} PROPERTIES PREFIX "")
  target_include_directories(${plugin} PRIVATE ${host_dir})
  target_compile_definitions(${plugin} PRIVATE TAV_PLUGIN_BUILDING)
  target_compile_options(${plugin} PRIVATE ${TAV_WARNINGS})
endforeach()
set(plugin_targets connectivityplugin printingplugin sqlite3libraryplugin urllauncherplugin)

set(orbanel_warnings ${TAV_WARNINGS})
set(orbanel_link_options)
include(${CMAKE_CURRENT_LIST_DIR}/orbanel_target.cmake)
add_dependencies(orbanel app)

# What the program loads, beside it: Qt's DLLs, the libraries of the toolchain, the compiler's runtime.
set(qt_bin ${TAV_WINDOWS_QT}/bin)
set(qt_plugins ${TAV_WINDOWS_QT}/plugins)
set(program_dlls ${TAV_WINDOWS_RUNTIME_DLLS} ${TAV_WINDOWS_TOOLCHAIN_DLLS})
foreach(module Core Gui Widgets Network PrintSupport Concurrent)
  list(APPEND program_dlls ${qt_bin}/Qt6${module}.dll)
endforeach()
# Qt's plug-ins that the program loads: the window system, TLS for publishing, and the JPEG pictures a school
# may pick for its logo, signature or seal. (Qt's backend of Windows' network list manager needs WRL, which
# mingw-w64 lacks: the network status comes from the interfaces and the periodic check.)
set(engine_plugins platforms/qwindows.dll tls/qschannelbackend.dll imageformats/qjpeg.dll)
set(engine_assets data/engine_assets)
file(COPY ${program_dlls} DESTINATION ${CMAKE_BINARY_DIR}/bin)
foreach(plugin IN LISTS engine_plugins)
  get_filename_component(category ${plugin} DIRECTORY)
  file(COPY ${qt_plugins}/${plugin} DESTINATION ${CMAKE_BINARY_DIR}/bin/${engine_assets}/plugins/${category})
  install(FILES ${qt_plugins}/${plugin} DESTINATION ${engine_assets}/plugins/${category})
endforeach()
# Qt's own texts in French (its dialogs' buttons, the print dialog), as Debian ships them.
set(qt_french /usr/share/qt6/translations/qtbase_fr.qm)
if(NOT EXISTS ${qt_french})
  message(FATAL_ERROR "${qt_french} is missing: install qt6-translations-l10n")
endif()
file(COPY ${qt_french} DESTINATION ${CMAKE_BINARY_DIR}/bin/${engine_assets}/translations)
install(FILES ${qt_french} DESTINATION ${engine_assets}/translations)

install(TARGETS orbanel tav_engine ${plugin_targets} RUNTIME DESTINATION .)
install(TARGETS app RUNTIME DESTINATION data)
install(FILES ${program_dlls} DESTINATION .)
