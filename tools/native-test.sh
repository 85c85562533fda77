#!/usr/bin/env bash
# The native sanitizer run: builds the engine code that holds no windows with
# the host's clang under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (native/CMakeLists.txt), runs its GoogleTest
# programs and the replay of every fuzz target's seeds, kept corpus and kept
# regression inputs through ctest, then runs each fuzz target for a bounded
# time (VLW_FUZZ_SECONDS, 30 s by default; 0 skips the fuzzing).
#
# The programs are 32-bit x86, the product's data model, where the kernel
# runs 32-bit programs, and x86_64 where it does not (tools/runs-32bit.sh: an
# emulator registered for them does not count; the sanitizers' runtime does
# not run under it). Leak checking is on in
# both. A probe program must start before the suite runs: a check that
# cannot run fails the run, never passes.
# Usage: native-test.sh [BUILD_DIR]   (build-native beside the sources by default)
# NINJAFLAGS (e.g. -j4) and VLW_CTEST_JOBS (nproc by default) bound the load.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${1:-$root/build-native}

# Every report ends the program with a failure; leaks are reported at exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}
if bash "$root/tools/runs-32bit.sh"; then
  bits=32
  echo "Native run: 32-bit x86 programs, with leak checking."
else
  bits=64
  echo "Native run: this kernel runs no 32-bit programs; x86_64 programs, with leak checking."
fi
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The benchmarks are left out: nothing here runs them, and bench/callgrind.sh
# builds its own tree without the sanitizers.
cmake -S "$root/native" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVLW_NATIVE_BENCH=OFF \
  -DVLW_NATIVE_32BIT="$([ "$bits" = 32 ] && echo ON || echo OFF)" >/dev/null
ninja -C "$build" ${NINJAFLAGS:-}
echo "Native run: built in $SECONDS s."
# A test program that cannot start must fail here, not be skipped: run one
# before the suite so that the run stops with a clear message.
probe=$build/bin/vlwutil_native_tests.exe
if ! "$probe" --gtest_list_tests >/dev/null; then
  echo "Native run FAILED: $probe ($bits-bit) does not start." >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "${VLW_CTEST_JOBS:-$(nproc)}" --repeat until-pass:2
echo "Native run: tests done at $SECONDS s."
if [ "${VLW_FUZZ_SECONDS:-30}" != 0 ]; then
  bash "$root/fuzz/run-fuzzers.sh" "$build"
  echo "Native run: fuzzers done at $SECONDS s."
fi
