#!/usr/bin/env bash
# Runs a command with the build tree's Wine services up: an X server (Xvfb)
# for the tests that make windows, and a persistent Wine server detached from
# the command's pipes (so each test starts in a few milliseconds). Both are
# stopped when the command ends.
# Usage: with-wine.sh BUILD_DIR COMMAND [ARGS...]
set -uo pipefail
export VLW_BUILD=$(realpath "${1:?usage: with-wine.sh BUILD_DIR COMMAND...}"); shift
here=$(dirname "$(realpath "$0")")
source "$here/env.sh"

xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT

# Xvfb on a free display number that the X server takes itself (-displayfd)
# and reports once clients can connect: runs of this script that start at
# the same moment (a test's own run inside a ctest run, or the runs of
# other checkouts) never share one server, as a choice made here by looking
# at the lock files could, and the first to end would take it from the
# other's programs.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 1 200); do
  display=$(tr -dc 0-9 <"$number_file")
  [ -n "$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
rm -f "$number_file"
if [ -z "$display" ]; then
  echo "with-wine.sh: Xvfb did not start" >&2
  exit 2
fi
export DISPLAY=":$display"

wineserver -p </dev/null >/dev/null 2>&1
"$VLW_WINE" wineboot </dev/null >/dev/null 2>&1 || true
# The desktop process starts with the first program that makes a window and
# would inherit that program's output pipe, holding the test runner waiting
# until it ends: start it here, detached. It is a virtual desktop the size
# of the X screen: Wine then draws every window whole, frames and captions
# included (bare Xvfb has no window manager to draw them), so screenshots
# show what a user sees.
"$VLW_WINE" explorer.exe /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 &

# Keys that tests inject with keybd_event reach Wine only while the X
# keyboard focus is on its desktop window; with no window manager the focus
# otherwise stays wherever the pointer happens to be. Give the desktop the
# focus once it is there.
if command -v xdotool >/dev/null 2>&1; then
  desktop=$(timeout 20 xdotool search --sync --name "Wine desktop" 2>/dev/null | head -n 1)
  [ -n "$desktop" ] && xdotool windowfocus "$desktop" >/dev/null 2>&1 || true
fi

"$@"
