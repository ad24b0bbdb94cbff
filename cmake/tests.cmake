# The tests, the benchmarks and the JNI bridge they exercise (ORRERY_BUILD_TESTS).

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)

# The JNI bridge to Android's classes that an Android build uses. It is compiled here against
# the JDK's headers and tested against a real JVM.
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java REQUIRED COMPONENTS Development)
include(UseJava)
file(GLOB_RECURSE ANDROID_SOURCES CONFIGURE_DEPENDS src/platform/android/*.cpp)
add_library(orrery_android STATIC ${ANDROID_SOURCES})
target_link_libraries(orrery_android PUBLIC orrery_engine JNI::JNI)

enable_testing()
include(GoogleTest)
# What the tests share: running drive scripts in process or through the binary, temp folders.
add_library(orrery_test_support STATIC tests/support/drive.cpp tests/support/fixture_op.cpp
  tests/support/child.cpp)
target_link_libraries(orrery_test_support PUBLIC orrery_drive orrery_headless orrery_paths
  orrery_engine GTest::gtest)
target_include_directories(orrery_test_support PUBLIC tests)
target_compile_definitions(orrery_test_support PUBLIC
  ORRERY_BINARY="$<TARGET_FILE:orrery>"
  ORRERY_CONTENT_DIR="${ORRERY_CONTENT_DIR}"
  ORRERY_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
  ORRERY_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ORRERY_VERSION="${PROJECT_VERSION}")
add_dependencies(orrery_test_support orrery)
# One test program per area (tests/engine, tests/shell, ...); each links every behaviour area,
# since drive scripts may load any scene of the content.
file(GLOB TEST_AREAS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${TEST_AREAS})
  get_filename_component(area ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR area STREQUAL "support" OR area STREQUAL "data")
    continue()
  endif()
  file(GLOB_RECURSE AREA_TESTS CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT AREA_TESTS)
    continue()
  endif()
  add_executable(orrery_${area}_tests ${AREA_TESTS})
  target_link_libraries(orrery_${area}_tests PRIVATE orrery_test_support orrery_drive
    ${ORRERY_BEHAVIOURS} orrery_headless orrery_engine GTest::gtest GTest::gtest_main
    Threads::Threads)
  # Parameterised cases are named by their generators; the values stay out of the names.
  if(area STREQUAL "render" OR area STREQUAL "window")
    # Windows of one display that overlap may lose each other's pixels on a read-back: the
    # tests that draw and read take the display in turn.
    gtest_discover_tests(orrery_${area}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES RESOURCE_LOCK display)
  else()
    gtest_discover_tests(orrery_${area}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  endif()
endforeach()

# The shell's tests also exercise the desktop back ends, and the JNI bridge inside a JVM of their
# own, with stand-in Java classes for Android's intent, the activity and the engine's player.
if(TARGET orrery_shell_tests)
  file(GLOB_RECURSE JAVA_STANDINS CONFIGURE_DEPENDS tests/shell/java/*.java)
  set(CMAKE_JAVA_COMPILE_FLAGS --release 11)
  add_jar(orrery_java_standins SOURCES ${JAVA_STANDINS})
  get_target_property(JAVA_STANDINS_JAR orrery_java_standins JAR_FILE)
  target_link_libraries(orrery_shell_tests PRIVATE orrery_desktop orrery_android JNI::JVM SDL2::SDL2
    SDL2_mixer::SDL2_mixer)
  target_compile_definitions(orrery_shell_tests PRIVATE ORRERY_JAVA_STANDINS="${JAVA_STANDINS_JAR}"
    ORRERY_STORE_WEB_HOST="${ORRERY_STORE_WEB_HOST}" ORRERY_PACKAGE_ID="${ORRERY_PACKAGE_ID}")
  add_dependencies(orrery_shell_tests orrery_java_standins)
endif()

file(GLOB_RECURSE BENCH_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
if(BENCH_SOURCES)
  add_executable(orrery_bench ${BENCH_SOURCES})
  target_link_libraries(orrery_bench PRIVATE orrery_drive ${ORRERY_BEHAVIOURS} orrery_headless
    orrery_engine benchmark::benchmark_main Threads::Threads)
  target_include_directories(orrery_bench PRIVATE bench)
  target_compile_definitions(orrery_bench PRIVATE
    ORRERY_BINARY="$<TARGET_FILE:orrery>"
    ORRERY_CONTENT_DIR="${ORRERY_CONTENT_DIR}")
  add_dependencies(orrery_bench orrery)
endif()
