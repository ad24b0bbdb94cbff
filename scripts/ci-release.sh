#!/usr/bin/env bash
# A Release build of the app alone (no tests), warnings as errors, installed to /usr as the
# package will be.
#   scripts/ci-release.sh COMPILER BUILD   (COMPILER: g++ or clang++)
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=${1:?usage: ci-release.sh COMPILER BUILD}
build=${2:?usage: ci-release.sh COMPILER BUILD}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
  -DORRERY_WERROR=ON -DORRERY_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
