#!/usr/bin/env bash
# Prepares the folder and the Wine prefix in which a person runs the main
# program (tools/run.sh), apart from the tests' prefix: PROGRAM_DIR gets a
# copy of NORVBRIX.EXE, the libraries and files it loads and the example
# song (Songs\TwoTracks.mid), and its own prefix (PROGRAM_DIR/prefix) whose
# drive D: is that folder. The program writes its settings beside itself,
# so they stay apart from the build folder that the tests use. Sound is the
# machine's own (see env.sh); the project's MIDI port driver is the
# prefix's audio driver, in front of Wine's. Safe to run again.
# Usage: prepare-program.sh BUILD_DIR [PROGRAM_DIR]  (BUILD_DIR/program by default)
set -euo pipefail
build=$(realpath "${1:?usage: prepare-program.sh BUILD_DIR [PROGRAM_DIR]}")
here=$(dirname "$(realpath "$0")")
root=$(dirname "$(dirname "$here")")
program=${2:-$build/program}
mkdir -p "$program/Songs"
program=$(realpath "$program")

# What NORVBRIX.EXE loads beside itself (tools/run.sh builds these).
files=(NORVBRIX.EXE SEQENG.DLL VLWAUD.DLL VLWUTIL.DLL VLWAUDMM.DLL Tactus32.DLL
       Netcaster.DLL PNC32301.DLL VLWHYPH.DLL Splash.dib TipOfTheDay.txt MASTER.INS)
for f in "${files[@]}"; do
  if [ ! -f "$build/bin/$f" ]; then
    echo "prepare-program.sh: $build/bin/$f is not built" >&2
    exit 1
  fi
  # A new file under a temporary name, then renamed: a running copy of the
  # program keeps the one it has open.
  if ! cmp -s "$build/bin/$f" "$program/$f"; then
    cp "$build/bin/$f" "$program/.$f.new"
    mv -f "$program/.$f.new" "$program/$f"
  fi
done
# The lyrics view finds the hyphenation library through "HyphenDir" of the
# program's INI file (beside the program, on drive D:).
bash "$here/set-hyphen-dir.sh" "$program/NORVZL.INI" 'D:\VLWHYPH.DLL'
[ -f "$program/Songs/TwoTracks.mid" ] || cp "$root/examples/TwoTracks.mid" "$program/Songs/TwoTracks.mid"

VLW_PROGRAM_DIR=$program bash "$here/prepare-prefix.sh" "$build"
