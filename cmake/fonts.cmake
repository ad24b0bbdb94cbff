# The text stack (src/text) and the interface font it ships with.
#
# The font is Lato (regular, bold, italic) from Debian's fonts-lato, under the SIL Open Font
# License 1.1: the build copies the three faces and the licence into assets/fonts/ of the build
# folder, where the hosts and the tests read them. stb_truetype comes from libstb-dev; a web or
# Android build points STB_INCLUDE_DIR and ORRERY_FONT_DIR at its own copies.

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb
  DOC "Folder holding stb_truetype.h and stb_image_write.h")
if(NOT STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_truetype.h not found: install libstb-dev or set STB_INCLUDE_DIR")
endif()

set(ORRERY_FONT_DIR "/usr/share/fonts/truetype/lato" CACHE PATH
  "Folder holding Lato-Regular.ttf, Lato-Bold.ttf and Lato-Italic.ttf")
set(ORRERY_FONT_LICENSE "/usr/share/doc/fonts-lato/copyright" CACHE FILEPATH
  "The font's licence, shipped beside it")
set(ORRERY_FONTS_OUT "${CMAKE_BINARY_DIR}/assets/fonts")

set(ORRERY_FONT_FILES)
foreach(pair "Lato-Regular.ttf=ui-regular.ttf" "Lato-Bold.ttf=ui-bold.ttf"
        "Lato-Italic.ttf=ui-italic.ttf")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT "${ORRERY_FONTS_OUT}/${to}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ORRERY_FONT_DIR}/${from}"
      "${ORRERY_FONTS_OUT}/${to}"
    DEPENDS "${ORRERY_FONT_DIR}/${from}"
    COMMENT "Font ${to}" VERBATIM)
  list(APPEND ORRERY_FONT_FILES "${ORRERY_FONTS_OUT}/${to}")
endforeach()
add_custom_command(OUTPUT "${ORRERY_FONTS_OUT}/LICENSE-font.txt"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ORRERY_FONT_LICENSE}"
    "${ORRERY_FONTS_OUT}/LICENSE-font.txt"
  DEPENDS "${ORRERY_FONT_LICENSE}" VERBATIM)
list(APPEND ORRERY_FONT_FILES "${ORRERY_FONTS_OUT}/LICENSE-font.txt")
add_custom_target(orrery_fonts ALL DEPENDS ${ORRERY_FONT_FILES})

file(GLOB TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/text/*.cpp)
add_library(orrery_text STATIC ${TEXT_SOURCES})
target_include_directories(orrery_text PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(orrery_text SYSTEM PRIVATE ${STB_INCLUDE_DIR})
add_dependencies(orrery_text orrery_fonts)
# The fonts are read as every file from outside is (engine/file_io.hpp): the web build has that
# reader in its engine library.
if(TARGET orrery_json)
  target_link_libraries(orrery_text PUBLIC orrery_json)
else()
  target_link_libraries(orrery_text PUBLIC orrery_engine)
endif()

# A look at laid-out text: renders a block from the atlas into a PNG, for a person to judge
# (built with the rest so that it keeps up with the library).
add_executable(orrery_text_preview ${CMAKE_SOURCE_DIR}/tools/text_preview.cpp)
target_link_libraries(orrery_text_preview PRIVATE orrery_text)
target_include_directories(orrery_text_preview SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_definitions(orrery_text_preview PRIVATE ORRERY_FONT_DIR="${ORRERY_FONTS_OUT}")

# The text tests and benchmarks read the copied font; their targets are made after this file
# is read, so they are joined at the end of the folder.
function(orrery_text_join)
  foreach(target orrery_text_tests orrery_bench)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE orrery_text)
      target_compile_definitions(${target} PRIVATE ORRERY_FONT_DIR="${ORRERY_FONTS_OUT}")
      add_dependencies(${target} orrery_fonts)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL orrery_text_join)
