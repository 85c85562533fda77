#!/usr/bin/env bash
# Clean Audio Disk in a Wine prefix of its own: its search walks every
# fixed drive and its dialog deletes files, so it never runs in the tests'
# prefix. The prefix made here has no drive for the Linux root: C: holds
# C:\CleanDisk with a damaged work file and a folder link loop (each link
# leads back up the tree); D: is a program folder with a copy of
# nxedit_tests.exe and the libraries beside it. There the suite
# CleanAudioDiskRun runs (it skips anywhere else) and adds the work files
# and audio files it checks.
# Usage: clean-audio-disk-run.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../../../..")
build=$(realpath "${1:?usage: clean-audio-disk-run.sh BUILD_DIR}")

export VLW_BUILD=$build
source "$root/tools/wine/env.sh"
work=$(mktemp -d /tmp/vlw-cleandisk.XXXXXX)
export WINEPREFIX=$work/prefix
unset ALSA_CONFIG_PATH
program=$work/program
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${VLW_KEEP_CLEAN_DISK_PREFIX:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$program" "$WINEPREFIX"
cp "$build/bin/nxedit_tests.exe" "$program/" || { echo "clean-audio-disk-run: nxedit_tests.exe is not built" >&2; exit 1; }
cp "$build/bin/"*.dll "$build/bin/"*.DLL "$program/" 2>/dev/null || true

"$VLW_WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
"$VLW_WINE" reg add 'HKCU\Software\Wine' /v Version /d win7 /f </dev/null >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -k >/dev/null 2>&1 || true
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
# Drive letters: C: and the program folder only; never the Linux root.
for d in "$WINEPREFIX/dosdevices"/*; do
  case "$(basename "$d")" in c:) ;; *) rm -f "$d" ;; esac
done
ln -sfn "$program" "$WINEPREFIX/dosdevices/d:"
for d in "$WINEPREFIX/dosdevices"/*; do
  if [ "$(realpath "$d")" = / ]; then echo "clean-audio-disk-run: $d maps the Linux root" >&2; exit 1; fi
done

# The seeded tree: a work file that cannot be read, and a link loop.
tree="$WINEPREFIX/drive_c/CleanDisk"
mkdir -p "$tree/Loop"
printf 'not a work file at all\r\n' >"$tree/BROKEN.WRK"
ln -s .. "$tree/Loop/up"
ln -s "$tree" "$tree/Loop/back to the tree"

export VLW_OWN_PREFIX=$WINEPREFIX VLW_CLEAN_DISK_PREFIX=1
cd "$program"
log=$(timeout 540 bash "$root/tools/wine/with-wine.sh" "$build" "$VLW_WINE" nxedit_tests.exe \
  --gtest_filter='CleanAudioDiskRun.*' 2>&1)
status=$?
echo "$log"
if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' <<<"$log" || ! grep -qE '\[  PASSED  \] 2 tests' <<<"$log"; then
  echo "clean-audio-disk-run: the suite CleanAudioDiskRun did not run and pass" >&2
  exit 1
fi
echo "clean-audio-disk-run: Clean Audio Disk passed in its own prefix"
