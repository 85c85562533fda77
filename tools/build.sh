#!/usr/bin/env bash
# Configures and builds the deliverables and tests into BUILD_DIR.
# Usage: build.sh BUILD_DIR [i686|x86_64] [CMAKE_OPTION...]
#   (i686, the product, by default; e.g. -DVLW_BUILD_TESTS=OFF
#   -DVLW_BUILD_BENCH=OFF builds the deliverables alone)
# NINJAFLAGS (e.g. -j4) is passed to ninja, to bound the load on a shared machine.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${1:?usage: build.sh BUILD_DIR [i686|x86_64] [CMAKE_OPTION...]}
arch=${2:-i686}
shift $(($# < 2 ? $# : 2))
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
ninja -C "$build" ${NINJAFLAGS:-}
