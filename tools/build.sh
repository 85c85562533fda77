#!/usr/bin/env bash
# Configures and builds the deliverables and tests into BUILD_DIR.
# Usage: build.sh BUILD_DIR [i686|x86_64] [CMAKE_OPTION...] [TARGET...]
#   i686, the product, by default. Arguments that start with -D go to CMake
#   (e.g. -DVLW_BUILD_TESTS=OFF -DVLW_BUILD_BENCH=OFF builds the deliverables
#   alone); any other argument names a target, and then only those targets
#   and what they need are built.
# NINJAFLAGS (e.g. -j4) is passed to ninja, to bound the load on a shared machine.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${1:?usage: build.sh BUILD_DIR [i686|x86_64] [CMAKE_OPTION...] [TARGET...]}
arch=${2:-i686}
shift $(($# < 2 ? $# : 2))
options=()
targets=()
for arg in "$@"; do
  case $arg in
    -D*) options+=("$arg") ;;
    *) targets+=("$arg") ;;
  esac
done
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
ninja -C "$build" ${NINJAFLAGS:-} "${targets[@]}"
