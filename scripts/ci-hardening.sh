#!/usr/bin/env bash
# CI's hardening stage (.ci/run calls it after the test suite):
#   1. the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer, -O1, line tables) in
#      build-asan, with Clang's fuzz targets when Clang is there: the app, the test programs
#      and the fuzz targets, not the benchmarks;
#   2. the test suite in it, without a display;
#   3. the reader monkey, 200,000 events, in it, beside each fuzz target for a short, fixed time;
#   4. the offline check (scripts/offline-test.sh).
# A sanitizer report anywhere, even in a child process whose exit status a test ignores, fails
# the stage: every report goes to a file of build-asan/sanitizer/, and any such file is an
# error. There is no ThreadSanitizer build: the app runs on one thread.
#
# What it leaves to the test step's regular build, where each runs as well: tests that cost
# many minutes under the sanitizers (ten to fifteen times their time there) and would check
# again what that run checks, with nothing a sanitizer could add.
# - The tests that draw through Mesa under a display (Xvfb), the window's guided tours above
#   all: Mesa's software rasteriser under ASan is slow, and its drivers, unloaded at exit,
#   leave leak reports from libdbus and from frames no suppression can name. Without a display
#   they skip, as they say; the window's start without one still runs.
# - The crawls (Crawl.*) and the journeys (Screens/JourneyTest.*): every control of every screen
#   pressed breadth first, about three minutes each here (the journeys' moons screen alone four);
#   the monkey presses the same controls in every scene, 200,000 times.
# - SettingsUnderFaults.KilledWhileWritingMuted...: 500 launches killed with SIGKILL, two
#   minutes here; a killed process reports nothing, and the file's replacement it checks is the
#   same in any build. The other cases of the settings under faults run.
#
# Time on CI's two cores (JOBS=2), from a clean clone: 8 minutes to build, 4.5 for the test
# suite, 1.5 for the monkey beside the fuzz targets; the offline check takes 20 s on the regular
# build, 1.5 minutes on the sanitizer build.
#
# Tuning for a run by hand: JOBS, MONKEY_EVENTS (200000), FUZZ_SECONDS (20), BUILD (build-asan),
# CTEST_ARGS (more arguments for ctest, e.g. "-R Monkey").
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${BUILD:-build-asan}"
jobs="${JOBS:-$(nproc)}"
monkey_events="${MONKEY_EVENTS:-200000}"
fuzz_seconds="${FUZZ_SECONDS:-20}"

scripts/setup
stage() { echo "== ci-hardening: $* ($(date +%T))"; }

# One build serves the tests, the monkey and the fuzz targets: Clang, with the fuzzers'
# coverage over everything (which doubles the monkey's time, and saves a second build). Line
# tables are all a report needs for its file and line; full debug information would add a
# fifth to the build.
fuzz=OFF
compiler="${CXX:-c++}"
if command -v clang++ >/dev/null; then
  compiler=clang++
  fuzz=ON
fi
stage "configure $build ($compiler, fuzz targets $fuzz)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DORRERY_SANITIZE=ON -DORRERY_FUZZ="$fuzz" >/dev/null
# What the stage runs: the app, one test program per folder of tests/ (as cmake/tests.cmake
# makes them) and the fuzz targets.
targets=(orrery)
for dir in tests/*/; do
  area="$(basename "$dir")"
  case "$area" in support | data) continue ;; esac
  compgen -G "$dir*.cpp" >/dev/null && targets+=("orrery_${area}_tests")
done
if [ "$fuzz" = ON ]; then
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    targets+=("orrery_fuzz_$name")
  done
fi
stage "build ${targets[*]}"
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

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
# Without a display whatever the machine has, and without the tests left to the regular build
# (see the top of this file).
left_out='^(Crawl\.|Screens/JourneyTest\.|SettingsUnderFaults\.KilledWhileWritingMuted)'
# shellcheck disable=SC2086
env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir "$build" --output-on-failure -j "$jobs" \
  -E "$left_out" ${CTEST_ARGS:-} || status=$?
check "$status" "the test suite"

# The monkey takes one core for the whole time; the fuzz targets take turns on the others (on
# the same one when there is only one).
fuzz_one() {
  local name="$1"
  # New inputs go to the build folder; the seeds in fuzz/corpus stay as they are.
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-findings"
  local dict=()
  [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
  local status=0
  # The fuzzer prints its own reports; log_path would hide them from the log.
  ASAN_OPTIONS="abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/orrery_fuzz_$name" "${dict[@]}" -max_total_time="$fuzz_seconds" -timeout=1 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$name-" \
    "$build/fuzz-corpus/$name" "fuzz/corpus/$name" >"$build/fuzz-$name.log" 2>&1 || status=$?
  echo "$status" >"$build/fuzz-$name.status"
}

names=()
if [ "$fuzz" = ON ]; then
  for source in fuzz/*_fuzz.cpp; do names+=("$(basename "$source" _fuzz.cpp)"); done
fi
stage "monkey, $monkey_events events, beside ${#names[@]} fuzz targets of ${fuzz_seconds} s"
"$build/orrery" monkey --events "$monkey_events" --seed 1 >"$build/monkey.log" 2>&1 &
monkey_pid=$!
lanes=$((jobs > 1 ? jobs - 1 : 1))
fuzz_pids=()
for name in "${names[@]}"; do
  while [ "$(jobs -rp | grep -vcx "$monkey_pid")" -ge "$lanes" ]; do wait -n || true; done
  rm -f "$build/fuzz-$name.status"
  fuzz_one "$name" &
  fuzz_pids+=($!)
done
for pid in "${fuzz_pids[@]}"; do wait "$pid" || true; done
status=0
wait "$monkey_pid" || status=$?
if [ "$status" -eq 0 ]; then tail -n 4 "$build/monkey.log"; else tail -n 60 "$build/monkey.log" >&2; fi
check "$status" "the monkey"
for name in "${names[@]}"; do
  grep -E '^(Done|stat::number_of_executed_units)' "$build/fuzz-$name.log" | sed "s/^/$name: /" || true
  if [ "$(cat "$build/fuzz-$name.status" 2>/dev/null || echo 1)" != 0 ]; then
    tail -n 80 "$build/fuzz-$name.log" >&2
    echo "ci-hardening: fuzz $name found a fault; the input is in $build/fuzz-findings" >&2
    exit 1
  fi
done

stage "offline"
# The regular build when there is one (its window, if built, runs the tour); the sanitizer
# build otherwise.
offline_build=build
[ -x build/orrery ] || offline_build="$build"
status=0
# LeakSanitizer cannot run under strace's ptrace; the monkey above looked for leaks already.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" scripts/offline-test.sh "$offline_build" || status=$?
check "$status" "the offline test"
stage "done"
