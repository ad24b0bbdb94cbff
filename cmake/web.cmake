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

# The build's assets (maps, music, fonts) are made by the native build; the web build packs them
# and its Node driver measures texts with their fonts.
set(ORRERY_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH
  "Asset folder of a native build, packed into the page")
if(NOT EXISTS "${ORRERY_WEB_ASSETS}/fonts/ui-regular.ttf")
  message(FATAL_ERROR "${ORRERY_WEB_ASSETS}: no assets; build the native app first (make web "
    "does), or point ORRERY_WEB_ASSETS at a build's assets folder")
endif()

include(cmake/fonts.cmake)
set_target_properties(orrery_text_preview PROPERTIES EXCLUDE_FROM_ALL ON)
add_library(orrery_measure STATIC src/interface/font_measure.cpp)
target_link_libraries(orrery_measure PUBLIC orrery_engine orrery_text)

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

# Where the driver finds the content and assets: in Node the source's content and the native
# build's assets; in the page the host names its own (/content, /assets).
add_library(orrery_paths STATIC src/app/paths.cpp)
target_include_directories(orrery_paths PUBLIC src)
target_compile_definitions(orrery_paths PUBLIC ORRERY_DATA_FROM_BIN="../share/orrery"
  PRIVATE ORRERY_CONTENT_DIR="${ORRERY_CONTENT_DIR}" ORRERY_ASSET_DIR="${ORRERY_WEB_ASSETS}")

