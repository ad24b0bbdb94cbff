# Hardening: the reader monkey (`orrery monkey`), the sanitizer build and the fuzz targets.
# scripts/ci-hardening.sh drives all three; docs/hardening.md says how to run them by hand.
#
# Included before any target is made, so that the sanitizer flags reach every one of them; the
# parts that join existing targets run at the end of the folder.

# -DORRERY_SANITIZE=ON: AddressSanitizer and UndefinedBehaviorSanitizer over everything built,
# the tests and the binary alike. An undefined behaviour stops the program, as a memory fault
# does, so that no report scrolls by unnoticed. There is no ThreadSanitizer build: the app runs
# on one thread.
option(ORRERY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# -DORRERY_FUZZ=ON (Clang): the libFuzzer targets of fuzz/, with the sanitizers, and coverage
# instrumentation over the libraries they reach.
option(ORRERY_FUZZ "Build the libFuzzer targets of fuzz/ (needs Clang)" OFF)

if(ORRERY_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ORRERY_FUZZ needs Clang (CXX=clang++), not ${CMAKE_CXX_COMPILER_ID}")
endif()
if(ORRERY_SANITIZE OR ORRERY_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ORRERY_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(orrery_hardening_join)
  # The monkey, in the binary and in the tests that play it in process. Object files, like the
  # driver it runs.
  file(GLOB MONKEY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/monkey/*.cpp)
  add_library(orrery_monkey OBJECT ${MONKEY_SOURCES})
  target_link_libraries(orrery_monkey PUBLIC orrery_drive orrery_engine)
  # The desktop binary, or the web build's driver under Node.
  foreach(binary orrery orrery_node)
    if(TARGET ${binary})
      target_link_libraries(${binary} PRIVATE orrery_monkey)
    endif()
  endforeach()
  if(TARGET orrery_hardening_tests)
    target_link_libraries(orrery_hardening_tests PRIVATE orrery_monkey)
    target_compile_definitions(orrery_hardening_tests PRIVATE
      ORRERY_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
  endif()
endfunction()
cmake_language(DEFER CALL orrery_hardening_join)

# The fuzz targets (fuzz/NAME_fuzz.cpp -> orrery_fuzz_NAME), each with the shipped content and
# fonts, and its seed corpus in fuzz/corpus/NAME/.
function(orrery_fuzz_targets)
  if(NOT ORRERY_FUZZ)
    return()
  endif()
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(source ${FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${name})
    add_executable(orrery_fuzz_${name} ${source})
    target_link_libraries(orrery_fuzz_${name} PRIVATE orrery_drive ${ORRERY_BEHAVIOURS}
      orrery_headless orrery_measure orrery_text orrery_engine)
    if(TARGET orrery_render)
      # The cache file's reader.
      target_link_libraries(orrery_fuzz_${name} PRIVATE orrery_render)
    endif()
    target_link_options(orrery_fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(orrery_fuzz_${name} PRIVATE
      ORRERY_CONTENT_DIR="${ORRERY_CONTENT_DIR}" ORRERY_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
    add_dependencies(orrery_fuzz_${name} orrery_fonts)
  endforeach()
endfunction()
cmake_language(DEFER CALL orrery_fuzz_targets)
