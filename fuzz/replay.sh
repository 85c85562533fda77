#!/usr/bin/env bash
# Runs a fuzz target once over each input of the given folders (seeds and
# kept regression inputs); fails when any input crashes, leaks or trips a
# sanitizer. Standard input is /dev/null, as for run-fuzzers.sh.
# Usage: replay.sh FUZZER FOLDER...
set -euo pipefail
fuzzer=$1
shift
inputs=()
for dir in "$@"; do
  [ -d "$dir" ] || continue
  while IFS= read -r -d '' f; do inputs+=("$f"); done < <(find "$dir" -type f ! -name '.*' -print0 | sort -z)
done
if [ ${#inputs[@]} -eq 0 ]; then
  echo "no inputs to replay"
  exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$fuzzer" "${inputs[@]}" </dev/null >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
echo "replayed ${#inputs[@]} inputs without a finding"