file(GLOB_RECURSE DRIVE_SOURCES CONFIGURE_DEPENDS src/app/drive/*.cpp)
add_library(orrery_drive OBJECT ${DRIVE_SOURCES})
target_link_libraries(orrery_drive PUBLIC orrery_engine orrery_headless orrery_measure
  orrery_paths)
target_compile_definitions(orrery_drive PRIVATE ORRERY_PACKAGE_ID="${ORRERY_PACKAGE_ID}"
  ORRERY_ASSET_DIR="${ORRERY_WEB_ASSETS}")

# `orrery drive` under Node, on the real file system: the headless tour proves the engine and
# the behaviours behave in wasm as they do natively (scripts/web-test.sh runs it).
file(GLOB WEB_CHECK_SOURCES CONFIGURE_DEPENDS src/app/check/*.cpp)
add_executable(orrery_node src/app/main.cpp src/app/check.cpp ${WEB_CHECK_SOURCES})
target_link_libraries(orrery_node PRIVATE orrery_drive ${ORRERY_BEHAVIOURS} orrery_headless
  orrery_measure orrery_text orrery_paths orrery_engine)
target_compile_definitions(orrery_node PRIVATE ORRERY_VERSION="${PROJECT_VERSION}")
target_include_directories(orrery_node SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_options(orrery_node PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1)

# ---- the browser app ----

set(ORRERY_WEB_SITE "${CMAKE_BINARY_DIR}/site")

# The renderer, against GLES3 (WebGL 2) where the native build's cmake/render.cmake loads GL
# through libepoxy.
file(GLOB RENDER_SOURCES CONFIGURE_DEPENDS src/render/*.cpp)
add_library(orrery_render STATIC ${RENDER_SOURCES})
target_link_libraries(orrery_render PUBLIC orrery_engine orrery_text)
target_include_directories(orrery_render SYSTEM PRIVATE "${ORRERY_WEB_HEADERS}" "${STB_INCLUDE_DIR}")
# What Clang and Emscripten's libc++ find in the renderer and GCC with libstdc++ do not:
# noise.cpp takes std::max from <algorithm> without including it, and scene_renderer.cpp keeps
# a constant it does not use. Until the renderer's sources say so themselves.
set_source_files_properties(src/render/noise.cpp PROPERTIES
  COMPILE_OPTIONS "-include;algorithm")
target_compile_options(orrery_render PRIVATE -Wno-unused-const-variable)

# The browser's services (src/platform/web), the interface, the house ads, the link rules, the
# host core every host with a screen shares (src/app/host) and the page's host around it
# (src/app/web).
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
file(GLOB HOST_SOURCES CONFIGURE_DEPENDS src/app/host/*.cpp)
file(GLOB INTERFACE_SOURCES CONFIGURE_DEPENDS src/interface/*.cpp)
list(REMOVE_ITEM INTERFACE_SOURCES "${CMAKE_SOURCE_DIR}/src/interface/font_measure.cpp")
add_library(orrery_web_host OBJECT ${WEB_PLATFORM_SOURCES} ${INTERFACE_SOURCES} ${HOST_SOURCES}
  src/app/web/web_host.cpp src/platform/desktop/desktop_link.cpp src/platform/desktop/warn.cpp)
target_link_libraries(orrery_web_host PUBLIC orrery_drive orrery_measure orrery_headless
  orrery_render orrery_engine)
target_compile_definitions(orrery_web_host PUBLIC ORRERY_PACKAGE_ID="${ORRERY_PACKAGE_ID}"
  ORRERY_STORE_WEB_HOST="${ORRERY_STORE_WEB_HOST}")

add_executable(orrery_web src/app/web/web_main.cpp)
set_target_properties(orrery_web PROPERTIES OUTPUT_NAME orrery
  RUNTIME_OUTPUT_DIRECTORY "${ORRERY_WEB_SITE}")
target_link_libraries(orrery_web PRIVATE orrery_web_host orrery_drive ${ORRERY_BEHAVIOURS}
  orrery_headless orrery_render orrery_measure orrery_text orrery_engine)
set(ORRERY_WEB_JS_LIBRARY "${CMAKE_SOURCE_DIR}/src/platform/web/browser.js")
target_link_options(orrery_web PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  "--js-library=${ORRERY_WEB_JS_LIBRARY}")
set_property(TARGET orrery_web APPEND PROPERTY LINK_DEPENDS "${ORRERY_WEB_JS_LIBRARY}")

# The content and the assets, packed as the browser fetches them: before the first frame the
# core (the content, the fonts, the music, the pictures, and small copies of the maps the menu
# draws); after it the maps, in packages of a few megabytes that the page mounts as they come.
find_program(ORRERY_PYTHON NAMES python3 REQUIRED)
set(ORRERY_FILE_PACKAGER "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
if(NOT EXISTS "${ORRERY_FILE_PACKAGER}")
  message(FATAL_ERROR "Emscripten's file packager not found: configure with emcmake (make web)")
endif()
set(ORRERY_WEB_ASSET_TOOL "${ORRERY_WEB_ASSETS}/../orrery_asset_tool" CACHE FILEPATH
  "The native build's asset tool, which makes the small copies of the menu's maps")
if(NOT EXISTS "${ORRERY_WEB_ASSET_TOOL}")
  message(FATAL_ERROR "${ORRERY_WEB_ASSET_TOOL}: not found; build the native app first (make web "
    "does)")
endif()
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS "${ORRERY_CONTENT_DIR}/*")
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS "${ORRERY_WEB_ASSETS}/*")
set(MAP_FILES ${ASSET_FILES})
list(FILTER MAP_FILES INCLUDE REGEX "^${ORRERY_WEB_ASSETS}/maps/")
list(FILTER ASSET_FILES EXCLUDE REGEX "^${ORRERY_WEB_ASSETS}/maps/")

set(ORRERY_FIRST_SCENE "${ORRERY_CONTENT_DIR}/scenes/MainMenuFinal.json")
set(SMALL_MAPS "${CMAKE_BINARY_DIR}/maps-small")
add_custom_command(
  OUTPUT "${SMALL_MAPS}.stamp"
  COMMAND "${ORRERY_WEB_ASSET_TOOL}" small-maps --scene "${ORRERY_FIRST_SCENE}"
    --materials "${ORRERY_CONTENT_DIR}/materials.json" --maps "${ORRERY_WEB_ASSETS}/maps"
    --out "${SMALL_MAPS}" --width 512
  COMMAND ${CMAKE_COMMAND} -E touch "${SMALL_MAPS}.stamp"
  DEPENDS "${ORRERY_FIRST_SCENE}" "${ORRERY_CONTENT_DIR}/materials.json" ${MAP_FILES}
    "${ORRERY_WEB_ASSET_TOOL}"
  COMMENT "Making small copies of the menu's maps" VERBATIM)

add_custom_command(
  OUTPUT "${ORRERY_WEB_SITE}/orrery-core.data" "${ORRERY_WEB_SITE}/orrery-core.js"
  COMMAND ${ORRERY_PYTHON} "${ORRERY_FILE_PACKAGER}" "${ORRERY_WEB_SITE}/orrery-core.data"
    --preload "${ORRERY_CONTENT_DIR}@/content" "${ORRERY_WEB_ASSETS}@/assets"
    "${SMALL_MAPS}@/assets/maps-small"
    --exclude "${ORRERY_WEB_ASSETS}/maps" --no-node
    "--js-output=${ORRERY_WEB_SITE}/orrery-core.js"
  DEPENDS ${CONTENT_FILES} ${ASSET_FILES} "${SMALL_MAPS}.stamp"
  COMMENT "Packing the content and assets for the browser" VERBATIM)
set(ORRERY_WEB_PACKAGE_FILES "${ORRERY_WEB_SITE}/orrery-core.data"
  "${ORRERY_WEB_SITE}/orrery-core.js")

# The maps of the menu first, then the rest in name order, a package closed once it holds
# this many bytes: the first comes a few seconds after the menu on a slow link, and each one is
# drawn as it comes.
set(ORRERY_WEB_MAP_PACKAGE_BYTES 4000000)
set(ORRERY_WEB_MAP_PACKAGES "")
execute_process(COMMAND "${ORRERY_WEB_ASSET_TOOL}" small-maps --scene "${ORRERY_FIRST_SCENE}"
    --materials "${ORRERY_CONTENT_DIR}/materials.json" --maps "${ORRERY_WEB_ASSETS}/maps"
    --out "${SMALL_MAPS}" --list yes
  OUTPUT_VARIABLE first_maps OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "\n" ";" first_maps "${first_maps}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORRERY_FIRST_SCENE}"
  "${ORRERY_CONTENT_DIR}/materials.json")
list(SORT MAP_FILES)
set(first_files "")
foreach(name ${first_maps})
  foreach(f ${MAP_FILES})
    get_filename_component(stem "${f}" NAME_WE)
    if(stem STREQUAL name)
      list(APPEND first_files "${f}")
    endif()
  endforeach()
endforeach()
if(first_files)
  list(REMOVE_ITEM MAP_FILES ${first_files})
  list(PREPEND MAP_FILES ${first_files})
endif()
set(package_files "")
set(package_bytes 0)
set(package_count 0)
set(last_map "")
if(MAP_FILES)
  list(GET MAP_FILES -1 last_map)
endif()
foreach(f ${MAP_FILES})
  list(APPEND package_files "${f}")
  file(SIZE "${f}" size)
  math(EXPR package_bytes "${package_bytes} + ${size}")
  if(package_bytes GREATER_EQUAL ORRERY_WEB_MAP_PACKAGE_BYTES OR f STREQUAL last_map)
    math(EXPR package_count "${package_count} + 1")
    set(name "orrery-maps-${package_count}")
    add_custom_command(
      OUTPUT "${ORRERY_WEB_SITE}/${name}.data" "${ORRERY_WEB_SITE}/${name}.json"
      COMMAND ${CMAKE_COMMAND} "-DOUT=${ORRERY_WEB_SITE}/${name}"
        "-DROOT=${ORRERY_WEB_ASSETS}/maps" "-DFILES=${package_files}"
        -P "${CMAKE_SOURCE_DIR}/cmake/web_maps.cmake"
      DEPENDS ${package_files} "${CMAKE_SOURCE_DIR}/cmake/web_maps.cmake"
      COMMENT "Packing maps for the browser (${name})" VERBATIM)
    list(APPEND ORRERY_WEB_MAP_PACKAGES "${name}")
    list(APPEND ORRERY_WEB_PACKAGE_FILES "${ORRERY_WEB_SITE}/${name}.data"
      "${ORRERY_WEB_SITE}/${name}.json")
    set(package_files "")
    set(package_bytes 0)
  endif()
endforeach()

# The app's icon for the page: its favicon, and the manifest's icons, one of them maskable (the
# tile inset on the background colour, so that a launcher's mask never cuts into the drawing).
find_program(ORRERY_RSVG_CONVERT rsvg-convert REQUIRED)
set(ORRERY_ICON_SVG "${CMAKE_SOURCE_DIR}/packaging/orrery.svg")
set(ORRERY_MASKABLE_SVG "${CMAKE_BINARY_DIR}/icon-maskable.svg")
set(ORRERY_WEB_ICONS "")
foreach(size 32 180 192 512)
  set(png "${ORRERY_WEB_SITE}/icon-${size}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${ORRERY_RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${ORRERY_ICON_SVG}"
    DEPENDS "${ORRERY_ICON_SVG}"
    COMMENT "Rendering the page's ${size} px icon" VERBATIM)
  list(APPEND ORRERY_WEB_ICONS "${png}")
endforeach()
add_custom_command(OUTPUT "${ORRERY_MASKABLE_SVG}"
  COMMAND ${CMAKE_COMMAND} "-DSOURCE=${ORRERY_ICON_SVG}" "-DOUT=${ORRERY_MASKABLE_SVG}"
    -P "${CMAKE_SOURCE_DIR}/cmake/web_icon.cmake"
  DEPENDS "${ORRERY_ICON_SVG}" "${CMAKE_SOURCE_DIR}/cmake/web_icon.cmake"
  COMMENT "Drawing the maskable icon" VERBATIM)
add_custom_command(OUTPUT "${ORRERY_WEB_SITE}/icon-maskable-512.png"
  COMMAND ${ORRERY_RSVG_CONVERT} -w 512 -h 512 -o "${ORRERY_WEB_SITE}/icon-maskable-512.png"
    "${ORRERY_MASKABLE_SVG}"
  DEPENDS "${ORRERY_MASKABLE_SVG}"
  COMMENT "Rendering the maskable icon" VERBATIM)
add_custom_command(OUTPUT "${ORRERY_WEB_SITE}/icon.svg"
  COMMAND ${CMAKE_COMMAND} -E copy "${ORRERY_ICON_SVG}" "${ORRERY_WEB_SITE}/icon.svg"
  DEPENDS "${ORRERY_ICON_SVG}" VERBATIM)
list(APPEND ORRERY_WEB_ICONS "${ORRERY_WEB_SITE}/icon-maskable-512.png"
  "${ORRERY_WEB_SITE}/icon.svg")

# The page, its loader, its manifest and the service worker, told the build's files.
add_custom_command(
  OUTPUT "${ORRERY_WEB_SITE}/index.html" "${ORRERY_WEB_SITE}/loader.js"
    "${ORRERY_WEB_SITE}/sw.js" "${ORRERY_WEB_SITE}/manifest.webmanifest"
  COMMAND ${CMAKE_COMMAND} "-DSOURCE=${CMAKE_SOURCE_DIR}/web" "-DSITE=${ORRERY_WEB_SITE}"
    "-DMAPS=${ORRERY_WEB_MAP_PACKAGES}" -P "${CMAKE_SOURCE_DIR}/cmake/web_site.cmake"
  DEPENDS orrery_web ${ORRERY_WEB_PACKAGE_FILES} ${ORRERY_WEB_ICONS}
    "${CMAKE_SOURCE_DIR}/cmake/web_site.cmake" "${CMAKE_SOURCE_DIR}/web/index.html"
    "${CMAKE_SOURCE_DIR}/web/loader.js" "${CMAKE_SOURCE_DIR}/web/sw.js"
    "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
  COMMENT "Writing the web page" VERBATIM)
add_custom_target(orrery_site ALL DEPENDS "${ORRERY_WEB_SITE}/index.html")
