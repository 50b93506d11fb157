#!/bin/sh
# Footsteps on old floorboards: short, dull thumps with a little creak, each at a peak of -1 dB
# (the player's source sets how loud they are heard). Output is committed.
set -e
OUT="$(dirname "$0")/../content/sounds/player"
mkdir -p "$OUT"
i=1
for f in 420 380 460 400; do
    sox -n -r 22050 -c 1 -b 16 "$OUT/footstep_$i.wav" synth 0.16 brownnoise bandpass "$f" 300 \
        fade q 0.004 0.16 0.12 lowpass 900 norm -1
    i=$((i + 1))
done
echo "wrote $OUT"
