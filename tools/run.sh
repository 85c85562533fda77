#!/usr/bin/env bash
# Builds everything and prepares the Wine prefix the programs run in, with
# the project's MIDI port driver installed as its audio driver (so the
# driver's ports are there beside the machine's own). (Run as root on
# Debian 12.)
# Usage: run.sh [PROGRAM.exe [ARGS...]]: with a program of the build's bin
# folder, runs it in that prefix.
# On a machine whose kernel runs no 32-bit programs (so no 32-bit Wine), the
# 64-bit build is made too and its prefix is the one programs run in.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${VLW_BUILD_ROOT:-$root}/build

bash "$root/tools/install-packages.sh"
bash "$root/tools/build.sh" "$build" i686

run_build=$build
if ! /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
  echo "This machine runs no 32-bit programs: the 64-bit build runs under 64-bit Wine."
  run_build=${VLW_BUILD_ROOT:-$root}/build-win64
  bash "$root/tools/build.sh" "$run_build" x86_64
fi
bash "$root/tools/wine/prepare-prefix.sh" "$run_build"

if [ $# -gt 0 ]; then
  program=$1; shift
  exec bash "$root/tools/wine/with-wine.sh" "$run_build" \
    bash "$root/tools/wine/run.sh" "$run_build/bin/$program" "$@"
fi

echo
echo "Built into $build/bin:"
ls "$build/bin" | sed 's/^/  /'
echo
echo "The prefix $run_build/wineprefix has the MIDI port driver installed."
echo "The main program does not exist yet; the libraries are exercised by"
echo "their test programs: bash tools/test.sh"
echo "A program runs in the prefix with: bash tools/run.sh PROGRAM.exe [ARGS...]"
echo "(for example: bash tools/run.sh bench_containers.exe)"
