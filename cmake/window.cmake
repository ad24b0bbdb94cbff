# The interface shared by every host with a screen (its look, its input, text measured with the
# app's fonts) and the desktop window of `orrery`. Needs the text stack and the renderer.
if(TARGET orrery_text)
  add_library(orrery_measure STATIC src/interface/font_measure.cpp)
  target_link_libraries(orrery_measure PUBLIC orrery_engine orrery_text)
  target_link_libraries(orrery_drive PUBLIC orrery_measure)
  if(TARGET orrery_fonts)
    add_dependencies(orrery_drive orrery_fonts)
  endif()
endif()
if(TARGET orrery_render AND TARGET orrery_measure)
  add_library(orrery_interface STATIC src/interface/interface_pass.cpp
    src/interface/interface_input.cpp src/interface/facts_sizes.cpp
    src/interface/screen_digest.cpp)
  target_link_libraries(orrery_interface PUBLIC orrery_engine orrery_render orrery_measure
    orrery_headless)
  # The core of every host with a screen (src/app/host), and the desktop window around it.
  file(GLOB HOST_SOURCES CONFIGURE_DEPENDS src/app/host/*.cpp)
  add_library(orrery_host STATIC ${HOST_SOURCES})
  target_link_libraries(orrery_host PUBLIC orrery_drive orrery_interface orrery_render
    orrery_headless)
  add_library(orrery_window OBJECT src/app/window/window_app.cpp)
  target_link_libraries(orrery_window PUBLIC orrery_host orrery_drive orrery_interface
    orrery_desktop SDL2::SDL2)
  target_link_libraries(orrery PRIVATE orrery_window orrery_host orrery_interface orrery_render
    orrery_measure orrery_text orrery_desktop SDL2::SDL2 SDL2_mixer::SDL2_mixer)
  target_compile_definitions(orrery PRIVATE ORRERY_WINDOW=1)
  if(TARGET orrery_assets)
    add_dependencies(orrery orrery_assets)
  endif()
  if(TARGET orrery_fonts)
    add_dependencies(orrery orrery_fonts)
  endif()
endif()
# The credits name every file of the assets folder, the fonts included.
if(TARGET orrery_assets AND TARGET orrery_fonts)
  add_dependencies(orrery_assets orrery_fonts)
endif()

# What a bare window of the same kind is resident in, for bench/window.
if(TARGET orrery_render)
  add_executable(orrery_gl_floor tools/gl_floor.cpp)
  target_link_libraries(orrery_gl_floor PRIVATE SDL2::SDL2 PkgConfig::EPOXY)
  target_include_directories(orrery_gl_floor PRIVATE ${CMAKE_SOURCE_DIR}/src)
endif()

# The interface's own tests (tests/interface) need the interface the hosts share.
if(TARGET orrery_interface_tests AND TARGET orrery_interface)
  target_link_libraries(orrery_interface_tests PRIVATE orrery_interface)
endif()

# The window's tests reach the interface's input, which every host with a screen shares.
if(TARGET orrery_window_tests AND TARGET orrery_interface)
  target_link_libraries(orrery_window_tests PRIVATE orrery_interface)
endif()

# The host core's tests drive it with no window: its input, its gestures, its paths.
if(TARGET orrery_host_tests AND TARGET orrery_host)
  target_link_libraries(orrery_host_tests PRIVATE orrery_host)
endif()
