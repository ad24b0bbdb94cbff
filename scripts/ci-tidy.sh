#!/usr/bin/env bash
# Runs the clang-tidy checks of .clang-tidy over src/, with the compile commands of a build
# that compiles all of src/ (tests on, for the JNI bridge). Any finding fails.
#   scripts/ci-tidy.sh [BUILD]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc)}
[ -f "$build/compile_commands.json" ] || { echo "$build/compile_commands.json: missing" >&2; exit 1; }
# The build may be GCC's: clang need not know every warning option it was given.
run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$PWD/src/" >"$build/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$build/clang-tidy.log" >&2 || tail -20 "$build/clang-tidy.log" >&2
  exit 1
}
echo "clang-tidy: no findings in src/"
