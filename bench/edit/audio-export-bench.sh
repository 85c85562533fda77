#!/usr/bin/env bash
# Export Audio of sixteen tracks beside sox -m of the same files: sox makes
# sixteen 30 s mono sines at 44100 Hz, bench_audio_export exports one clip
# of each on its own track (panned left and right in turn) into one stereo
# file under Wine, then sox mixes the same files into one; both print their
# real-time factor, and their ratio ends the output.
# Usage: bench/edit/audio-export-bench.sh BUILD_DIR
set -euo pipefail
export VLW_BUILD=$(realpath "${1:?usage: audio-export-bench.sh BUILD_DIR}")
root=$(realpath "$(dirname "$(realpath "$0")")/../..")
source "$root/tools/wine/env.sh"
name="bench-export-$$"
folder="$VLW_TEST_DRIVE/$name"
mkdir -p "$folder/data"
trap 'rm -rf "$folder"' EXIT
files=()
for i in $(seq 1 16); do
  sox -D -n -r 44100 -c 1 -b 16 "$folder/in$i.wav" synth 30 sine $((100 + 60 * i)) gain -20
  # The engine deletes the files of clips it lets go: it gets copies.
  cp "$folder/in$i.wav" "$folder/clip$i.wav"
  files+=("T:\\$name\\clip$i.wav")
done
engine=$(bash "$root/tools/wine/run.sh" "$VLW_BUILD/bin/bench_audio_export.exe" "T:\\$name\\data" \
  "T:\\$name\\export.wav" "${files[@]}" </dev/null | tr -d '\r')
echo "$engine"
start=$(date +%s.%N)
sox -D -m "$folder"/in{1..16}.wav -c 2 "$folder/sox.wav"
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v line="$engine" 'BEGIN {
  t = e - s; sox = 30 / t
  printf "sox -m      :   30.0 s of audio in 16 files in %7.3f s, real-time factor %7.1f\n", t, sox
  n = split(line, f, " "); export = f[n]
  printf "Export / sox: %.2f\n", export / sox }'
