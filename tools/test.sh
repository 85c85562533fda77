#!/usr/bin/env bash
# The whole test run on a Debian 12 machine, as root: installs what is
# missing, builds the 32-bit product, prepares a private Wine prefix and runs
# every test program under Wine through ctest. Beside that, in the
# background, the engine code that holds no windows is built natively and its
# tests run under the sanitizers, and each fuzz target runs for
# VLW_FUZZ_SECONDS (tools/native-test.sh); its log is printed when the Wine
# tests end, and a failure there fails the run.
# On a machine whose kernel runs no 32-bit programs (tools/runs-32bit.sh), no
# 32-bit Wine runs the whole suite: the 32-bit tree builds the deliverables
# with the test programs of the suites whose results can differ between the
# builds, which run on the 32-bit product under QEMU's user-mode emulator
# (tools/emulated-tests.sh), registered for that step only; the tests are
# also built for 64-bit Windows, and the rest run there under 64-bit Wine
# (the 64-bit fallback). The native programs are then x86_64. Neither tree builds the
# benchmarks there; nothing here runs them, and the 32-bit machines' runs
# build them.
# Its last lines name every test that passed only on its retry.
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

runs32=
bash "$root/tools/runs-32bit.sh" && runs32=1

bash "$root/tools/install-packages.sh"
[ -n "$runs32" ] || bash "$root/tools/emulate-32bit.sh" fetch
phase_done "packages"

native_log="$out/native-test.log"
bash "$root/tools/native-test.sh" "$out/build-native" >"$native_log" 2>&1 &
native_pid=$!
echo "The native sanitizer run and the fuzzers run in the background (log: $native_log)."

# Each ctest run's output is kept beside its tree, so that the end of the
# log can name the entries that passed only on their retry.
# run_ctest BUILD LOG COMMAND...: runs the command, ctest's output to LOG too.
run_ctest() {
  local log=$2
  shift 2
  "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

# The tests that measure MIDI timing against Wine's timer state their
# tolerances from the timer's figures; with every core busy (this run and
# the native run beside it) a scheduling stall can still push one of them
# past its bound. A failed test therefore gets one more try: a fault that
# is really there fails twice, the log keeps the first failure's output, and
# the last lines name every entry that passed only on its retry.
retry=(--repeat until-pass:2)
wine_status=0
emulated_status=0
trees=()   # "BUILD|what ran there" for the summary
if [ -n "$runs32" ]; then
  build="$out/build"
  bash "$root/tools/build.sh" "$build" i686
  phase_done "32-bit build (the native build beside it)"
  bash "$root/tools/wine/prepare-prefix.sh" "$build"
  run_ctest "$build" "$build/ctest-output.log" bash "$root/tools/wine/with-wine.sh" "$build" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${retry[@]}" "$@" || wine_status=$?
  phase_done "Wine tests on the 32-bit product (the native tests and fuzzers beside them)"
  trees+=("$build|every test, on the 32-bit product under 32-bit Wine")
else
  echo "This machine runs no 32-bit programs: the suites that can differ between the builds run on the 32-bit product (build) under QEMU's user-mode emulator, and the rest on the 64-bit fallback (build-win64, 64-bit Wine)."
  build32="$out/build"
  mapfile -t emulated_programs < <(bash "$root/tools/emulated-tests.sh" --programs)
  bash "$root/tools/build.sh" "$build32" i686 -DVLW_BUILD_BENCH=OFF vlw_product "${emulated_programs[@]}"
  phase_done "32-bit build: the product and ${#emulated_programs[@]} test programs (the native build beside it)"
  build="$out/build-win64"
  bash "$root/tools/build.sh" "$build" x86_64 -DVLW_BUILD_BENCH=OFF
  phase_done "64-bit test build (the native build beside it)"
  bash "$root/tools/wine/prepare-prefix.sh" "$build"
  run_ctest "$build" "$build/ctest-output.log" bash "$root/tools/emulated-tests.sh" --rest "$build" \
    -j "$(nproc)" "${retry[@]}" "$@" || wine_status=$?
  phase_done "Wine tests on the 64-bit fallback (the native tests and fuzzers beside them)"
  trees+=("$build|every test but the build-sensitive suites, on the 64-bit fallback under 64-bit Wine")
  # The emulator is registered for this step only, and taken away after it
  # whatever its end.
  run_ctest "$build32" "$build32/ctest-output.log" bash "$root/tools/emulate-32bit.sh" run \
    bash "$root/tools/emulated-tests.sh" "$build32" -j "$(nproc)" "${retry[@]}" || emulated_status=$?
  phase_done "the build-sensitive suites on the 32-bit product under the emulator"
  trees+=("$build32|the build-sensitive suites listed above, on the 32-bit product under QEMU's user-mode emulator")
fi

# Each ctest entry that skipped, and why: the reason GoogleTest or the
# host-side step gave (a suite that only a host step can run, on a small
# disk say, skips in the plain run and runs in its step; a step that cannot
# run on this machine says so here).
for line in "${trees[@]}"; do
  tree=${line%%|*}
  [ -f "$tree/Testing/Temporary/LastTest.log" ] || continue
  echo "---- ctest entries that skipped in $tree, and why ----"
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3; reason = ""; next }
    /: Skipped$/ { getline; if (reason == "") reason = $0; next }
    /; skipped$|: skipped$/ { if (reason == "") reason = $0; next }
    /^Skip (regular expression|return code)/ { printf "  %s: %s\n", name, (reason == "" ? "(no reason given)" : reason) }
  ' "$tree/Testing/Temporary/LastTest.log"
