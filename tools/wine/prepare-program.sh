#!/usr/bin/env bash
# Prepares the folder and the Wine prefix in which a person runs the
# programs (tools/run.sh), apart from the tests' prefix: PROGRAM_DIR gets a
# copy of the main program NORVBRIX.EXE, the playlist program SRK.EXE, the
# keyboard program KSCAPE32.EXE, the effect module Effectrix.DLL, the
# libraries and files they load (the notation font, the instrument
# definitions and assignments) and the example song (Songs\TwoTracks.mid,
# the folder its file dialogs start in), and its own prefix
# (PROGRAM_DIR/prefix) whose drive D: is that folder, with the effect module
# registered there and a printer whose pages land in the folder's
# Printed.ps. The programs write their settings beside themselves, so they
# stay apart from the build folder that the tests use. Sound is the
# machine's own (see env.sh); the project's MIDI port driver is the prefix's
# audio driver, in front of Wine's. Safe to run again.
# Usage: prepare-program.sh BUILD_DIR [PROGRAM_DIR]  (BUILD_DIR/program by default)
set -euo pipefail
build=$(realpath "${1:?usage: prepare-program.sh BUILD_DIR [PROGRAM_DIR]}")
here=$(dirname "$(realpath "$0")")
root=$(dirname "$(dirname "$here")")
program=${2:-$build/program}
mkdir -p "$program/Songs"
program=$(realpath "$program")

# The programs and what they load beside themselves (tools/run.sh builds
# these).
files=(NORVBRIX.EXE SRK.EXE KSCAPE32.exe SEQENG.DLL VLWAUD.DLL VLWUTIL.DLL VLWAUDMM.DLL
       Tactus32.DLL Netcaster.DLL PNC32301.DLL VLWHYPH.DLL Effectrix.DLL NXPlug.DLL
       Splash.dib TipOfTheDay.txt VLWNOTE.TTR)
# Files the programs rewrite when the person changes them (the instrument
# definitions and assignments), as the sources hold them: the tests' copies
# in the build's bin folder may have been changed by a test.
settings=(MASTER.INS INSTRMAP.INI)
shipped=$root/src32/wnx/NORVBRIX
for f in "${files[@]}" vlwprinter.exe PostScriptFile.ppd; do
  if [ ! -f "$build/bin/$f" ]; then
    echo "prepare-program.sh: $build/bin/$f is not built" >&2
    exit 1
  fi
done
for f in "${files[@]}"; do
  # A new file under a temporary name, then renamed: a running copy of the
  # program keeps the one it has open.
  if ! cmp -s "$build/bin/$f" "$program/$f"; then
    cp "$build/bin/$f" "$program/.$f.new"
    mv -f "$program/.$f.new" "$program/$f"
  fi
done
# A settings file goes in where there is none, or where the folder's copy
# is the one placed last time (a newer one then replaces it); one the
# person changed is kept, and the new one is put beside it as NAME.new.
# Folders prepared before this record was kept hold, unchanged, the
# MASTER.INS shipped then (its checksum below).
earlier_shipped=(599d669cfac69fd5f93e3edd8d774085653481fb)
unchanged_since_placed() {
  local f=$1 sum
  if [ -f "$program/.$f.placed" ]; then
    cmp -s "$program/$f" "$program/.$f.placed"
    return
  fi
  sum=$(sha1sum <"$program/$f" | cut -d' ' -f1)
  [[ " ${earlier_shipped[*]} " == *" $sum "* ]]
}
for f in "${settings[@]}"; do
  placed="$program/.$f.placed"
  if [ ! -f "$program/$f" ] || cmp -s "$program/$f" "$shipped/$f" || unchanged_since_placed "$f"; then
    cp "$shipped/$f" "$program/.$f.new"
    mv -f "$program/.$f.new" "$program/$f"
    cp "$shipped/$f" "$placed"
  elif ! cmp -s "$program/$f" "$shipped/$f"; then
    cp "$shipped/$f" "$program/$f.new"
    echo "prepare-program.sh: $program/$f holds your changes and is kept; the one shipped now is $f.new beside it"
  fi
done
# The lyrics view finds the hyphenation library through "HyphenDir" of the
# program's INI file (beside the program, on drive D:).
bash "$here/set-ini-value.sh" "$program/NORVZL.INI" HyphenDir 'D:\VLWHYPH.DLL'
# File > Open and Insert > Wave File start in the folder's songs (the INI's
# "WorkFileDir" and "WaveFileDir"), unless the person's INI names a folder
# of its own.
for key in WorkFileDir WaveFileDir; do
  bash "$here/set-ini-value.sh" --keep "$program/NORVZL.INI" "$key" 'D:\Songs'
done
[ -f "$program/Songs/TwoTracks.mid" ] || cp "$root/examples/TwoTracks.mid" "$program/Songs/TwoTracks.mid"

VLW_PROGRAM_DIR=$program bash "$here/prepare-prefix.sh" "$build"

# The effect module registered from D: in the folder's prefix (its own
# DllRegisterServer), so that the main program lists it among the plug-ins.
# Registered again when the module or the prefix's record of it changes.
export VLW_BUILD=$build VLW_PROGRAM_DIR=$program
source "$here/env.sh"
registered="$program/.Effectrix.DLL.registered"
if [ "$(sha1sum <"$program/Effectrix.DLL")" != "$(cat "$registered" 2>/dev/null)" ] || ! grep -qi 'D:\\\\Effectrix.DLL' "$WINEPREFIX/system.reg"; then
  "$VLW_WINE" regsvr32 /s 'D:\Effectrix.DLL' </dev/null >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if ! grep -qi 'D:\\\\Effectrix.DLL' "$WINEPREFIX/system.reg"; then
    echo "prepare-program.sh: could not register D:\Effectrix.DLL in $WINEPREFIX" >&2
    exit 1
  fi
  sha1sum <"$program/Effectrix.DLL" >"$registered"
fi

# The folder's printer (platform/printer): Wine's PostScript driver on a
# port that is the file Printed.ps beside the programs, so that File > Print
# lands there (each print replaces the one before) and the print dialogs and
# the print preview find a printer. Installed again when the prefix lacks it
# or its PPD changed.
printer_name='PostScript File'
printer_stamp="$program/.printer.installed"
printer_installed() {
  grep -F -A30 "\\\\Printers\\\\$printer_name]" "$WINEPREFIX/system.reg" | grep -qF '"Port"="D:\\Printed.ps"'
}
if [ "$(sha1sum <"$build/bin/PostScriptFile.ppd")" != "$(cat "$printer_stamp" 2>/dev/null)" ] || ! printer_installed; then
  setup="$WINEPREFIX/drive_c/vlwprinter"
  mkdir -p "$setup"
  cp "$build/bin/vlwprinter.exe" "$build/bin/PostScriptFile.ppd" "$setup/"
  "$VLW_WINE" 'C:\vlwprinter\vlwprinter.exe' "$printer_name" 'D:\Printed.ps' 'C:\vlwprinter\PostScriptFile.ppd' \
    </dev/null >"$setup/log" 2>&1 || { cat "$setup/log" >&2; rm -rf "$setup"; exit 1; }
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$setup"
  if ! printer_installed; then
    echo "prepare-program.sh: could not install the printer \"$printer_name\" in $WINEPREFIX" >&2
    exit 1
  fi
  sha1sum <"$build/bin/PostScriptFile.ppd" >"$printer_stamp"
fi
