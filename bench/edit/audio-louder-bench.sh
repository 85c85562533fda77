#!/usr/bin/env bash
# 3dB Louder on ten clips of 60 s beside sox's gain on the same files: sox
# makes ten 60 s mono sines at 44100 Hz, bench_audio_louder runs the
# command on clips of them under Wine, then sox applies +3.01 dB to each;
# both print their real-time factor, and their ratio ends the output.
# Usage: bench/edit/audio-louder-bench.sh BUILD_DIR
set -euo pipefail
export VLW_BUILD=$(realpath "${1:?usage: audio-louder-bench.sh BUILD_DIR}")
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
source "$root/tools/wine/env.sh"
folder="$VLW_TEST_DRIVE/bench-louder-$$"
mkdir -p "$folder/data"
trap 'rm -rf "$folder"' EXIT
files=()
for i in $(seq 1 10); do
  sox -D -n -r 44100 -c 1 -b 16 "$folder/in$i.wav" synth 60 sine $((200 + 50 * i)) gain -6
  # The engine deletes the files of clips it lets go: it gets copies.
  cp "$folder/in$i.wav" "$folder/clip$i.wav"
  files+=("T:\\bench-louder-$$\\clip$i.wav")
done
engine=$(bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/bench_audio_louder.exe" "T:\\bench-louder-$$\\data" "${files[@]}" \
  </dev/null | tr -d '\r')
echo "$engine"
start=$(date +%s.%N)
for i in $(seq 1 10); do
  sox -D "$folder/in$i.wav" "$folder/sox$i.wav" gain 3.01
done
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v line="$engine" 'BEGIN {
  t = e - s; sox = 600 / t
  printf "sox gain    :  600.0 s of audio in 10 files in %7.3f s, real-time factor %7.1f\n", t, sox
  n = split(line, f, " "); louder = f[n]
  printf "Louder / sox: %.2f\n", louder / sox }'
