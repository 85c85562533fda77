#!/usr/bin/env bash
# The first run's settings migration in a Wine prefix of its own: the
# search walks every fixed drive, so it never runs in the tests' prefix. The
# prefix made here has no drive for the Linux root: C: holds seeded older
# installations, a folder link loop and a tree deeper than a path holds; D:
# is a program folder with a copy of nxshell_tests.exe and its libraries.
# There the suite MigrationRun runs (it skips anywhere else).
# Usage: migration-run.sh BUILD_DIR
set -uo pipefail
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../../../..")
build=$(realpath "${1:?usage: migration-run.sh BUILD_DIR}")

export VLW_BUILD=$build
source "$root/tools/wine/env.sh"
work=$(mktemp -d /tmp/vlw-migration.XXXXXX)
export WINEPREFIX=$work/prefix
unset ALSA_CONFIG_PATH
program=$work/program
xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  [ -n "${VLW_KEEP_MIGRATION_PREFIX:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$program" "$WINEPREFIX"
for f in nxshell_tests.exe SEQENG.DLL VLWAUD.DLL VLWUTIL.DLL Tactus32.DLL; do
  cp "$build/bin/$f" "$program/" || { echo "migration-run: $build/bin/$f is not built" >&2; exit 1; }
done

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
  if [ "$(realpath "$d")" = / ]; then echo "migration-run: $d maps the Linux root" >&2; exit 1; fi
done

# The older installations. Norvanta4 has every file but S8.INI, and the
# INI file the test writes; its AUD.INI names where its audio data stays.
c=$WINEPREFIX/drive_c
mkdir -p "$c/Apps/Norvanta5" "$c/Old/Norvanta4" "$c/Older/Deridod3"
printf '[Deridod]\r\nWinAutoActivate=5\r\n' >"$c/Apps/Norvanta5/NORVZL.INI"
printf '[Instruments]\r\nFrom Norvanta4\r\n' >"$c/Old/Norvanta4/MASTER.INS"
printf '[MIDI Output Devices]\r\n0=Old Synth\r\n' >"$c/Old/Norvanta4/VLWSEQ.INI"
printf '; Norvanta Instrument Assignments.\r\n0=Old Synth\r\n' >"$c/Old/Norvanta4/INSTRMAP.INI"
printf '[Aud]\r\nDataDir=C:\\Old\\Norvanta4\\Audio\r\n' >"$c/Old/Norvanta4/AUD.INI"
printf '[Devices]\r\nOut=1\r\n' >"$c/Old/Norvanta4/AUDMM.INI"
# A folder with two of the names (listed twice) and only those.
printf '[Deridod]\r\n' >"$c/Older/Deridod3/DERIDOD.INI"
printf '[Deridod]\r\n' >"$c/Older/Deridod3/NORVAT.INI"
# A folder link loop: each link leads back up the tree.
ln -s .. "$c/Old/Norvanta4/loop"
ln -s "$c/Old" "$c/Old/Norvanta4/back to old"
# A tree deeper than a path holds, with a match at its bottom only.
deep="$c/Deep"
for i in $(seq 1 16); do deep="$deep/a-folder-nested-$i"; done
mkdir -p "$deep"
printf '[Deridod]\r\n' >"$deep/NORVZL.INI"

# An X display for the dialogs, and the prefix's own Wine server.
for n in $(seq 141 190); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=":$n"
    break
  fi
  xvfb_pid=
done
[ -n "${DISPLAY:-}" ] || { echo "migration-run: no X display" >&2; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1
"$VLW_WINE" wineboot -i </dev/null >/dev/null 2>&1
# A virtual desktop, detached: windows are drawn whole, frames and captions
# included, so the pictures show what a user sees.
"$VLW_WINE" explorer.exe /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 &

export VLW_MIGRATION_PREFIX=1 VLW_SHOT_DIR='D:\shots'
cd "$program"
log=$(timeout 600 "$VLW_WINE" nxshell_tests.exe --gtest_filter='MigrationRun.*' 2>&1)
status=$?
echo "exit status $status"
echo "$log"
if [ -d "$program/shots" ] && [ -d "$build/testdrive" ]; then
  mkdir -p "$build/testdrive/shots"
  cp "$program/shots/"* "$build/testdrive/shots/" 2>/dev/null || true
fi
if [ $status -ne 0 ] || grep -q '\[  SKIPPED \]' <<<"$log" || ! grep -qE '\[  PASSED  \] 4 tests' <<<"$log"; then
  echo "migration-run: the suite MigrationRun did not run and pass" >&2
  exit 1
fi
echo "migration-run: the migration passed in its own prefix"
