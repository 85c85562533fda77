#!/usr/bin/env bash
# Installs what is missing, builds the main program NORVBRIX.EXE and what it
# loads (no tests, no benchmarks), prepares the folder and Wine prefix a
# person runs it in (tools/wine/prepare-program.sh: apart from the tests'
# prefix, with the machine's own sound and the project's MIDI port driver in
# front of Wine's) and starts it with the example song
# examples/TwoTracks.mid. (Run as root on Debian 12.)
# Only the build that runs on this machine is made: the 32-bit product
# where the kernel runs 32-bit programs (and so 32-bit Wine), else the same
# sources for 64-bit Windows under 64-bit Wine.
# It shows on your display when DISPLAY is set, and on a virtual display
# (Xvfb) otherwise. It stops when its window closes (File > Exit), or with
# Ctrl+C here.
# Usage: run.sh                      the main program with the example song
#        run.sh PROGRAM.exe [ARGS...] another program of the build's bin folder
#                                     (in the tests' prefix; build it first)
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")

step=0
say_step() { step=$((step + 1)); echo "[$step/4 $(date +%T)] $*"; }

say_step "Installing the packages that are missing (apt)..."
bash "$root/tools/install-packages.sh"

if /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
  arch=i686
  run_build=${VLW_BUILD_ROOT:-$root}/build
else
  arch=x86_64
  run_build=${VLW_BUILD_ROOT:-$root}/build-win64
fi

if [ $# -gt 0 ]; then
  program=$1; shift
  bash "$root/tools/wine/prepare-prefix.sh" "$run_build"
  exec bash "$root/tools/wine/with-wine.sh" "$run_build" \
    bash "$root/tools/wine/run.sh" "$run_build/bin/$program" "$@"
fi

if [ "$arch" = i686 ]; then
  say_step "Building NORVBRIX.EXE and its libraries (32-bit) in $run_build..."
else
  say_step "Building NORVBRIX.EXE and its libraries in $run_build (64-bit: this machine runs no 32-bit programs, so no 32-bit Wine)..."
fi
# The program, the libraries it links and loads by name, the MIDI port
# driver and the files it reads beside itself.
bash "$root/tools/build.sh" "$run_build" "$arch" \
  NORVBRIX VLWAUDMM Netcaster PNC32301 VLWHYPH Tactus32 vlwmidi norvbrix_files

say_step "Preparing the program's folder and Wine prefix in $run_build/program..."
bash "$root/tools/wine/prepare-program.sh" "$run_build"

export VLW_BUILD=$(realpath "$run_build")
export VLW_PROGRAM_DIR="$VLW_BUILD/program"
source "$root/tools/wine/env.sh"
# The Linux root must never be reachable from the prefix.
rm -f "$WINEPREFIX/dosdevices/z:"
if [ "$VLW_SOUND" = file ]; then
  echo "This machine has no sound device (no /dev/snd): the program's sound goes into $VLW_PROGRAM_DIR/sound-out.raw, and only MIDI ports of the project's driver are there."
fi

xvfb_pid=
stop() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap stop EXIT INT TERM

if [ -n "${DISPLAY:-}" ]; then
  say_step "Starting NORVBRIX.EXE on your display $DISPLAY with D:\\Songs\\TwoTracks.mid."
  desktop=()
else
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    if [ -S "/tmp/.X11-unix/X$n" ]; then export DISPLAY=":$n"; break; fi
    xvfb_pid=
  done
  [ -n "${DISPLAY:-}" ] || { echo "run.sh: Xvfb did not start" >&2; exit 2; }
  say_step "Starting NORVBRIX.EXE on the virtual display $DISPLAY (no DISPLAY was set) with D:\\Songs\\TwoTracks.mid."
  echo "To see it: import -display $DISPLAY -window root /tmp/norvbrix.png"
  echo "To answer a message box there: DISPLAY=$DISPLAY xdotool key Return (OK);"
  echo "  the first start asks whether to profile the audio hardware (Yes/No): xdotool key n says No."
  # Bare Xvfb has no window manager: Wine's virtual desktop draws the frames.
  desktop=(explorer.exe /desktop=Norvanta,1024x768)
fi
echo "To stop it: File > Exit in its window, or Ctrl+C here."
"$VLW_WINE" "${desktop[@]}" 'D:\NORVBRIX.EXE' 'D:\Songs\TwoTracks.mid' 2> >(grep -v '^ALSA lib' >&2)
echo "NORVBRIX.EXE has ended."
