#!/bin/sh
# Footsteps on old floorboards: short, dull thumps with a little creak, each at a peak of -1 dB with
# its sharpest noise spikes pressed down (as sound-common.sh's TAME), so they sit loud with
# headroom; the player's source sets how loud they are heard. Output is committed.
set -e
OUT="$(dirname "$0")/../content/sounds/player"
mkdir -p "$OUT"
i=1
for f in 420 380 460 400; do
    sox -R -n -r 22050 -c 1 -b 16 "$OUT/footstep_$i.wav" synth 0.16 brownnoise bandpass "$f" 300 \
        fade q 0.004 0.16 0.12 lowpass 900 norm -1 \
        compand 0.0002,0.03 -80,-80,-18,-18,0,-12 0 -90 0.0015 norm -1
    i=$((i + 1))
done
echo "wrote $OUT"
