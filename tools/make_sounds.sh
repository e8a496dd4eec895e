#!/bin/sh
# Generates the game's own sound effects with sox (synthesised tones and
# noise, nothing recorded or downloaded) into lib/xtra/sound, beside the
# sound.cfg that names them. Run again after changing a recipe; sox -R keeps
# the noise repeatable so the files only change when a recipe does.
# Usage: tools/make_sounds.sh [OUTPUT_DIR]
set -eu
cd "$(dirname "$0")/.."
out=${1:-lib/xtra/sound}
command -v sox >/dev/null 2>&1 || { echo "make_sounds: sox is needed (apt-get install sox)" >&2; exit 1; }
mkdir -p "$out"

# make NAME SOX-EFFECTS... : a 22050 Hz mono 16-bit WAVE file.
make() {
  name=$1
  shift
  sox -R -n -r 22050 -c 1 -b 16 "$out/$name.wav" "$@"
}

# Blows: short thumps of filtered noise, three kinds so repeats sound alive.
make hit1 synth 0.09 brownnoise lowpass 900 fade 0 0.09 0.07 vol 0.9
make hit2 synth 0.11 brownnoise lowpass 700 fade 0 0.11 0.09 vol 0.9
make hit3 synth 0.08 pinknoise lowpass 1200 fade 0 0.08 0.07 vol 0.7
make miss synth 0.16 whitenoise vol 0.3 highpass 2500 lowpass 6000 fade q 0.03 0.16 0.12
make crit synth 0.2 square 180 synth 0.2 brownnoise mix vol 0.5 lowpass 1500 fade 0 0.2 0.17
make kill synth 0.35 sine 320-90 fade 0 0.35 0.25 vol 0.7
make flee synth 0.3 sine 500-900 fade q 0.02 0.3 0.2 vol 0.4

# The player's fortunes.
make death synth 1.4 sine 220-55 tremolo 6 60 fade 0 1.4 0.9 vol 0.8
make level synth 0.12 sine 523 vol 0.5 : synth 0.12 sine 659 vol 0.5 : synth 0.22 sine 784 fade 0 0.22 0.12 vol 0.5
make warn synth 0.12 square 880 vol 0.25 : synth 0.06 sine 1 vol 0 : synth 0.12 square 880 vol 0.25
make study synth 0.5 sine 660 sine 990 fade q 0.05 0.5 0.3 vol 0.35
make fail synth 0.18 square 140 fade 0 0.18 0.1 vol 0.3
make succeed synth 0.1 sine 700 vol 0.4 : synth 0.14 sine 1050 fade 0 0.14 0.08 vol 0.4
make spellfail synth 0.4 sawtooth 300-120 lowpass 1200 fade 0 0.4 0.3 vol 0.35

# Things and places.
make door_open synth 0.3 brownnoise lowpass 400 tremolo 18 80 fade q 0.02 0.3 0.15 vol 0.8
make door_shut synth 0.12 brownnoise lowpass 300 fade 0 0.12 0.1 vol 1.0
make stairs synth 0.08 brownnoise lowpass 500 pad 0 0.1 repeat 2 fade 0 0.54 0.2 vol 0.8
make teleport synth 0.5 sine 200-1600 sine 210-1650 fade q 0.05 0.5 0.2 vol 0.35
make pickup synth 0.05 sine 1200 vol 0.35 : synth 0.06 sine 1600 fade 0 0.06 0.04 vol 0.35
make drop synth 0.1 brownnoise lowpass 600 fade 0 0.1 0.08 vol 0.6
make coins synth 0.04 sine 2400 sine 3100 pad 0 0.04 repeat 3 fade 0 0.32 0.15 vol 0.3
make quaff synth 0.35 pinknoise lowpass 800 tremolo 9 90 fade q 0.05 0.35 0.2 vol 0.5
make zap synth 0.25 sawtooth 900-300 fade 0 0.25 0.15 vol 0.3
make shoot synth 0.12 whitenoise bandpass 1800 400 fade 0 0.12 0.1 vol 0.5
make dig synth 0.07 pinknoise lowpass 2500 pad 0 0.13 repeat 1 vol 0.6
make trap synth 0.3 square 90 synth 0.3 brownnoise mix fade 0 0.3 0.2 vol 0.7
make find synth 0.09 sine 880 vol 0.3 : synth 0.09 sine 1175 vol 0.3 : synth 0.09 sine 1480 vol 0.3
make summon synth 0.8 sine 110 sine 116 tremolo 3 70 fade q 0.2 0.8 0.4 vol 0.6
echo "make_sounds: wrote $(ls "$out"/*.wav | wc -l) files to $out"