done

if [ -d "$build/testdrive/shots" ]; then
  echo "Screenshots taken by the tests: $build/testdrive/shots"
fi

native_status=0
wait "$native_pid" || native_status=$?
phase_done "rest of the native run after the Wine tests"
echo "---- native sanitizer run and fuzzers ----"
cat "$native_log"

echo "---- time of the phases ----"
printf '%s\n' "${phases[@]}"
echo "$(printf '%5d s' "$SECONDS")  in all"
echo "---- which tree ran which tests ----"
for line in "${trees[@]}"; do
  echo "  ${line%%|*}: ${line#*|}"
done
echo "  $out/build-native: the engine's native tests under the sanitizers, and the fuzzers"
[ -n "$runs32" ] || echo "THE 32-BIT PRODUCT RAN ONLY ITS BUILD-SENSITIVE SUITES, UNDER THE EMULATOR: this machine runs no 32-bit programs."

retried=$(
  for line in "${trees[@]}"; do
    bash "$root/tools/retried-tests.sh" "${line%%|*}/ctest-output.log" "${line%%|*}"
  done
  bash "$root/tools/retried-tests.sh" "$native_log" "$out/build-native"
)
if [ -n "$retried" ]; then
  echo "Tests that failed once and passed only on their retry:"
  sed 's/^/  /' <<<"$retried"
else
  echo "No test passed only on its retry."
fi

status=0
if [ "$native_status" -ne 0 ]; then
  echo "The native sanitizer or fuzz run failed (exit $native_status)." >&2
  status=$native_status
fi
# Repeated here, after the native log, so that the end of a CI log names them.
failed_entries() {
  if [ -s "$1/Testing/Temporary/LastTestsFailed.log" ]; then
    echo "Wine tests that failed in $1 (number:name):" >&2
    cat "$1/Testing/Temporary/LastTestsFailed.log" >&2
  fi
}
[ "$wine_status" -eq 0 ] || failed_entries "$build"
[ "$emulated_status" -eq 0 ] || failed_entries "$build32"
if [ "$emulated_status" -ne 0 ]; then
  echo "The build-sensitive suites failed on the 32-bit product under the emulator (exit $emulated_status)." >&2
  status=$emulated_status
fi
if [ "$wine_status" -ne 0 ]; then
  echo "The Wine tests failed (exit $wine_status)." >&2
  status=$wine_status
fi
exit "$status"
