#!/usr/bin/env bash
# The native sanitizer run: builds the engine code that holds no windows with
# the host's clang for 32-bit x86 under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (native/CMakeLists.txt), runs its GoogleTest
# programs and the replay of every fuzz target's seeds and kept regression
# inputs through ctest, then runs each fuzz target for a bounded time
# (VLW_FUZZ_SECONDS, 45 s by default; 0 skips the fuzzing).
# Usage: native-test.sh [BUILD_DIR]   (build-native beside the sources by default)
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${1:-$root/build-native}

if ! /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
  echo "This machine runs no 32-bit programs: the native sanitizer run is skipped."
  exit 0
fi

# Every report ends the program with a failure; leaks are reported at exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake -S "$root/native" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
if [ "${VLW_FUZZ_SECONDS:-45}" != 0 ]; then
  bash "$root/fuzz/run-fuzzers.sh" "$build"
fi
