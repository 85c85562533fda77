#!/usr/bin/env bash
# Names the ctest entries that failed and then passed on their retry
# (ctest's --repeat until-pass), read from ctest's own output, one per line.
# A log may hold several ctest runs; an entry is named with the run it
# belongs to when RUN_NAME is given.
# Usage: retried-tests.sh LOG [RUN_NAME]
set -euo pipefail
log=${1:?usage: retried-tests.sh LOG [RUN_NAME]}
run=${2:-}
[ -f "$log" ] || exit 0
# ctest prints "Test #N: NAME ....   Passed" or "***Failed", "***Timeout",
# "***Exception: ..." for each try of an entry.
awk -v run="$run" '
  match($0, /Test +#[0-9]+: [^ ]+ /) {
    name = substr($0, RSTART, RLENGTH); sub(/^Test +#[0-9]+: /, "", name); sub(/ $/, "", name)
    if ($0 ~ /\*\*\*(Failed|Timeout|Exception)/) failed[name] = 1
    else if ($0 ~ / Passed +[0-9.]+ sec/ && (name in failed) && !(name in named)) {
      named[name] = 1
      print (run == "" ? name : run ": " name)
    }
  }' "$log"
