# The build's asset folder, ${CMAKE_BINARY_DIR}/assets, which ships with the app: planetary
# maps converted from Debian's packages or drawn by our own code, their credits, and the music.
# The app reads nothing under /usr/share at run time; only this build step does.

set(ORRERY_ASSETS_DIR "${CMAKE_BINARY_DIR}/assets")
set(ORRERY_ASSET_TABLE "${CMAKE_SOURCE_DIR}/tools/assets/assets.json")
set(ORRERY_ASSET_LICENCES "${CMAKE_SOURCE_DIR}/tools/assets/licences.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORRERY_ASSET_TABLE}")

# Everything the step needs from Debian, checked now so that a missing package fails the
# configure with one message rather than the build with many.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ORRERY_STB QUIET IMPORTED_TARGET stb)
pkg_check_modules(ORRERY_VORBIS QUIET IMPORTED_TARGET vorbisenc vorbis ogg)
set(missing_packages)
if(NOT ORRERY_STB_FOUND)
  list(APPEND missing_packages libstb-dev)
endif()
if(NOT ORRERY_VORBIS_FOUND)
  list(APPEND missing_packages libvorbis-dev)
endif()

# The package files the maps are made from, read from the table.
file(READ "${ORRERY_ASSET_TABLE}" asset_table)
set(asset_inputs "${ORRERY_ASSET_TABLE}")
string(JSON map_count LENGTH "${asset_table}" maps)
math(EXPR last_map "${map_count} - 1")
foreach(i RANGE ${last_map})
  string(JSON from ERROR_VARIABLE no_from GET "${asset_table}" maps ${i} from)
  if(no_from)
    continue()
  endif()
  string(REPLACE ":" ";" from "${from}")
  list(GET from 0 package_key)
  list(GET from 1 picture)
  string(JSON package_dir GET "${asset_table}" packages ${package_key} dir)
  string(JSON package_name GET "${asset_table}" packages ${package_key} debian)
  string(JSON package_copyright GET "${asset_table}" packages ${package_key} copyright)
  set(files "${package_dir}/${picture}" "${package_copyright}")
  string(JSON clear ERROR_VARIABLE no_clear GET "${asset_table}" maps ${i} clear)
  if(NOT no_clear)
    list(APPEND files "${package_dir}/${clear}")
  endif()
  foreach(f ${files})
    if(NOT EXISTS "${f}")
      list(APPEND missing_packages ${package_name})
    endif()
    list(APPEND asset_inputs "${f}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES missing_packages)
list(REMOVE_DUPLICATES asset_inputs)
if(missing_packages)
  list(JOIN missing_packages ", " missing_list)
  message(FATAL_ERROR "Assets need the Debian packages ${missing_list}: run scripts/setup")
endif()

# The tool's code as a library, so that the tests reach its pure functions.
find_package(Threads REQUIRED)
file(GLOB ASSET_TOOL_SOURCES CONFIGURE_DEPENDS tools/assets/*.cpp)
list(REMOVE_ITEM ASSET_TOOL_SOURCES "${CMAKE_SOURCE_DIR}/tools/assets/main.cpp")
add_library(orrery_asset_lib STATIC ${ASSET_TOOL_SOURCES})
target_include_directories(orrery_asset_lib PUBLIC tools/assets)
target_link_libraries(orrery_asset_lib PUBLIC PkgConfig::ORRERY_STB PkgConfig::ORRERY_VORBIS
  orrery_json nlohmann_json::nlohmann_json Threads::Threads)
# A build tool: optimised even in a debug build, since it runs on every change of its inputs.
target_compile_options(orrery_asset_lib PRIVATE $<$<CONFIG:Debug>:-O2>)

add_executable(orrery_asset_tool tools/assets/main.cpp)
target_link_libraries(orrery_asset_tool PRIVATE orrery_asset_lib)

set(maps_stamp "${CMAKE_BINARY_DIR}/assets-maps.stamp")
add_custom_command(OUTPUT "${maps_stamp}"
  COMMAND orrery_asset_tool maps --table "${ORRERY_ASSET_TABLE}" --out "${ORRERY_ASSETS_DIR}"
    --stamp "${maps_stamp}"
  DEPENDS orrery_asset_tool ${asset_inputs}
  COMMENT "Making the planetary maps"
  VERBATIM)

set(music_file "${ORRERY_ASSETS_DIR}/music/space-ambience.ogg")
add_custom_command(OUTPUT "${music_file}"
  COMMAND orrery_asset_tool music --out "${music_file}"
  DEPENDS orrery_asset_tool
  COMMENT "Composing the music"
  VERBATIM)

set(credits_files "${ORRERY_ASSETS_DIR}/credits.json" "${ORRERY_ASSETS_DIR}/credits.md")
add_custom_command(OUTPUT ${credits_files}
  COMMAND orrery_asset_tool credits --table "${ORRERY_ASSET_TABLE}"
    --licences "${ORRERY_ASSET_LICENCES}" --out "${ORRERY_ASSETS_DIR}"
  DEPENDS orrery_asset_tool "${maps_stamp}" "${music_file}" "${ORRERY_ASSET_LICENCES}"
    ${asset_inputs}
  COMMENT "Writing the credits"
  VERBATIM)

add_custom_target(orrery_assets ALL DEPENDS "${maps_stamp}" "${music_file}" ${credits_files})

if(TARGET orrery_assets_tests)
  target_link_libraries(orrery_assets_tests PRIVATE orrery_asset_lib)
  target_compile_definitions(orrery_assets_tests PRIVATE
    ORRERY_ASSET_TABLE="${ORRERY_ASSET_TABLE}" ORRERY_ASSET_LICENCES="${ORRERY_ASSET_LICENCES}")
endif()
