#!/usr/bin/env bash
# Fetches a real instrument definition file that an unrelated Debian package
# ships (the virtual MIDI keyboard vmpk: gmgsxg.ins) without installing the
# package, puts it on the test drive and runs the test that reads, writes and
# reads it again. The file is never kept in the repository.
# Exits 77 (ctest: skipped) when the package cannot be fetched.
# Usage: ins-real-file.sh BUILD_DIR
set -uo pipefail
export VLW_BUILD=$(realpath "${1:?usage: ins-real-file.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../..")
source "$root/tools/wine/env.sh"

# A folder of this run's own, so parallel runs do not meet.
name="ins-$$"
out="$VLW_TEST_DRIVE/instruments/$name"
work=$(mktemp -d)
trap 'rm -rf "$out" "$work"' EXIT
mkdir -p "$out"

if ! (cd "$work" && apt-get download vmpk >/dev/null 2>&1) \
  || ! dpkg-deb -x "$work"/vmpk_*.deb "$work/x" \
  || [ ! -f "$work/x/usr/share/vmpk/gmgsxg.ins" ]; then
  echo "ins-real-file: the vmpk package could not be fetched; nothing to read" >&2
  exit 77
fi
cp "$work/x/usr/share/vmpk/gmgsxg.ins" "$out/"

VLW_INS_SAMPLE="T:\\instruments\\$name\\gmgsxg.ins" bash "$root/tools/wine/run.sh" \
  "$VLW_BUILD/bin/seqeng_tests.exe" --gtest_filter='InsFileRealFile.*' > "$work/log" 2>&1
status=$?
cat "$work/log"
if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' "$work/log" || ! grep -q '\[  PASSED  \] 1 test' "$work/log"; then
  echo "ins-real-file: the test did not pass on the real file" >&2
  exit 1
fi
