#!/usr/bin/env bash
# Builds everything, prepares the Wine prefix the programs run in (with the
# project's MIDI port driver installed as its audio driver, so the driver's
# ports are there beside the machine's own) and starts the main program,
# NORVBRIX.EXE, with the example song examples/TwoTracks.mid. (Run as root
# on Debian 12.)
# It shows on your display when DISPLAY is set, and on a virtual display
# (Xvfb) otherwise. It stops when its window closes (File > Exit), or with
# Ctrl+C here.
# Usage: run.sh                      the main program with the example song
#        run.sh PROGRAM.exe [ARGS...] another program of the build's bin folder
# On a machine whose kernel runs no 32-bit programs (so no 32-bit Wine), the
# 64-bit build is made too and its prefix is the one programs run in.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=${VLW_BUILD_ROOT:-$root}/build

bash "$root/tools/install-packages.sh"
bash "$root/tools/build.sh" "$build" i686

run_build=$build
if ! /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
  echo "This machine runs no 32-bit programs: the 64-bit build runs under 64-bit Wine."
  run_build=${VLW_BUILD_ROOT:-$root}/build-win64
  bash "$root/tools/build.sh" "$run_build" x86_64
fi
bash "$root/tools/wine/prepare-prefix.sh" "$run_build"

if [ $# -gt 0 ]; then
  program=$1; shift
  exec bash "$root/tools/wine/with-wine.sh" "$run_build" \
    bash "$root/tools/wine/run.sh" "$run_build/bin/$program" "$@"
fi

# The main program with the example song, which lies beside it (drive D:
# of the prefix is the bin folder; the prefix reaches nothing else of this
# machine).
mkdir -p "$run_build/bin/Songs"
cp "$root/examples/TwoTracks.mid" "$run_build/bin/Songs/TwoTracks.mid"
export VLW_BUILD=$(realpath "$run_build")
source "$root/tools/wine/env.sh"
rm -f "$WINEPREFIX/dosdevices/z:"

xvfb_pid=
stop() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap stop EXIT INT TERM

if [ -n "${DISPLAY:-}" ]; then
  echo "Starting NORVBRIX.EXE on your display $DISPLAY with D:\\Songs\\TwoTracks.mid."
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
  echo "No DISPLAY: NORVBRIX.EXE runs on the virtual display $DISPLAY with D:\\Songs\\TwoTracks.mid."
  echo "To see it: import -display $DISPLAY -window root /tmp/norvbrix.png"
  echo "Its start-up messages wait for OK: DISPLAY=$DISPLAY xdotool key Return"
  # Bare Xvfb has no window manager: Wine's virtual desktop draws the frames.
  desktop=(explorer.exe /desktop=Norvanta,1024x768)
fi
echo "To stop it: File > Exit in its window, or Ctrl+C here."
"$VLW_WINE" "${desktop[@]}" 'D:\NORVBRIX.EXE' 'D:\Songs\TwoTracks.mid' 2> >(grep -v '^ALSA lib' >&2)
echo "NORVBRIX.EXE has ended."
