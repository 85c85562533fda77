#!/usr/bin/env bash
# Installs the project's MIDI port driver, when the build has it, as the
# audio driver of the build tree's Wine prefix: its ports are listed like
# hardware ports, and it hands wave audio on to Wine's ALSA driver (whose
# MIDI ports it lists after its own). Copied through a temporary name, so a
# program that has the old one loaded is not disturbed. Safe to run again.
# Usage: install-midiport.sh BUILD_DIR   (the prefix must exist)
set -euo pipefail
VLW_BUILD=$(realpath "${1:?usage: install-midiport.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
source "$here/env.sh"

driver="$VLW_BUILD/bin/winevlwmidi.drv"
[ -f "$driver" ] || exit 0
sysdir="$WINEPREFIX/drive_c/windows/system32"
cp "$driver" "$sysdir/.winevlwmidi.drv.new"
mv -f "$sysdir/.winevlwmidi.drv.new" "$sysdir/winevlwmidi.drv"
if ! grep -q '"Audio"="vlwmidi"' "$WINEPREFIX/user.reg"; then
  "$VLW_WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d vlwmidi /f </dev/null >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
fi
if ! grep -q '"Audio"="vlwmidi"' "$WINEPREFIX/user.reg"; then
  echo "install-midiport.sh: could not set the audio driver of $WINEPREFIX" >&2
  exit 1
fi
