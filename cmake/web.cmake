# The browser build (`make web`): the engine, the behaviours, the driver's core, the text stack,
# the renderer, the interface and the web host, compiled by Emscripten into build-web/site/,
# static files any web server can serve. No SDL, no JNI, no tests: the native build has those.
#
# Emscripten looks for packages only inside its own sysroot, and Debian's header-only libraries
# live in /usr/include beside glibc's headers, which must never reach the wasm compiler. So the
# few folders we use are linked into a folder of their own, and that is the include path.

set(ORRERY_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${ORRERY_WEB_HEADERS}")
foreach(dir nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} not found: run scripts/setup web")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${ORRERY_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${ORRERY_WEB_HEADERS}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${ORRERY_WEB_HEADERS}")
set(STB_INCLUDE_DIR "${ORRERY_WEB_HEADERS}/stb" CACHE PATH "stb headers for the web build" FORCE)

# Behaviours and the driver throw engine faults and catch them: exceptions stay on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The same libraries as the native build, from the same sources.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
add_library(orrery_engine STATIC ${ENGINE_SOURCES})
target_include_directories(orrery_engine PUBLIC src)
target_link_libraries(orrery_engine PUBLIC nlohmann_json::nlohmann_json glm::glm)

if(EXISTS "${CMAKE_SOURCE_DIR}/cmake/fonts.cmake")
  include(cmake/fonts.cmake)
endif()

set(ORRERY_BEHAVIOURS)
foreach(area shell viewing screens)
  file(GLOB_RECURSE AREA_SOURCES CONFIGURE_DEPENDS src/${area}/*.cpp)
  if(AREA_SOURCES)
    add_library(orrery_${area} OBJECT ${AREA_SOURCES})
    target_link_libraries(orrery_${area} PUBLIC orrery_engine)
    list(APPEND ORRERY_BEHAVIOURS orrery_${area})
  endif()
endforeach()
target_compile_definitions(orrery_shell PRIVATE ORRERY_STORE_WEB_HOST="${ORRERY_STORE_WEB_HOST}")

file(GLOB_RECURSE HEADLESS_SOURCES CONFIGURE_DEPENDS src/platform/headless/*.cpp
  src/platform/common/*.cpp)
add_library(orrery_headless STATIC ${HEADLESS_SOURCES})
target_link_libraries(orrery_headless PUBLIC orrery_engine)

file(GLOB_RECURSE DRIVE_SOURCES CONFIGURE_DEPENDS src/app/drive/*.cpp)
add_library(orrery_drive OBJECT ${DRIVE_SOURCES})
target_link_libraries(orrery_drive PUBLIC orrery_engine orrery_headless)
target_compile_definitions(orrery_drive PRIVATE ORRERY_PACKAGE_ID="${ORRERY_PACKAGE_ID}")

# `orrery drive` under Node, on the real file system: the headless tour proves the engine and
# the behaviours behave in wasm as they do natively (scripts/web-test.sh runs it).
add_executable(orrery_node src/app/main.cpp src/app/check.cpp)
target_link_libraries(orrery_node PRIVATE orrery_drive ${ORRERY_BEHAVIOURS} orrery_headless
  orrery_engine)
target_compile_definitions(orrery_node PRIVATE ORRERY_CONTENT_DIR="${ORRERY_CONTENT_DIR}"
  ORRERY_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
target_link_options(orrery_node PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1)
