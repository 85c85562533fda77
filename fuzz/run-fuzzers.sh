#!/usr/bin/env bash
# Runs every fuzz target of a native build for a bounded time each and fails
# on any crash, leak, hang (an input running longer than 10 s; under an
# emulator, a run going on 60 s past its time) or sanitizer report. Standard input is /dev/null: an input may
# name a file for a reader to open, and no such file may wait for a
# terminal. Each target starts from
# its seeds and the corpus kept in the repository (fuzz/corpus/NAME/); inputs
# a run finds are kept in the build tree's corpus/NAME/work, which later runs
# start from too (fuzz/README.md tells how to merge them into the kept
# corpus). An input that made a target fail is printed as base64 with the
# target's name, so that a CI log is enough to recover it, and copied into
# fuzz/regressions/NAME/, to be fixed and committed as a regression case.
# The fuzzers run through the build's VLW_NATIVE_EMULATOR (qemu-i386 where
# the kernel runs no 32-bit programs), with a longer time limit per input.
#
# Usage: run-fuzzers.sh BUILD_DIR [TARGET...]
# VLW_FUZZ_SECONDS sets the time per target (45 s by default).
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=$(realpath "${1:?usage: run-fuzzers.sh BUILD_DIR [TARGET...]}")
shift
seconds=${VLW_FUZZ_SECONDS:-45}
emulator=$(sed -n 's/^VLW_NATIVE_EMULATOR:[A-Z]*=//p' "$build/CMakeCache.txt")
source "$root/fuzz/emulated-folders.sh"
emulated_folders_begin "$emulator"
# libFuzzer's own timeout of an input runs from a SIGALRM handler. Under qemu
# the signal can arrive inside the guest's allocator and its handler then
# waits forever on the allocator's lock, so there the fuzzer keeps no alarm
# and only the watchdog below (the whole run's time plus a minute) catches
# an input that hangs.
input_timeout=10
watchdog=$((seconds + 60))
if [ -n "$emulator" ]; then
  input_timeout=0
  echo "Fuzzers run under $emulator (no per-input alarm; a run over ${watchdog}s is a hang)."
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/bin/fuzz_*.exe; do
    [ -e "$f" ] || continue
    name=$(basename "$f" .exe)
    targets+=("${name#fuzz_}")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/bin" >&2
  exit 1
fi

# Each target fuzzes on a core of its own, all at once; each prints its
# lines when every one has ended, so the log reads target by target.
fuzz_one() {
  local name=$1
  local fuzzer="$build/bin/fuzz_$name.exe"
  local seeds="$build/corpus/$name/seeds"
  local work="$build/corpus/$name/work"
  local findings="$build/fuzz-findings/$name"
  rm -rf "$findings"
  mkdir -p "$work" "$findings" "$root/fuzz/corpus/$name"
  local log="$findings/run.log"
  echo "fuzz_$name: ${seconds}s"
  local status=0
  local folders=("$work" "$root/fuzz/corpus/$name" "$seeds")
  local inputs run_work
  inputs=$(emulated_folders_count "${folders[@]}")
  run_work=$(emulated_folder "$work" "$name-work")
  timeout -s KILL "$watchdog" $emulator "$fuzzer" -max_total_time="$seconds" -timeout=$input_timeout -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$run_work" "$(emulated_folder "${folders[1]}" "$name-corpus")" \
    "$(emulated_folder "$seeds" "$name-seeds")" </dev/null >"$log" 2>&1 || status=$?
  if [ "$run_work" != "$work" ]; then cp -n "$run_work"/* "$work"/ 2>/dev/null || true; fi
  if [ "$status" -eq 0 ] && ! emulated_folders_check "$log" "$inputs"; then status=1; fi
  local executions coverage found
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
  echo "fuzz_$name: ${executions:-?} executions, ${coverage:-no coverage line}, corpus $(ls "$work" | wc -l) inputs"
  found=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) | sort)
  if [ "$status" -eq 137 ]; then
    if [ -n "$emulator" ] && grep -q '^stat::number_of_executed_units' "$log"; then
      # The fuzzer ended its run and printed its totals, then never left
      # exit(): programs under qemu-i386 on a loaded machine now and then
      # hang there. The run itself counts.
      echo "fuzz_$name: ran its time but did not exit under $emulator within ${watchdog}s; its run counts"
      status=0
    else
      echo "fuzz_$name: no end after ${watchdog}s: a hang (the input was not kept; the log's last lines show where it was)"
      tail -n 5 "$log"
    fi
  fi
  if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    grep -E 'ERROR|SUMMARY|runtime error|#[0-9]+ 0x' "$log" | head -n 40 || true
    mkdir -p "$root/fuzz/regressions/$name"
    for f in $found; do
      bash "$root/fuzz/print-finding.sh" "$name" "$f"
      cp "$f" "$root/fuzz/regressions/$name/"
      echo "fuzz_$name: finding kept as fuzz/regressions/$name/$(basename "$f")"
    done
    echo "fuzz_$name: FAILED (exit $status; log $log)"
    return 1
  fi
}

pids=()
for name in "${targets[@]}"; do
  mkdir -p "$build/fuzz-findings"
  fuzz_one "$name" >"$build/fuzz-findings/$name.out" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$build/fuzz-findings/${targets[$i]}.out"
done
exit $failed
