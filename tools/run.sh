#!/usr/bin/env bash
# Installs what is missing, builds the programs a person runs (the main
# program NORVBRIX.EXE, the playlist program SRK.EXE, the keyboard program
# KSCAPE32.EXE, the effect module and everything they load; no tests, no
# benchmarks), prepares the folder and Wine prefix they run in
# (tools/wine/prepare-program.sh: apart from the tests' prefix, with the
# machine's own sound and the project's MIDI port driver in front of
# Wine's) and starts one of them. (Run as root on Debian 12.)
# Only the build that runs on this machine is made: the 32-bit product
# where the kernel runs 32-bit programs (and so 32-bit Wine), else the same
# sources for 64-bit Windows under 64-bit Wine. NINJAFLAGS (e.g. -j3) bounds
# the build's load on a shared machine.
# It prints one line per phase; each phase's own output goes to a log file
# under BUILD/run-logs, whose path and last lines are printed when the
# phase fails.
# The programs show on your display when DISPLAY is set, and on a virtual
# display (Xvfb) otherwise; a program started while another of the folder
# runs on a virtual display joins it there. It stops when the program's
# window closes, or with Ctrl+C here.
# Usage: run.sh                       the main program with the example song
#        run.sh NORVBRIX [ARGS...]    the main program with ARGS
#        run.sh SRK [ARGS...]         the playlist program (ARGS: a playlist)
#        run.sh KSCAPE32              the keyboard program
#        run.sh PROGRAM.exe [ARGS...] another program of the build's bin folder
#                                     (in the tests' prefix; build it first)
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")

# VLW_ARCH (i686 or x86_64) chooses the build where the machine could run
# either. A machine that runs 32-bit programs only through an emulator
# (tools/runs-32bit.sh) runs the 64-bit build at full speed.
arch=${VLW_ARCH:-}
why="VLW_ARCH"
if [ -z "$arch" ]; then
  if bash "$root/tools/runs-32bit.sh"; then
    arch=i686
  else
    arch=x86_64
    why="this machine runs no 32-bit programs"
  fi
fi
case $arch in
  i686) run_build=${VLW_BUILD_ROOT:-$root}/build ;;
  x86_64) run_build=${VLW_BUILD_ROOT:-$root}/build-win64 ;;
  *) echo "run.sh: VLW_ARCH is i686 or x86_64, not '$arch'" >&2; exit 2 ;;
esac

# Which program: one of the folder a person runs, or a developer's program
# of the build's bin folder.
name=NORVBRIX
if [ $# -gt 0 ]; then
  case "$(tr '[:lower:]' '[:upper:]' <<<"${1%.[eE][xX][eE]}")" in
    NORVBRIX) name=NORVBRIX; shift ;;
    SRK) name=SRK; shift ;;
    KSCAPE32) name=KSCAPE32; shift ;;
    *)
      program=$1; shift
      bash "$root/tools/wine/prepare-prefix.sh" "$run_build"
      exec bash "$root/tools/wine/with-wine.sh" "$run_build" \
        bash "$root/tools/wine/run.sh" "$run_build/bin/$program" "$@" ;;
  esac
