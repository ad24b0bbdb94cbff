#!/usr/bin/env bash
# CI's hardening stage (.ci/run calls it after the test suite):
#   1. the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer, -O1 -g) in
#      build-asan, with Clang's fuzz targets when Clang is there;
#   2. the whole test suite in it;
#   3. the reader monkey, 200,000 events, in it;
#   4. each fuzz target for a short, fixed time;
#   5. the offline check (scripts/offline-test.sh).
# A sanitizer report anywhere, even in a child process whose exit status a test ignores, fails
# the stage: every report goes to a file of build-asan/sanitizer/, and any such file is an
# error. There is no ThreadSanitizer build: the app runs on one thread.
#
# Tuning for a run by hand: JOBS, MONKEY_EVENTS (200000), FUZZ_SECONDS (30), BUILD (build-asan),
# CTEST_ARGS (more arguments for ctest, e.g. "-R Monkey").
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${BUILD:-build-asan}"
jobs="${JOBS:-$(nproc)}"
monkey_events="${MONKEY_EVENTS:-200000}"
fuzz_seconds="${FUZZ_SECONDS:-30}"

scripts/setup
stage() { echo "== ci-hardening: $* ($(date +%T))"; }

# One build serves the tests, the monkey and the fuzz targets: Clang, with the fuzzers'
# coverage over everything (which doubles the monkey's time, and saves a second build).
fuzz=OFF
compiler="${CXX:-c++}"
if command -v clang++ >/dev/null; then
  compiler=clang++
  fuzz=ON
fi
stage "configure $build ($compiler, fuzz targets $fuzz)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DORRERY_SANITIZE=ON -DORRERY_FUZZ="$fuzz" >/dev/null
stage "build"
cmake --build "$build" -j "$jobs"

reports="$root/$build/sanitizer"
rm -rf "$reports"
mkdir -p "$reports"
# Every report to a file of its own (log_path adds the process id); a report stops the program.
export ASAN_OPTIONS="log_path=$reports/asan:check_initialization_order=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
# The JVM of the JNI bridge's tests keeps memory it never frees (scripts/lsan.supp says which).
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

# Fails when a step failed or left a report, showing the reports.
check() {
  local status="$1" what="$2"
  if compgen -G "$reports/*" >/dev/null; then
    echo "ci-hardening: sanitizer reports from $what:" >&2
    for f in "$reports"/*; do
      echo "--- $f" >&2
      head -n 60 "$f" >&2
    done
    exit 1
  fi
  [ "$status" -eq 0 ] || { echo "ci-hardening: $what failed" >&2; exit 1; }
}

stage "test suite under the sanitizers"
status=0
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-on-failure -j "$jobs" ${CTEST_ARGS:-} || status=$?
check "$status" "the test suite"

stage "monkey, $monkey_events events"
status=0
"$build/orrery" monkey --events "$monkey_events" --seed 1 || status=$?
check "$status" "the monkey"

if [ "$fuzz" = ON ]; then
  for target in "$build"/orrery_fuzz_*; do
    name="${target##*/orrery_fuzz_}"
    stage "fuzz $name, ${fuzz_seconds} s"
    # New inputs go to the build folder; the seeds in fuzz/corpus stay as they are.
    mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-findings"
    dict=()
    [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
    # The fuzzer prints its own reports; log_path would hide them from the log.
    ASAN_OPTIONS="abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      "$target" "${dict[@]}" -max_total_time="$fuzz_seconds" -timeout=1 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$name-" \
      "$build/fuzz-corpus/$name" "fuzz/corpus/$name" 2>"$build/fuzz-$name.log" ||
      { tail -n 80 "$build/fuzz-$name.log" >&2; echo "ci-hardening: fuzz $name found a fault;" \
        "the input is in $build/fuzz-findings" >&2; exit 1; }
    grep -E '^(Done|stat::number_of_executed_units)' "$build/fuzz-$name.log" || true
  done
fi

stage "offline"
# The regular build when there is one (its window, if built, runs the tour); the sanitizer
# build otherwise.
offline_build=build
[ -x build/orrery ] || offline_build="$build"
status=0
scripts/offline-test.sh "$offline_build" || status=$?
check "$status" "the offline test"
stage "done"
