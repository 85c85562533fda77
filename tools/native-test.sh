#!/usr/bin/env bash
# The native sanitizer run: builds the engine code that holds no windows with
# the host's clang for 32-bit x86 under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (native/CMakeLists.txt), runs its GoogleTest
# programs and the replay of every fuzz target's seeds, kept corpus and kept
# regression inputs through ctest, then runs each fuzz target for a bounded
# time (VLW_FUZZ_SECONDS, 45 s by default; 0 skips the fuzzing).
#
# Where the kernel runs no 32-bit programs, every 32-bit program (tests,
# test discovery, seed writers, fuzzers) runs under qemu-i386 instead. There
# LeakSanitizer cannot stop the program's threads and hangs, so leak checking
# is off in that mode only, and the run says so. With neither way to run the
# programs the run fails: a check that cannot run never passes.
# Usage: native-test.sh [BUILD_DIR]   (build-native beside the sources by default)
# NINJAFLAGS (e.g. -j4) and VLW_CTEST_JOBS (nproc by default) bound the load.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${1:-$root/build-native}

# Every report ends the program with a failure; leaks are reported at exit.
asan_options=abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
if /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
  emulator=
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:$asan_options}
  echo "Native run: 32-bit programs run directly, with leak checking."
elif command -v qemu-i386 >/dev/null 2>&1; then
  # The guest's addresses stay below 3 GB, where a 32-bit kernel puts them
  # and AddressSanitizer expects them: above, its allocator fails a check.
  emulator="qemu-i386 -R 3G"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:$asan_options}
  echo "Native run: this kernel runs no 32-bit programs; they run under qemu-i386."
  echo "Native run: LeakSanitizer does not work under qemu-i386, so leak checking is OFF in this run"
  echo "            (AddressSanitizer's other checks and UndefinedBehaviorSanitizer stay on)."
else
  echo "Native run FAILED: this kernel runs no 32-bit programs and qemu-i386 (Debian package qemu-user) is missing." >&2
  exit 1
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake -S "$root/native" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVLW_NATIVE_EMULATOR="$emulator" >/dev/null
# A test program that cannot start must fail here, not be skipped: run one
# before the suite so that a broken emulator stops the run with its message.
ninja -C "$build" ${NINJAFLAGS:-}
echo "Native run: built in $SECONDS s."
probe=$build/bin/vlwutil_native_tests.exe
if ! $emulator "$probe" --gtest_list_tests >/dev/null; then
  echo "Native run FAILED: $probe does not start${emulator:+ under $emulator}." >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "${VLW_CTEST_JOBS:-$(nproc)}" --repeat until-pass:2
echo "Native run: tests done at $SECONDS s."
if [ "${VLW_FUZZ_SECONDS:-45}" != 0 ]; then
  bash "$root/fuzz/run-fuzzers.sh" "$build"
  echo "Native run: fuzzers done at $SECONDS s."
fi
