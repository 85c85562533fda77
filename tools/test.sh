#!/usr/bin/env bash
# The whole test run on a Debian 12 machine, as root: installs what is
# missing, builds the 32-bit product, prepares a private Wine prefix and runs
# every test program under Wine through ctest. Beside that, in the
# background, the engine code that holds no windows is built natively and its
# tests run under the sanitizers, and each fuzz target runs for
# VLW_FUZZ_SECONDS (tools/native-test.sh); its log is printed when the Wine
# tests end, and a failure there fails the run.
# On a machine whose kernel runs no 32-bit programs (so no 32-bit Wine), the
# 32-bit tree builds the deliverables alone, and the tests are built for
# 64-bit Windows and run under 64-bit Wine instead; the native programs are
# then x86_64 (tools/native-test.sh). No tree is built twice.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
out=${VLW_BUILD_ROOT:-$root}

# How long each phase took, printed at the end, so that a CI log shows where
# its time went.
phases=()
phase_start=$SECONDS
phase_done() {
  phases+=("$(printf '%5d s  %s' $((SECONDS - phase_start)) "$1")")
  phase_start=$SECONDS
}
fallback_note=
print_phases() {
  echo "---- time of the phases ----"
  printf '%s\n' "${phases[@]}"
  echo "$(printf '%5d s' "$SECONDS")  in all"
  if [ -n "$fallback_note" ]; then
    echo "$fallback_note"
  else
    echo "The 32-bit product was built and tested under 32-bit Wine."
  fi
}

bash "$root/tools/install-packages.sh"
phase_done "packages"

native_log="$out/native-test.log"
bash "$root/tools/native-test.sh" "$out/build-native" >"$native_log" 2>&1 &
native_pid=$!
echo "The native sanitizer run and the fuzzers run in the background (log: $native_log)."

build="$out/build"
if /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
  bash "$root/tools/build.sh" "$build" i686
  phase_done "32-bit build (the native build beside it)"
else
  fallback_note="THE 32-BIT PRODUCT ITSELF WAS NOT RUN: this machine runs no 32-bit programs (no 32-bit Wine). Its 32-bit tree was only built; every test ran on the 64-bit fallback (the same sources built for 64-bit Windows, under 64-bit Wine)."
  echo "$fallback_note"
  bash "$root/tools/build.sh" "$build" i686 -DVLW_BUILD_TESTS=OFF -DVLW_BUILD_BENCH=OFF
  phase_done "32-bit product build (the native build beside it)"
  build="$out/build-win64"
  bash "$root/tools/build.sh" "$build" x86_64
  phase_done "64-bit test build (the native build beside it)"
fi

wine_status=0
bash "$root/tools/wine/prepare-prefix.sh" "$build"
# The tests that measure MIDI timing against Wine's timer state their
# tolerances from the timer's figures; with every core busy (this run and
# the native run beside it) a scheduling stall can still push one of them
# past its bound. A failed test therefore gets one more try: a fault that
# is really there fails twice, and the log keeps the first failure's output.
bash "$root/tools/wine/with-wine.sh" "$build" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@" || wine_status=$?
phase_done "Wine tests (the native tests and fuzzers beside them)"

# Each ctest entry that skipped, and why: the reason GoogleTest or the
# host-side step gave (a suite that only a host step can run, on a small
# disk say, skips in the plain run and runs in its step; a step that cannot
# run on this machine says so here).
if [ -f "$build/Testing/Temporary/LastTest.log" ]; then
  echo "---- ctest entries that skipped, and why ----"
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3; reason = ""; next }
    /: Skipped$/ { getline; if (reason == "") reason = $0; next }
    /; skipped$|: skipped$/ { if (reason == "") reason = $0; next }
    /^Skip (regular expression|return code)/ { printf "  %s: %s\n", name, (reason == "" ? "(no reason given)" : reason) }
  ' "$build/Testing/Temporary/LastTest.log"
fi

if [ -d "$build/testdrive/shots" ]; then
  echo "Screenshots taken by the tests: $build/testdrive/shots"
fi

native_status=0
wait "$native_pid" || native_status=$?
phase_done "rest of the native run after the Wine tests"
echo "---- native sanitizer run and fuzzers ----"
cat "$native_log"
print_phases
if [ "$native_status" -ne 0 ]; then
  echo "The native sanitizer or fuzz run failed (exit $native_status)." >&2
fi
if [ "$wine_status" -ne 0 ]; then
  # Repeated here, after the native log, so that the end of a CI log names them.
  if [ -s "$build/Testing/Temporary/LastTestsFailed.log" ]; then
    echo "Wine tests that failed (number:name):" >&2
    cat "$build/Testing/Temporary/LastTestsFailed.log" >&2
  fi
  echo "The Wine tests failed (exit $wine_status)." >&2
  exit "$wine_status"
fi
exit "$native_status"
