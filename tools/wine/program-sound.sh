#!/usr/bin/env bash
# The paced sound device of the programs' prefix on a machine without one
# (no /dev/snd; see env.sh, VLW_PACED_SOUND=0 turns it off): a PulseAudio
# server of the folder's own, with a null sink. The sink takes samples at
# their real rate, as a sound card does, and so the audio clock that a song
# with audio follows runs at the song's tempo (an ALSA file device over
# "null" takes them as fast as they come). The prefix's ALSA configuration
# (prepare-prefix.sh) plays into it and keeps what played in sound-out.raw.
# Usage: program-sound.sh start PROGRAM_DIR   starts the folder's server
#                                             unless it runs; prints its pid
#        program-sound.sh stop PROGRAM_DIR    stops it
#        program-sound.sh stop-after-wine PROGRAM_DIR
#                                             stops it once the prefix's Wine
#                                             server has ended (in the
#                                             background; for programs that
#                                             go on)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
what=${1:?usage: program-sound.sh start|stop|stop-after-wine PROGRAM_DIR}
export VLW_PROGRAM_DIR=$(realpath "${2:?usage: program-sound.sh start|stop|stop-after-wine PROGRAM_DIR}")
# VLW_BUILD (the build folder) as for env.sh.
source "$here/env.sh"
[ -n "${VLW_SOUND_SERVER:-}" ] || {
  echo "program-sound.sh: the programs use the machine's sound device, or VLW_PACED_SOUND=0 is set" >&2
  exit 2
}
if [ "$what" = start ] && ! command -v pulseaudio >/dev/null; then
  echo "program-sound.sh: no pulseaudio here: apt-get install pulseaudio and ALSA's pulse plugin of the build's Wine (libasound2-plugins:i386 for the 32-bit build, libasound2-plugins for the 64-bit one)" >&2
  exit 1
fi
dir=$VLW_SOUND_SERVER
pidfile=$dir/pid

running() {
  local pid
  pid=$(cat "$pidfile" 2>/dev/null) || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ -S "$dir/native" ] && echo "$pid"
}

case $what in
  start)
    if pid=$(running); then
      echo "$pid"
      exit 0
    fi
    mkdir -p "$dir"
    rm -f "$dir/native"
    # Its own runtime, state and home folders: nothing of a user's session
    # is read or changed. No default script: only the two sinks' modules
    # and the socket that the prefix's ALSA configuration names.
    HOME=$dir XDG_CONFIG_HOME=$dir XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir \
      DISPLAY= setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --realtime=no --high-priority=no --log-target=stderr \
        -L "module-null-sink sink_name=vlw_out rate=44100 channels=2" \
        -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        </dev/null >"$dir/log" 2>&1 &
    pid=$!
    echo "$pid" >"$pidfile"
    for _ in $(seq 1 200); do
      [ -S "$dir/native" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if ! running >/dev/null; then
      echo "program-sound.sh: the sound server did not start; its log, $dir/log, ends:" >&2
      tail -n 10 "$dir/log" >&2
      exit 1
    fi
    echo "$pid" ;;
  stop)
    if pid=$(running); then
      kill "$pid" 2>/dev/null || true
      # Its folder goes once it has ended (bounded: it ends at once).
      for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    fi
    rm -rf "$dir" ;;
  stop-after-wine)
    # wineserver -w waits for every program of the prefix to end.
    nohup setsid bash -c 'wineserver -w >/dev/null 2>&1; exec bash "$1" stop "$2"' _ "$0" "$VLW_PROGRAM_DIR" \
      </dev/null >/dev/null 2>&1 &
    ;;
  *) echo "usage: program-sound.sh start|stop|stop-after-wine PROGRAM_DIR" >&2; exit 2 ;;
esac
