#!/usr/bin/env bash
# Prepares the private Wine prefix of a build tree: NT-family Windows version,
# no drive letter for the Linux root, D: = the build's programs, T: = a scratch
# folder for tests, Wine's fonts, and an ALSA configuration whose playback
# lands in T:\alsa-out.raw and whose capture reads T:\alsa-in.raw (silence
# past its end; it starts empty). Safe to run again.
# With VLW_PROGRAM_DIR set (see env.sh), the prefix a person runs the
# program in instead: D: = that folder, no T:, and the machine's own sound,
# or where the machine has no sound device, a wave output that plays into the
# folder's sound server (program-sound.sh) and into sound-out.raw of that
# folder, and the file capture device.
# Usage: prepare-prefix.sh BUILD_DIR
set -euo pipefail
VLW_BUILD=$(realpath "${1:?usage: prepare-prefix.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
source "$here/env.sh"

mkdir -p "$VLW_DRIVE_D"
if [ -n "${VLW_PROGRAM_DIR:-}" ]; then
  sound_out="$VLW_PROGRAM_DIR/sound-out.raw"
  sound_in="$VLW_PROGRAM_DIR/sound-in.raw"
else
  mkdir -p "$VLW_TEST_DRIVE"
  sound_out="$VLW_TEST_DRIVE/alsa-out.raw"
  sound_in="$VLW_TEST_DRIVE/alsa-in.raw"
fi

# What the wave output plays into beside its file: in the tests' prefix
# ALSA's "null", which takes samples as fast as they come (tests need not
# wait for real time); in the programs' prefix the folder's sound server
# (program-sound.sh), which takes them at their real rate as a sound card
# does, so that a song with audio plays at its tempo. A sound card that
# runs out of samples plays silence and goes on: so does the server's
# stream ("handle_underrun false"), where the plugin would otherwise report
# the under-run to Wine, which then opens the stream anew and stands about
# two seconds, as a loaded machine made it do now and then.
playback_device='"null"'
[ -z "${VLW_SOUND_SERVER:-}" ] \
  || playback_device="{ type pulse; server \"unix:$VLW_SOUND_SERVER/native\"; device \"vlw_out\"; handle_underrun false }"

if [ -n "${ALSA_CONFIG_PATH:-}" ]; then
mkdir -p "$(dirname "$ALSA_CONFIG_PATH")"
cat > "$ALSA_CONFIG_PATH" <<ALSA
</usr/share/alsa/alsa.conf>
pcm.!default {
    type asym
    playback.pcm {
        type file
        slave.pcm $playback_device
        file "$sound_out"
        format "raw"
    }
    # Wine reads more frames at once than the capture buffer holds, which
    # the file plugin refuses; the plugin in front reads it in pieces.
    capture.pcm {
        type linear
        slave.format S16_LE
        slave.pcm {
            type file
            slave.pcm "null"
            file "/dev/null"
            infile "$sound_in"
            format "raw"
        }
    }
}
ALSA
# Each capture opened reads the file from its start.
: > "$sound_in"
fi

if [ ! -f "$WINEPREFIX/.vlw-ready" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$VLW_WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  # The NT family, as the product targets.
  "$VLW_WINE" reg add 'HKCU\Software\Wine' /v Version /d win7 /f </dev/null >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if ! grep -q '"Version"="win7"' "$WINEPREFIX/user.reg"; then
    echo "prepare-prefix.sh: could not set the Windows version of $WINEPREFIX" >&2
    exit 1
  fi
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  touch "$WINEPREFIX/.vlw-ready"
fi

# A program that crashes ends at once with Wine's report of the fault and
# exit code 5: the debugger Wine would start attaches to it and waits (a
# test would then hang until its timeout).
if ! grep -q '"Debugger"="cmd.exe /c exit"' "$WINEPREFIX/system.reg"; then
  "$VLW_WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
    /d 'cmd.exe /c exit' /f </dev/null >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
fi
if ! grep -q '"Debugger"="cmd.exe /c exit"' "$WINEPREFIX/system.reg"; then
  echo "prepare-prefix.sh: could not set the crash debugger of $WINEPREFIX" >&2
  exit 1
fi

# The programs the tests start in this prefix find the first run's settings
# migration done: it would wait for an answer and search every drive (it is
# tested in a prefix of its own, src32/wnx/shell/tests/scripts/migration-run.sh).
if [ -z "${VLW_PROGRAM_DIR:-}" ] && ! grep -q '"Migrated Existing Preferences"=dword:00000001' "$WINEPREFIX/system.reg"; then
  "$VLW_WINE" reg add 'HKLM\Software\Norvanta Music Software\Norvanta Zelta Brix\6.0' \
    /v 'Migrated Existing Preferences' /t REG_DWORD /d 1 /f </dev/null >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  if ! grep -q '"Migrated Existing Preferences"=dword:00000001' "$WINEPREFIX/system.reg"; then
    echo "prepare-prefix.sh: could not mark the migration done in $WINEPREFIX" >&2
    exit 1
  fi
fi

# The MIDI port driver lists its test input ports ("VLW Test In 1" and 2,
# into which tests inject) in the tests' prefix only.
if [ -z "${VLW_PROGRAM_DIR:-}" ] && ! grep -q '"Test Ports"=dword:00000001' "$WINEPREFIX/user.reg"; then
  "$VLW_WINE" reg add 'HKCU\Software\VLW MIDI Port Driver' /v 'Test Ports' /t REG_DWORD /d 1 /f \
    </dev/null >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  if ! grep -q '"Test Ports"=dword:00000001' "$WINEPREFIX/user.reg"; then
    echo "prepare-prefix.sh: could not list the MIDI port driver's test ports in $WINEPREFIX" >&2
    exit 1
  fi
fi

# Drive letters: never the Linux root; the programs and a scratch folder only.
dosdevices="$WINEPREFIX/dosdevices"
for d in "$dosdevices"/*; do
  case "$(basename "$d")" in
    c:) ;;
    *) rm -f "$d" ;;
  esac
done
ln -sfn "$VLW_DRIVE_D" "$dosdevices/d:"
[ -n "${VLW_PROGRAM_DIR:-}" ] || ln -sfn "$VLW_TEST_DRIVE" "$dosdevices/t:"

# The programs the tests start from D: find the built hyphenation library
# through "HyphenDir" of the program's INI file there.
if [ -z "${VLW_PROGRAM_DIR:-}" ] && [ -f "$VLW_DRIVE_D/VLWHYPH.DLL" ]; then
  bash "$here/set-ini-value.sh" "$VLW_DRIVE_D/NORVZL.INI" HyphenDir 'D:\VLWHYPH.DLL'
fi

# The project's MIDI port driver is the prefix's audio driver.
bash "$here/install-midiport.sh" "$VLW_BUILD"
