#!/usr/bin/env bash
# Rebuilds the corpus kept in the repository for one fuzz target, minimised:
# libFuzzer's -merge=1 keeps, from the kept corpus, the inputs a native build's
# fuzz runs found (BUILD_DIR/corpus/NAME/work) and the seeds, the smallest
# set of inputs that still reaches all the coverage of them together. Run
# the fuzzer longer first (VLW_FUZZ_SECONDS=3600 fuzz/run-fuzzers.sh
# BUILD_DIR NAME) to have more to merge; fuzz/README.md tells the whole way.
# Usage: merge-corpus.sh BUILD_DIR NAME...
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=$(realpath "${1:?usage: merge-corpus.sh BUILD_DIR NAME...}")
shift
[ $# -gt 0 ] || { echo "usage: merge-corpus.sh BUILD_DIR NAME..." >&2; exit 1; }
# Leaks are no concern of a merge.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

for name in "$@"; do
  fuzzer="$build/bin/fuzz_$name.exe"
  [ -x "$fuzzer" ] || { echo "no fuzzer $fuzzer" >&2; exit 1; }
  kept="$root/fuzz/corpus/$name"
  merged=$(mktemp -d)
  mkdir -p "$kept" "$build/corpus/$name/work"
  "$fuzzer" -merge=1 -timeout=60 -rss_limit_mb=2560 "$merged" "$kept" \
    "$build/corpus/$name/work" "$build/corpus/$name/seeds" \
    </dev/null >"$merged.log" 2>&1 || {
    cat "$merged.log" >&2
    rm -rf "$merged" "$merged.log"
    echo "merge of fuzz_$name failed" >&2
    exit 1
  }
  if [ -z "$(ls -A "$merged")" ]; then
    cat "$merged.log" >&2
    echo "merge of fuzz_$name kept nothing: the kept corpus stays as it was" >&2
    exit 1
  fi
  before=$(find "$kept" -type f | wc -l)
  find "$kept" -type f -delete
  cp "$merged"/* "$kept"/
  echo "fuzz/corpus/$name: $before -> $(find "$kept" -type f | wc -l) inputs, $(du -sh "$kept" | cut -f1)"
  rm -rf "$merged" "$merged.log"
done
