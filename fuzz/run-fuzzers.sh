#!/usr/bin/env bash
# Runs every fuzz target of a native build for a bounded time each and fails
# on any crash, leak, hang (an input running longer than 10 s, or a run going
# on 60 s past its time) or sanitizer report. Standard input is /dev/null: an
# input may name a file for a reader to open, and no such file may wait for a
# terminal. Each target starts from its seeds and the corpus kept in the
# repository (fuzz/corpus/NAME/); inputs a run finds are kept in the build
# tree's corpus/NAME/work, which later runs start from too (fuzz/README.md
# tells how to merge them into the kept corpus).
#
# A failed run is checked before it counts: each input it kept is run alone
# again. An input that fails again is a finding. When none does (or the run
# kept no input), the log says so and the target fuzzes once more; only a
# second failure fails. A finding is printed as base64 with the target's
# name, so that a CI log is enough to recover it, and copied into
# fuzz/regressions/NAME/, to be fixed and committed as a regression case.
#
# Usage: run-fuzzers.sh BUILD_DIR [TARGET...]
# VLW_FUZZ_SECONDS sets the time per target (30 s by default).
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=$(realpath "${1:?usage: run-fuzzers.sh BUILD_DIR [TARGET...]}")
shift
seconds=${VLW_FUZZ_SECONDS:-30}
input_timeout=10
watchdog=$((seconds + 60))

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

# fuzz_run NAME FINDINGS: one fuzzing run of the target, its kept inputs in
# the folder FINDINGS; prints its summary and returns the fuzzer's status
# (137 when the watchdog stopped it).
fuzz_run() {
  local name=$1 findings=$2
  local fuzzer="$build/bin/fuzz_$name.exe"
  local work="$build/corpus/$name/work"
  local log="$findings/run.log"
  rm -rf "$findings"
  mkdir -p "$work" "$findings" "$root/fuzz/corpus/$name"
  local status=0
  timeout -s KILL "$watchdog" "$fuzzer" -max_total_time="$seconds" -timeout=$input_timeout -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" "$root/fuzz/corpus/$name" "$build/corpus/$name/seeds" </dev/null >"$log" 2>&1 || status=$?
  local executions coverage
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 || true)
  echo "fuzz_$name: ${executions:-?} executions, ${coverage:-no coverage line}, corpus $(ls "$work" | wc -l) inputs"
  if [ "$status" -eq 137 ]; then
    echo "fuzz_$name: no end after ${watchdog}s: a hang (the log's last lines show where it was)"
    tail -n 5 "$log"
  fi
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|runtime error|#[0-9]+ 0x' "$log" | head -n 40 || true
  fi
  return "$status"
}

# The inputs a run kept in FINDINGS, one a line.
kept_inputs() {
  find "$1" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) | sort
}

# reproduces NAME FILE: runs the target on the one input; succeeds when the
# input makes it fail again.
reproduces() {
  local name=$1 file=$2 status=0
  timeout -s KILL 120 "$build/bin/fuzz_$name.exe" -timeout=$input_timeout -rss_limit_mb=2560 "$file" \
    </dev/null >"$(dirname "$file")/alone-$(basename "$file").log" 2>&1 || status=$?
  [ "$status" -ne 0 ]
}

# Prints each input of FINDINGS and copies it into fuzz/regressions/NAME/.
keep_findings() {
  local name=$1 findings=$2 f
  mkdir -p "$root/fuzz/regressions/$name"
  for f in $(kept_inputs "$findings"); do
    bash "$root/fuzz/print-finding.sh" "$name" "$f"
    cp "$f" "$root/fuzz/regressions/$name/"
    echo "fuzz_$name: finding kept as fuzz/regressions/$name/$(basename "$f")"
  done
}

fuzz_one() {
  local name=$1
  local findings="$build/fuzz-findings/$name"
  echo "fuzz_$name: ${seconds}s"
  local status=0
  fuzz_run "$name" "$findings" || status=$?
  local found
  found=$(kept_inputs "$findings")
  if [ "$status" -eq 0 ] && [ -z "$found" ]; then
    return 0
  fi
  local f again=
  for f in $found; do
    if reproduces "$name" "$f"; then
      echo "fuzz_$name: $(basename "$f") fails again when run alone"
      again=1
    else
      echo "fuzz_$name: $(basename "$f") passes when run alone"
    fi
  done
  if [ -n "$again" ]; then
    keep_findings "$name" "$findings"
    echo "fuzz_$name: FAILED (exit $status; log $findings/run.log)"
    return 1
  fi
  local why="it kept no input"
  if [ -n "$found" ]; then why="no input it kept fails again"; fi
  echo "fuzz_$name: the run failed (exit $status) but $why; fuzzing once more (log of the first run: $findings/run.log)"
  local second="$build/fuzz-findings/$name.again"
  status=0
  fuzz_run "$name" "$second" || status=$?
  if [ "$status" -eq 0 ] && [ -z "$(kept_inputs "$second")" ]; then
    echo "fuzz_$name: the second run passed; the first failure does not count"
    return 0
  fi
  keep_findings "$name" "$findings"
  keep_findings "$name" "$second"
  echo "fuzz_$name: FAILED twice (exit $status; logs $findings/run.log and $second/run.log)"
  return 1
}

# Each target fuzzes on a core of its own, all at once; each prints its
# lines when every one has ended, so the log reads target by target.
mkdir -p "$build/fuzz-findings"
pids=()
for name in "${targets[@]}"; do
  fuzz_one "$name" >"$build/fuzz-findings/$name.out" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$build/fuzz-findings/${targets[$i]}.out"
done
exit $failed