fi
args=("$@")
[ "$name" != NORVBRIX ] || [ $# -gt 0 ] || args=('D:\Songs\TwoTracks.mid')

# Each run keeps its logs in a folder of its own, named after its start
# and its program (a run of the playlist program leaves the build's log of
# the run before it alone); the last 20 runs' folders are kept.
logs=$run_build/run-logs/$(date +%Y%m%d-%H%M%S)-$name-$$
mkdir -p "$logs"
ls -1d "$run_build"/run-logs/*/ 2>/dev/null | head -n -20 | xargs -r -d '\n' rm -rf
step=0
# Runs one phase with its output in its log; one line here, and on a
# failure the log's path and its last lines. Lines of the log that tell of
# a wait (for another apt run) are shown here as they come.
phase() {
  local title=$1 log=$logs/$2; shift 2
  step=$((step + 1))
  local begin=$SECONDS shown=0 status=0
  "$@" >"$log" 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    shown=$(show_waits "$log" "$shown")
    sleep 0.2
  done
  wait "$pid" || status=$?
  shown=$(show_waits "$log" "$shown")
  if [ $status -eq 0 ]; then
    echo "[$step/4 $(date +%T)] $title: done in $((SECONDS - begin)) s (log: $log)"
  else
    echo "[$step/4 $(date +%T)] $title: FAILED (exit $status) after $((SECONDS - begin)) s. Its log, $log, ends:" >&2
    tail -n 25 "$log" | sed 's/^/    /' >&2
    exit 1
  fi
}
# Shows here (on descriptor 3, this command's output: it runs in a command
# substitution) the wait lines of log after the first SHOWN ones; echoes
# how many there are now.
exec 3>&1
show_waits() {
  local log=$1 shown=$2 lines count
  lines=$(grep -E '^install-packages.sh: (apt is busy|waited)' "$log" 2>/dev/null || true)
  count=$(grep -c . <<<"$lines" || true)
  [ "$count" -le "$shown" ] || tail -n +"$((shown + 1))" <<<"$lines" | sed 's/^install-packages.sh: /    /' >&3
  echo "$count"
}

phase "Packages (apt)" packages.log bash "$root/tools/install-packages.sh" program "$arch"
if [ "$arch" = i686 ]; then
  what="32-bit"
else
  what="64-bit: $why"
fi
# The programs, the libraries they link and load by name, the effect
# module, the MIDI port driver, the installer of the folder's printer and
# the files beside them.
phase "Build of the programs in $run_build ($what)" build.log \
  bash "$root/tools/build.sh" "$run_build" "$arch" \
    NORVBRIX SRK KSCAPE32 VLWAUDMM Tactus32 Netcaster PNC32301 VLWHYPH Effectrix NXPlug vlwmidi vlwprinter norvbrix_files
phase "Program folder and Wine prefix in $run_build/program" prepare.log \
  bash "$root/tools/wine/prepare-program.sh" "$run_build"
# Instrument files the person changed are kept: say where the new ones are.
grep -h "holds your changes" "$logs/prepare.log" | sed 's/^prepare-program.sh: /    /' || true

export VLW_BUILD=$(realpath "$run_build")
export VLW_PROGRAM_DIR="$VLW_BUILD/program"
source "$root/tools/wine/env.sh"
# The Linux root must never be reachable from the prefix.
rm -f "$WINEPREFIX/dosdevices/z:"

# One session of the folder's programs at a time owns the display and the
# Wine server: the first run.sh started. Another one started while it runs
# joins its display and leaves both to it.
session=$VLW_PROGRAM_DIR/.session
owner=1
if [ -f "$session" ]; then
  read -r other_pid other_display <"$session" || true
  if [ -n "${other_pid:-}" ] && kill -0 "$other_pid" 2>/dev/null; then
    owner=
    [ -n "${DISPLAY:-}" ] || DISPLAY=${other_display:-}
    export DISPLAY
  fi
fi

xvfb_pid=
started_display=
sound_server=
stop() {
  if [ -n "$owner" ]; then
    # On a virtual display the programs go with the display; on yours they
    # go on (the keyboard program, say) unless stopped with Ctrl+C.
    if [ -n "$started_display" ] || [ "${1:-}" = interrupted ]; then
      wineserver -k >/dev/null 2>&1 || true
      [ -z "$sound_server" ] || bash "$root/tools/wine/program-sound.sh" stop "$VLW_PROGRAM_DIR" || true
    elif [ -n "$sound_server" ]; then
      # The programs that go on keep their sound until the last one ends.
      bash "$root/tools/wine/program-sound.sh" stop-after-wine "$VLW_PROGRAM_DIR" || true
    fi
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" >/dev/null 2>&1 || true
    rm -f "$session"
  fi
}
trap stop EXIT
trap 'stop interrupted; trap - EXIT; exit 130' INT TERM

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    if [ -S "/tmp/.X11-unix/X$n" ]; then export DISPLAY=":$n"; break; fi
    kill "$xvfb_pid" >/dev/null 2>&1 || true
    xvfb_pid=
  done
  [ -n "${DISPLAY:-}" ] || { echo "run.sh: Xvfb did not start" >&2; exit 2; }
  started_display=1
fi
[ -z "$owner" ] || echo "$$ $DISPLAY" >"$session"

# Without a sound device (and unless VLW_PACED_SOUND=0), the folder's sound
# server takes the wave output at its real rate (see env.sh); the session's
# first run.sh starts it and it ends with the programs.
if [ -n "${VLW_SOUND_SERVER:-}" ]; then
  if ! bash "$root/tools/wine/program-sound.sh" start "$VLW_PROGRAM_DIR" >"$logs/sound-server.log" 2>&1; then
    echo "run.sh: the sound server did not start ($logs/sound-server.log):" >&2
    sed 's/^/    /' "$logs/sound-server.log" >&2
    exit 1
  fi
  [ -z "$owner" ] || sound_server=1
fi

where="your display $DISPLAY"
[ -z "$started_display" ] || where="the virtual display $DISPLAY"
[ -n "$owner" ] || where="$DISPLAY, beside the programs already there"
sound="the machine's sound"
paced=
[ -z "${VLW_SOUND_SERVER:-}" ] || paced=" at its real rate through the folder's sound server"
[ "$VLW_SOUND" != file ] \
  || sound="no sound device here, nothing is heard: wave audio goes into $VLW_PROGRAM_DIR/sound-out.raw$paced, MIDI to the silent VLW Capture Synth; see README, Hearing songs"
echo "[4/4 $(date +%T)] Starting $name.EXE on $where ($sound). Ctrl+C here stops it."
if [ -n "$started_display" ]; then
  echo "    To see it: import -display $DISPLAY -window root /tmp/norvbrix.png; to answer a box there: DISPLAY=$DISPLAY xdotool key Return (n says No)."
  # Bare Xvfb has no window manager: a Wine virtual desktop named "Default",
  # the one every program of the prefix opens, draws the frames.
  "$VLW_WINE" explorer.exe /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 &
  # Once it is there it gets the keyboard focus (with no window manager the
  # focus stays wherever the pointer is).
  desktop=$(timeout 30 xdotool search --sync --name "Wine desktop" 2>/dev/null | head -n 1 || true)
  [ -z "$desktop" ] || xdotool windowfocus "$desktop" >/dev/null 2>&1 || true
fi
# Wine's messages go to the log, not here. From the program folder: Wine
# starts the program in D:.
cd "$VLW_PROGRAM_DIR"
# In the background and waited for: Ctrl+C then stops it at once.
"$VLW_WINE" "D:\\$name.EXE" "${args[@]}" </dev/null >>"$logs/$name.log" 2>&1 &
status=0
wait $! || status=$?
echo "$name.EXE has ended (exit $status; Wine's messages: $logs/$name.log)."
