#!/usr/bin/env bash
# Runs one Windows program of a build tree under Wine in that tree's private
# prefix (ctest uses it as the cross-compiling emulator).
# Usage: run.sh PROGRAM.exe [ARGS...]; the build tree is the program's
# folder's parent unless VLW_BUILD says otherwise.
set -uo pipefail
program=$(realpath "$1"); shift
export VLW_BUILD=${VLW_BUILD:-$(dirname "$(dirname "$program")")}
here=$(dirname "$(realpath "$0")")
source "$here/env.sh"

if [ ! -f "$WINEPREFIX/.vlw-ready" ]; then
  echo "run.sh: no test prefix in $VLW_BUILD; run tools/wine/prepare-prefix.sh $VLW_BUILD first" >&2
  exit 2
fi
# The Linux root must never be reachable from the prefix.
if [ -e "$WINEPREFIX/dosdevices/z:" ] || [ -L "$WINEPREFIX/dosdevices/z:" ]; then
  rm -f "$WINEPREFIX/dosdevices/z:"
fi

# Run it by its drive path, so the program sees D:\name.exe (D: is the
# build's bin folder, or the program folder of VLW_PROGRAM_DIR). Wine's console
# writes CRLF line ends; the test runner wants plain lines.
name=${program#"$VLW_DRIVE_D/"}
if [ "$name" != "$program" ]; then
  winpath="D:\\${name//\//\\}"
else
  winpath="$program"
fi
# Two ways Wine itself fails, never the program's own doing, make the
# program start once more (at most twice):
# - it fails without printing a thing: it never got to its own code (on a
#   loaded machine Wine now and then fails to start a process);
# - the Wine process dies of SIGSEGV (exit code 139): Wine's 32-bit loader
#   now and then crashes while it tears the process down, after the program
#   has finished. A fault of the program itself is caught by Wine and ends
#   the program with Wine's report and another exit code.
# A program that ran and failed is never run again.
# Its output goes to files, not pipes: a process it started and left running
# (the keyboard program, say) inherits them, and a pipe would then stay open,
# keeping this script and ctest waiting until that process ends.
out=$(mktemp)
raw=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$raw" "$err"' EXIT
for attempt in 1 2 3; do
  "$VLW_WINE" "$winpath" "$@" >"$raw" 2>"$err"
  rc=$?
  grep -v '^ALSA lib' "$err" >&2
  tr -d '\r' <"$raw" >"$out"
  if [ "$rc" -eq 0 ]; then
    break
  elif [ "$rc" -eq 139 ]; then
    echo "run.sh: Wine crashed running $name (exit code 139)" >&2
  elif [ ! -s "$out" ]; then
    echo "run.sh: $name did not start (exit code $rc)" >&2
  else
    break
  fi
done
cat "$out"
exit "$rc"
