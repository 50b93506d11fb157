#!/bin/sh
# The on-screen stick: a worn ring and a knob, drawn faint so they sit over the dark room.
set -e
OUT="$(dirname "$0")/../content/sprites"
mkdir -p "$OUT"
convert -size 256x256 xc:none -fill 'rgba(20,14,14,0.55)' -stroke 'rgba(190,170,150,0.55)' -strokewidth 6 \
    -draw 'circle 128,128 128,8' -noise 1 "$OUT/joystick_base.png"
convert -size 128x128 xc:none -fill 'rgba(200,180,160,0.6)' -stroke 'rgba(60,40,40,0.8)' -strokewidth 4 \
    -draw 'circle 64,64 64,8' "$OUT/joystick_knob.png"
echo "wrote $OUT"
