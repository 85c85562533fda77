#!/usr/bin/env bash
# Runs a fuzz target once over each input of the given folders (seeds, the
# kept corpus and the kept regression inputs); fails when any input crashes,
# leaks or trips a sanitizer, and then prints the input that did as base64,
# so that it can be recovered from a CI log. Standard input is /dev/null, as
# for run-fuzzers.sh.
# Usage: replay.sh NAME FUZZER FOLDER...
set -euo pipefail
name=$1
fuzzer=$2
shift 2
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
  # libFuzzer names each input before it runs it: the last one named failed.
  failed=$(sed -n 's/^Running: //p' "$log" | tail -n 1)
  if [ -n "$failed" ] && [ -f "$failed" ]; then
    bash "$(dirname "$(realpath "$0")")/print-finding.sh" "$name" "$failed"
  fi
  exit 1
fi
echo "replayed ${#inputs[@]} inputs without a finding"
