#!/usr/bin/env bash
# Prints an input that made a fuzz target fail as base64 between marker
# lines, with the target's name and the command that recovers it from a log
# as a regression input of the target.
# Usage: print-finding.sh NAME FILE
set -euo pipefail
name=$1
file=$2
base=$(basename "$file")
echo "----- begin finding of fuzz_$name: $base ($(stat -c %s "$file") bytes, base64) -----"
base64 -w 76 "$file"
echo "----- end finding of fuzz_$name: $base -----"
echo "Recover it with: base64 -d > fuzz/regressions/$name/$base   (paste the lines between the markers)"
