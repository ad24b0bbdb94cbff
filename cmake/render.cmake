# The renderer: the scene's models and the interface primitives through OpenGL 3.3 core, written
# to the subset OpenGL ES 3.0 and WebGL 2 share. It knows the engine and GL, never a window
# system. Desktop builds load GL through libepoxy; the web and Android builds use GLES3 directly.
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

if(NOT TARGET orrery_text)
  # Until the text stack's own target is in the tree: its header only. The renderer's tests
  # then link a stand-in of the few text functions they reach (tests/support/text_standin.cpp).
  add_library(orrery_text INTERFACE)
  target_include_directories(orrery_text INTERFACE src)
  set(ORRERY_TEXT_STANDIN ON)
  add_library(orrery_text_standin STATIC tests/support/text_standin.cpp)
  target_link_libraries(orrery_text_standin PUBLIC orrery_text)
endif()

file(GLOB RENDER_SOURCES CONFIGURE_DEPENDS src/render/*.cpp)
add_library(orrery_render STATIC ${RENDER_SOURCES})
target_link_libraries(orrery_render PUBLIC orrery_engine orrery_text PkgConfig::EPOXY)
# stb_image and stb_image_write come as headers; their warnings are not ours.
target_include_directories(orrery_render SYSTEM PRIVATE /usr/include/stb)

# The renderer's tests make their own GL context through SDL2 (a hidden window; under Xvfb in
# CI) and skip when no display opens.
if(TARGET orrery_render_tests)
  target_link_libraries(orrery_render_tests PRIVATE orrery_render SDL2::SDL2)
  target_include_directories(orrery_render_tests SYSTEM PRIVATE /usr/include/stb)
  if(ORRERY_TEXT_STANDIN)
    target_link_libraries(orrery_render_tests PRIVATE orrery_text_standin)
    target_compile_definitions(orrery_render_tests PRIVATE ORRERY_TEXT_STANDIN)
  endif()
endif()

# The hardening tests read maps and cache files as the renderer does, with no GL.
if(TARGET orrery_hardening_tests)
  target_link_libraries(orrery_hardening_tests PRIVATE orrery_render)
  if(ORRERY_TEXT_STANDIN)
    target_link_libraries(orrery_hardening_tests PRIVATE orrery_text_standin)
  endif()
endif()

# The frame benchmarks (bench/bench_render.cpp) draw into a hidden SDL window.
if(TARGET orrery_bench)
  target_link_libraries(orrery_bench PRIVATE orrery_render SDL2::SDL2)
  if(ORRERY_TEXT_STANDIN)
    target_link_libraries(orrery_bench PRIVATE orrery_text_standin)
  endif()
endif()
