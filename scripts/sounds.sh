#!/bin/sh
# Makes the page's move sounds, web/site/sounds/*.wav, with SoX (Debian's
# sox): short synthesised tones and knocks, 16-bit mono at 22050 Hz, made
# for pelvorn and given to the public domain (web/site/sounds/LICENSE.txt).
# The same SoX makes the same files (-R: no random dither or noise seed).
#   scripts/sounds.sh [DIR]
set -eu
dir=${1:-$(dirname "$0")/../web/site/sounds}
mkdir -p "$dir"
command -v sox >/dev/null || { echo "sounds: sox is not installed (apt-get install sox)" >&2; exit 1; }
make() {
    name=$1
    shift
    sox -R -n -r 22050 -b 16 -c 1 "$dir/$name.wav" "$@"
}
# A move: a soft wooden knock.
make move synth 0.07 sine 190 synth 0.07 brownnoise mix fade q 0.002 0.07 0.06 lowpass 900 gain -4
# A capture: a sharper, double knock.
make capture synth 0.12 sine 240 synth 0.12 brownnoise mix fade q 0.002 0.12 0.05 lowpass 1400 \
    tremolo 22 90 gain -3
# A check: a short bright blip.
make check synth 0.14 sine 988 fade q 0.005 0.14 0.08 gain -9
# The end of the game: a falling two-note chime.
make end synth 0.22 sine 784 synth 0.22 sine 523 : synth 0.4 sine 523 fade q 0.01 0.4 0.3 gain -10
