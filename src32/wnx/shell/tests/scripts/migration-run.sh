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
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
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

# The suite, with an X display, a virtual desktop and the prefix's own Wine
# server (with-wine.sh, told to use this prefix).
export VLW_OWN_PREFIX=$WINEPREFIX VLW_MIGRATION_PREFIX=1 VLW_SHOT_DIR='D:\shots'
cd "$program"
log=$(timeout 600 bash "$root/tools/wine/with-wine.sh" "$build" "$VLW_WINE" nxshell_tests.exe \
  --gtest_filter='MigrationRun.*' 2>&1)
status=$?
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
