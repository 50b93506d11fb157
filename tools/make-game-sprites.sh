#!/bin/bash
# Draws the play screen's buttons, the item icons, the reading papers, the full-screen overlays and
# the cockroach. Shapes are inline SVG (rsvg-convert); ImageMagick then makes them look handled:
# a slight wobble, worn specks, film grain, grime. Same style as make-sprites.sh: bone strokes on
# translucent dark, a little dried blood. Fixed seeds, so a rerun writes the same files.
# Output is committed; the build never runs this. Needs imagemagick and librsvg2-bin.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/content/sprites"
mkdir -p "$OUT/ui" "$OUT/items" "$OUT/overlays" "$OUT/creatures"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

BONE='#d8ccb6'  # strokes and glyphs
BONE2='#9c8b74' # shaded bone
INK='#0a0607'   # outlines
PLATE='rgb(18,12,12)'
RED='#7e1010'
RED2='#a8201c'
AMBER='#f0b860'

# PNGs without time stamps, so reruns give identical bytes.
# shellcheck disable=SC2054 # the commas belong to ImageMagick options
PNG=(-depth 8 -strip -define png:exclude-chunk=date,time -define png:compression-level=9)

# Small deterministic generator for scattered marks (drops, scratches, veins).
SEED=1
rnd() { # max -> R in [0, max)
    SEED=$(((SEED * 1103515245 + 12345) % 2147483648))
    R=$(((SEED / 65536) % $1))
}

svg() { # name width height: SVG body on stdin -> $TMP/name.png
    {
        echo "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'" \
            "width='$2' height='$3' viewBox='0 0 $2 $3'>"
        cat
        echo "</svg>"
    } >"$TMP/$1.svg"
    rsvg-convert -w "$2" -h "$3" -f png -o "$TMP/$1.png" "$TMP/$1.svg"
}

# Makes a clean drawing look handled: wobbled edges, worn specks in the alpha, grain and grime in
# the colour. Transparent texels are cleared to black so the grain does not bloat the file.
finish() { # src dst seed [grain] [wobble px] [specks 0/1]
    local src="$1" dst="$2" seed="$3" grain="${4:-0.5}" wob="${5:-2}" specks="${6:-1}"
    local wh
    wh="$(identify -format '%wx%h' "$src")"
    convert -size "$wh" xc:gray50 -seed "$seed" +noise Random -colorspace Gray -blur 0x5 -auto-level "$TMP/f-disp.png"
    if ((specks)); then
        convert -size "$wh" xc:gray50 -seed "$((seed + 1))" +noise Random -colorspace Gray -blur 0x1.1 -auto-level \
            -threshold 7% "$TMP/f-speck.png"
    else
        convert -size "$wh" xc:white "$TMP/f-speck.png"
    fi
    convert -size "$wh" xc:gray50 -seed "$((seed + 2))" -attenuate "$grain" +noise Gaussian -colorspace Gray \
        "$TMP/f-grain.png"
    convert -size "$wh" xc:gray50 -seed "$((seed + 3))" +noise Random -colorspace Gray -blur 0x14 -auto-level \
        -level "${GRIME:--60}%,100%" "$TMP/f-grime.png"
    convert "$src" "$TMP/f-disp.png" -define compose:args="${wob}x${wob}" -compose displace -composite "$TMP/f-w.png"
    convert "$TMP/f-w.png" -alpha extract "$TMP/f-speck.png" -compose multiply -composite "$TMP/f-a.png"
    convert "$TMP/f-w.png" -alpha off \
        "$TMP/f-grain.png" -compose overlay -composite \
        "$TMP/f-grime.png" -compose multiply -composite \
        "$TMP/f-a.png" -compose copy_opacity -composite \
        -background black -alpha background "$TMP/f-out.png"
    # A palette of 256 colours with alpha: the grain dithers it, and the file shrinks to a third.
    # The quantiser may leave the clear texels at alpha 1/255; clear them again.
    convert "$TMP/f-out.png" -dither FloydSteinberg -colors 255 -channel A -level 3%,100% +channel \
        -background black -alpha background "${PNG[@]}" "$dst"
}

# --- Round buttons: a translucent dark plate with a worn bone rim, like the joystick's.
BASE="<circle cx='128' cy='128' r='116' fill='$PLATE' fill-opacity='0.62' stroke='$BONE' stroke-opacity='0.62' stroke-width='6'/>
<circle cx='128' cy='128' r='104' fill='none' stroke='#6b5650' stroke-opacity='0.55' stroke-width='2'/>
<clipPath id='plate'><circle cx='128' cy='128' r='112'/></clipPath>"

outline() { # png px: darkened worn edges and a dark rim, so glyphs read over any room
    convert "$1" -alpha extract -blur 0x3 -level 10%,80% "$TMP/o-in.png"
    convert "$1" -alpha extract "$TMP/o-a.png"
    convert "$1" -alpha off "$TMP/o-in.png" -compose multiply -composite "$TMP/o-a.png" -compose copy_opacity -composite \
        \( "$TMP/o-a.png" -morphology Dilate Disk:"$2" -blur 0x0.6 -background "$INK" -alpha shape \) \
        +swap -compose over -composite "$1"
}

# A few scratches and a chipped, stained rim, different on every plate.
scratches() { # count size -> SVG on stdout
    local i x1 y1 x2 y2 o
    for ((i = 0; i < $1; i++)); do
        rnd "$2"; x1=$R; rnd "$2"; y1=$R; rnd 60; x2=$((x1 + R - 30)); rnd 60; y2=$((y1 + R - 30)); rnd 30; o=$((R + 15))
        echo "<path d='M$x1 $y1 L$x2 $y2' stroke='$BONE' stroke-opacity='0.$o' stroke-width='1.2'/>"
    done
}
stains() { # count cx cy radius -> SVG: dried blood flecks on a ring
    local i a x y r
    for ((i = 0; i < $1; i++)); do
        rnd 628; a=$R; rnd 5; r=$((R + 2))
        x=$(awk "BEGIN{printf \"%d\", $2 + $4 * cos($a / 100)}"); y=$(awk "BEGIN{printf \"%d\", $3 + $4 * sin($a / 100)}")
        rnd 18
        echo "<path d='M$((x - r)) $y Q$x $((y - r - 2)) $((x + r)) $y L$((x + 1)) $((y + r + R)) Z' fill='$RED' fill-opacity='0.75'/>"
        echo "<circle cx='$x' cy='$((y + r + R))' r='1.6' fill='$RED' fill-opacity='0.75'/>"
    done
}

button() { # name seed [size]: glyph SVG (256 box) on stdin -> ui/name.png
    local name="$1" seed="$2" size="${3:-256}"
    svg "g-$name" 256 256
    outline "$TMP/g-$name.png" 3
    SEED=$seed
    { echo "$BASE${UNDER:-}<g clip-path='url(#plate)'>"; scratches 7 256; echo "</g>"; stains 4 128 128 116; } | svg "b-$name" 256 256
    convert "$TMP/b-$name.png" "$TMP/g-$name.png" -compose over -composite -resize "${size}x${size}" "$TMP/b-$name.png"
    finish "$TMP/b-$name.png" "$OUT/ui/$name.png" "$seed" 1.0 2
}

# Pick up: a hand reaching down, fingers crooked to grab.
button context_pickup 101 <<EOF
<defs><g id='hand' stroke-linecap='round' stroke-linejoin='round'>
  <path d='M160 54 L140 86' fill='none' stroke-width='34'/>
  <path d='M98 96 Q128 78 160 92 L166 128 Q130 144 94 130 Z'/>
  <path d='M100 124 Q86 150 96 178' fill='none'/>
  <path d='M118 132 Q110 162 118 192' fill='none'/>
  <path d='M138 132 Q134 162 142 190' fill='none'/>
  <path d='M156 124 Q160 150 164 174' fill='none'/>
  <path d='M98 104 Q70 116 66 146' fill='none'/>
</g></defs>
<use xlink:href='#hand' fill='$BONE' stroke='$BONE' stroke-width='17'/>
<path d='M114 96 Q128 104 146 98' fill='none' stroke='$BONE2' stroke-width='3'/>
<path d='M70 206 Q128 196 186 206' fill='none' stroke='$RED2' stroke-opacity='0.8' stroke-width='5' stroke-linecap='round'/>
EOF

# Use (the generic action): a finger pressing, rings spreading from the touch.
USE_GLYPH="<defs><g id='fist' stroke-linecap='round' stroke-linejoin='round'>
  <path d='M130 212 L130 192' fill='none' stroke-width='40'/>
  <rect x='92' y='128' width='78' height='66' rx='22'/>
  <path d='M106 136 L106 78' fill='none'/>
  <path d='M92 166 Q110 150 130 158' fill='none'/>
</g></defs>
<path d='M78 70 A34 34 0 0 1 134 70' fill='none' stroke='$RED2' stroke-width='5' stroke-linecap='round' stroke-opacity='0.85'/>
<path d='M62 58 A52 52 0 0 1 150 58' fill='none' stroke='$RED' stroke-width='4' stroke-linecap='round' stroke-opacity='0.7'/>
<use xlink:href='#fist' fill='$BONE' stroke='$BONE' stroke-width='18'/>
<path d='M118 150 Q130 156 144 150 M118 168 Q132 174 150 168 M120 186 Q134 190 150 184' fill='none' stroke='#5e5044' stroke-width='3' stroke-linecap='round'/>"
echo "$USE_GLYPH" | button context_use 111
echo "$USE_GLYPH" | button context_action 111

# Open: a door left ajar, warm light in the gap.
button context_open 121 <<EOF
<defs><linearGradient id='gap' x1='0' y1='0' x2='1' y2='0'>
  <stop offset='0' stop-color='$AMBER' stop-opacity='0.95'/><stop offset='1' stop-color='$AMBER' stop-opacity='0.15'/>
</linearGradient></defs>
<rect x='80' y='52' width='98' height='152' fill='url(#gap)'/>
<path d='M80 52 L80 204 M80 52 L178 52 L178 204' fill='none' stroke='$BONE' stroke-width='10'/>
<path d='M80 52 L132 70 L132 194 L80 204 Z' fill='#5a4a3e' stroke='$BONE' stroke-width='6'/>
<path d='M92 80 L120 88 L120 126 L92 122 Z M92 140 L120 142 L120 180 L92 184 Z' fill='none' stroke='$BONE2' stroke-width='3'/>
<circle cx='124' cy='136' r='5' fill='$BONE'/>
<path d='M150 204 Q170 214 200 210 L200 216 Q168 222 146 210 Z' fill='$RED' fill-opacity='0.85'/>
<path d='M60 204 L196 204' stroke='$BONE' stroke-width='6' stroke-linecap='round'/>
EOF

# Hide: a closed eye with a bloody tear.
button context_hide 131 <<EOF
<path d='M52 118 Q128 178 204 118' fill='none' stroke='$BONE' stroke-width='11' stroke-linecap='round'/>
<path d='M70 134 L58 156 M92 146 L84 172 M116 152 L112 180 M140 152 L144 180 M164 146 L172 172 M186 134 L198 156'
  fill='none' stroke='$BONE' stroke-width='7' stroke-linecap='round'/>
<path d='M52 118 Q128 92 204 118' fill='none' stroke='$BONE2' stroke-opacity='0.6' stroke-width='4' stroke-linecap='round'/>
<path d='M150 156 Q146 176 150 186 Q154 196 158 186 Q162 176 150 156 Z' fill='$RED2' stroke='$INK' stroke-width='2'/>
EOF

# Leave hiding: the eye open again, bloodshot.
button context_unhide 141 <<EOF
<path d='M46 128 Q128 56 210 128 Q128 200 46 128 Z' fill='#e6dccb' stroke='$BONE' stroke-width='9'/>
<path d='M70 118 Q84 116 94 124 M74 144 Q88 142 96 134 M186 116 Q170 114 162 124 M180 146 Q168 144 160 134'
  fill='none' stroke='$RED2' stroke-width='2.5' stroke-linecap='round'/>
<circle cx='128' cy='128' r='32' fill='#5e1a14' stroke='$INK' stroke-width='4'/>
<circle cx='128' cy='128' r='24' fill='none' stroke='$RED2' stroke-width='3' stroke-opacity='0.8'/>
<circle cx='128' cy='128' r='13' fill='#050303'/>
<circle cx='120' cy='118' r='5' fill='#f4eee2' fill-opacity='0.85'/>
EOF

# Read: a torn page of handwriting with an old blot.
button context_read 151 <<EOF
<path d='M72 58 L178 48 L188 196 L170 188 L156 200 L140 190 L124 204 L108 192 L92 202 L82 194 Z'
  fill='$BONE' stroke='$INK' stroke-width='5' stroke-linejoin='round'/>
<path d='M90 80 Q110 74 130 80 T166 76 M92 100 Q116 94 138 100 T168 96 M94 120 Q112 116 128 122 T170 116 M96 140 Q118 134 140 140 T160 138 M98 160 Q114 156 130 162'
  fill='none' stroke='#2a1c18' stroke-width='4' stroke-linecap='round'/>
<path d='M150 154 Q162 146 170 158 Q176 172 160 176 Q146 176 150 154 Z' fill='$RED' fill-opacity='0.85'/>
EOF

# Lamp: the oil lamp lit (warm glow, flame) and out (dark glass, a thread of smoke).
LAMP_BODY="<path d='M112 60 A16 16 0 0 1 144 60' fill='none' stroke='$BONE' stroke-width='6' stroke-linecap='round'/>
<path d='M100 66 L156 66 L166 84 L90 84 Z' fill='$BONE2' stroke='$BONE' stroke-width='3'/>
<path d='M98 172 L158 172 L170 196 L86 196 Z' fill='$BONE2' stroke='$BONE' stroke-width='3'/>
<path d='M96 88 L96 168 M160 88 L160 168 M128 84 L128 90 M128 166 L128 172' stroke='$BONE' stroke-width='6' stroke-linecap='round'/>
<path d='M90 196 L166 196' stroke='$BONE' stroke-width='8' stroke-linecap='round'/>"
UNDER="<defs><radialGradient id='glow'><stop offset='0' stop-color='$AMBER' stop-opacity='0.95'/>
  <stop offset='0.45' stop-color='#c0601c' stop-opacity='0.45'/><stop offset='1' stop-color='#c0601c' stop-opacity='0'/></radialGradient></defs>
<circle cx='128' cy='128' r='108' fill='url(#glow)'/>" button lamp_on 161 <<EOF2
<ellipse cx='128' cy='128' rx='30' ry='42' fill='#f6cf80' fill-opacity='0.85' stroke='$BONE' stroke-width='5'/>
<path d='M128 90 Q150 122 140 144 Q128 160 116 144 Q106 122 128 90 Z' fill='#ffe9b0'/>
<path d='M128 114 Q136 130 132 140 Q128 146 124 140 Q120 130 128 114 Z' fill='#fff6dc'/>
$LAMP_BODY
EOF2
button lamp_off 171 <<EOF2
<ellipse cx='128' cy='128' rx='30' ry='42' fill='#1c1414' fill-opacity='0.9' stroke='$BONE' stroke-width='5'/>
<path d='M128 148 L128 136' stroke='#3a2a24' stroke-width='5' stroke-linecap='round'/>
<path d='M128 132 Q118 118 130 106 Q140 94 128 80' fill='none' stroke='$BONE' stroke-opacity='0.35' stroke-width='3' stroke-linecap='round'/>
$LAMP_BODY
EOF2

# Tasks: a list with boxes, the first ones crossed out in red.
button tasks 181 <<EOF2
<path d='M78 56 L178 52 L182 204 L74 206 Z' fill='$BONE' stroke='$BONE' stroke-width='2' stroke-linejoin='round'/>
<path d='M104 46 L152 46 L152 62 L104 62 Z' fill='$BONE2'/>
<path d='M90 84 h18 v18 h-18 Z M90 122 h18 v18 h-18 Z M90 160 h18 v18 h-18 Z' fill='none' stroke='#2a1c18' stroke-width='4'/>
<path d='M118 94 Q140 88 166 94 M118 132 Q138 126 164 132 M118 170 Q134 166 154 170' fill='none' stroke='#2a1c18' stroke-width='4' stroke-linecap='round'/>
<path d='M88 80 L112 106 M112 80 L88 106 M88 118 L112 144 M112 118 L88 144' stroke='$RED2' stroke-width='5' stroke-linecap='round'/>
EOF2

# Options: a rusted cog.
button options 191 <<EOF2
<circle cx='128' cy='128' r='58' fill='none' stroke='$BONE' stroke-width='26' stroke-dasharray='22.8 22.8'/>
<circle cx='128' cy='128' r='50' fill='none' stroke='$BONE' stroke-width='26'/>
<circle cx='128' cy='128' r='20' fill='$INK' stroke='$BONE2' stroke-width='4'/>
<path d='M150 98 Q160 110 158 124 Q150 114 146 104 Z' fill='$RED' fill-opacity='0.7'/>
EOF2

# Fear ward: a charm on a cord with a red stone; the empty one is grey, dim and cracked.
WARD="<path d='M94 34 L128 90 L162 34' fill='none' stroke='$BONE2' stroke-width='4' stroke-linecap='round'/>
<circle cx='128' cy='142' r='50' fill='#2a1e1a' stroke='$BONE' stroke-width='9'/>
<circle cx='128' cy='142' r='36' fill='none' stroke='$BONE2' stroke-width='3'/>
<path d='M128 100 L128 184 M92 142 L164 142 M104 118 L152 166 M152 118 L104 166' stroke='$BONE' stroke-width='4' stroke-linecap='round'/>
<circle cx='128' cy='88' r='8' fill='$BONE'/>"
button fear_ward 201 <<EOF2
$WARD
<circle cx='128' cy='142' r='15' fill='$RED2' stroke='$INK' stroke-width='3'/>
<circle cx='123' cy='137' r='4' fill='#f0c0b0' fill-opacity='0.8'/>
EOF2
button fear_ward_empty 201 <<EOF2
$WARD
<circle cx='128' cy='142' r='15' fill='#1a1414' stroke='$INK' stroke-width='3'/>
<path d='M100 104 L116 128 L110 146 L128 162 L124 190' fill='none' stroke='$INK' stroke-width='4'/>
EOF2
convert "$OUT/ui/fear_ward_empty.png" -modulate 70,0 -channel A -evaluate multiply 0.6 +channel "${PNG[@]}" "$OUT/ui/fear_ward_empty.png"

# Close: two rough strokes scratched across.
button close 211 128 <<EOF2
<path d='M84 82 Q130 126 174 172 M174 84 Q126 130 84 174' fill='none' stroke='$BONE' stroke-width='20' stroke-linecap='round'/>
<path d='M92 92 L166 164' stroke='$RED' stroke-opacity='0.6' stroke-width='5' stroke-linecap='round'/>
EOF2

# Inventory: a worn satchel.
button inventory 221 <<EOF2
<path d='M70 112 Q72 56 128 50 Q184 56 186 112' fill='none' stroke='$BONE2' stroke-width='8' stroke-linecap='round'/>
<path d='M64 112 Q64 96 84 96 L172 96 Q192 96 192 112 L186 186 Q184 200 168 200 L88 200 Q72 200 70 186 Z' fill='$BONE2' stroke='$BONE' stroke-width='4' stroke-linejoin='round'/>
<path d='M66 106 Q66 92 86 92 L170 92 Q190 92 190 106 L184 150 Q128 166 72 150 Z' fill='$BONE' stroke='$BONE' stroke-width='3' stroke-linejoin='round'/>
<path d='M84 104 L84 146 M172 104 L172 146' stroke='#6a5a4a' stroke-width='2' stroke-dasharray='4 4'/>
<rect x='116' y='140' width='24' height='30' rx='4' fill='#3a2c24' stroke='$INK' stroke-width='3'/>
<rect x='123' y='148' width='10' height='14' fill='none' stroke='$BONE2' stroke-width='3'/>
<path d='M156 168 Q170 164 176 176 Q172 188 160 184 Z' fill='$RED' fill-opacity='0.7'/>
EOF2

# Centre dot: a soft bone dot that grows when something can be used.
svg g-dot 32 32 <<EOF2
<defs><radialGradient id='d'><stop offset='0' stop-color='$BONE' stop-opacity='1'/><stop offset='0.45' stop-color='$BONE' stop-opacity='0.85'/>
  <stop offset='1' stop-color='$BONE' stop-opacity='0'/></radialGradient></defs>
<circle cx='16' cy='16' r='15' fill='url(#d)'/>
EOF2
convert "$TMP/g-dot.png" "${PNG[@]}" "$OUT/ui/center_dot.png"

# Noise indicator: an ear between broken sound rings; the fill is the red pulse laid under it.
svg g-noise 256 256 <<EOF2
<circle cx='128' cy='128' r='112' fill='none' stroke='$BONE' stroke-opacity='0.55' stroke-width='5' stroke-dasharray='38 10 14 8 52 12 20 9'/>
<path d='M64 92 A70 70 0 0 0 64 164 M192 92 A70 70 0 0 1 192 164' fill='none' stroke='$BONE' stroke-width='7' stroke-linecap='round'/>
<path d='M44 74 A96 96 0 0 0 44 182 M212 74 A96 96 0 0 1 212 182' fill='none' stroke='$BONE' stroke-opacity='0.7' stroke-width='5' stroke-linecap='round'/>
<path d='M102 114 Q98 70 134 68 Q168 68 166 106 Q164 130 148 142 Q136 152 138 168 Q138 190 116 190 Q102 188 100 174'
  fill='none' stroke='$BONE' stroke-width='10' stroke-linecap='round'/>
<path d='M118 116 Q120 90 138 92 Q152 96 148 114 Q144 126 132 128 Q126 140 128 150' fill='none' stroke='$BONE' stroke-width='6' stroke-linecap='round'/>
EOF2
outline "$TMP/g-noise.png" 3
finish "$TMP/g-noise.png" "$OUT/ui/noise_indicator.png" 231 0.9 1.5
svg g-noisefill 256 256 <<EOF2
<defs><radialGradient id='p'><stop offset='0' stop-color='$RED2' stop-opacity='0.0'/><stop offset='0.55' stop-color='$RED2' stop-opacity='0.35'/>
  <stop offset='0.86' stop-color='$RED2' stop-opacity='0.8'/><stop offset='1' stop-color='$RED' stop-opacity='0'/></radialGradient></defs>
<circle cx='128' cy='128' r='124' fill='url(#p)'/>
EOF2
finish "$TMP/g-noisefill.png" "$OUT/ui/noise_indicator_fill.png" 241 0.8 3

# Attention badge on a torn note's icon: a blood drop.
svg g-badge 64 64 <<EOF2
<path d='M32 6 Q48 30 48 40 A16 16 0 0 1 16 40 Q16 30 32 6 Z' fill='$RED2' stroke='$INK' stroke-width='3'/>
<path d='M26 34 Q24 42 30 48' fill='none' stroke='#e8a090' stroke-opacity='0.7' stroke-width='3' stroke-linecap='round'/>
EOF2
finish "$TMP/g-badge.png" "$OUT/ui/notification.png" 251 0.6 1

# --- Panels: translucent dark plates with a worn double rule, grime and a little dried blood.
panel() { # name width height seed [extra SVG]
    local n="$1" w="$2" h="$3" seed="$4" extra="${5:-}"
    SEED=$seed
    {
        echo "<rect x='6' y='6' width='$((w - 12))' height='$((h - 12))' rx='10' fill='$PLATE' fill-opacity='0.84'/>"
        echo "<rect x='14' y='14' width='$((w - 28))' height='$((h - 28))' rx='6' fill='none' stroke='$BONE' stroke-opacity='0.6' stroke-width='4'/>"
        echo "<rect x='24' y='24' width='$((w - 48))' height='$((h - 48))' rx='4' fill='none' stroke='#6b5650' stroke-opacity='0.6' stroke-width='2'/>"
        echo "<clipPath id='in'><rect x='8' y='8' width='$((w - 16))' height='$((h - 16))'/></clipPath><g clip-path='url(#in)'>"
        scratches $((w * h / 12000 + 4)) "$w"
        echo "</g>"
        echo "$extra"
    } | svg "p-$n" "$w" "$h"
    finish "$TMP/p-$n.png" "$OUT/ui/$n.png" "$seed" 0.9 2.5
}
# A drip from the top edge and a smear in a corner.
DRIPS="<path d='M40 14 Q44 14 46 14 L45 40 Q44 46 42 40 Z M62 14 L68 14 L66 26 Q65 30 63 26 Z' fill='$RED' fill-opacity='0.8'/>"
panel message_box 512 128 301 "$DRIPS"
panel help_box 512 256 311 "$DRIPS<circle cx='470' cy='214' r='9' fill='$RED' fill-opacity='0.6'/>"
panel button_wide 512 128 321 "<path d='M470 112 Q486 100 496 112 Q490 118 470 112 Z' fill='$RED' fill-opacity='0.7'/>"
panel window_panel 1024 512 331 "$DRIPS<path d='M900 14 L908 14 L906 70 Q904 78 902 70 Z M930 14 L934 14 L933 34 Q932 38 931 34 Z' fill='$RED' fill-opacity='0.8'/>
<path d='M20 470 Q60 440 110 478 Q70 500 24 492 Z' fill='$RED' fill-opacity='0.5'/>"

# --- Paper for the note and book windows: yellowed, foxed, darker at the edges, a torn outline.
# The middle stays light and quiet: the window's text is drawn over it.
paper() { # dst width height seed gutter(0 none, 1 left) extra-SVG
    local dst="$1" w="$2" h="$3" seed="$4" gutter="$5" extra="$6"
    convert -size "${w}x${h}" xc:gray50 -seed "$seed" +noise Random -colorspace Gray -blur 0x26 -auto-level \
        -colorspace sRGB +level-colors '#c2ab80','#dbc9a0' "$TMP/pp-base.png"
    convert -size "${w}x${h}" xc:black -fill white -draw "rectangle 24,24 $((w - 25)),$((h - 25))" -blur 0x30 \
        +level-colors '#7a5a36','white' "$TMP/pp-edge.png"
    SEED=$seed
    {
        local i x y r
        for ((i = 0; i < 14; i++)); do # foxing
            rnd "$w"; x=$R; rnd "$h"; y=$R; rnd 6; r=$((R + 2))
            echo "<circle cx='$x' cy='$y' r='$r' fill='#8a6030' fill-opacity='0.35'/>"
        done
        rnd "$w"; x=$R; rnd "$h"; y=$R
        echo "<circle cx='$x' cy='$y' r='56' fill='none' stroke='#7a5028' stroke-opacity='0.25' stroke-width='5'/>"
        echo "<path d='M0 $((h * 2 / 5)) L$w $((h * 2 / 5 + 14))' stroke='#6a5030' stroke-opacity='0.18' stroke-width='2'/>"
        echo "<path d='M0 $((h * 2 / 5 + 2)) L$w $((h * 2 / 5 + 16))' stroke='#fff4d8' stroke-opacity='0.25' stroke-width='2'/>"
        echo "$extra"
    } | svg pp-marks "$w" "$h"
    convert "$TMP/pp-marks.png" -blur 0x0.8 "$TMP/pp-marks.png"
    convert "$TMP/pp-base.png" "$TMP/pp-edge.png" -compose multiply -composite "$TMP/pp-marks.png" -compose over -composite "$TMP/pp-col.png"
    if ((gutter)); then
        convert "$TMP/pp-col.png" \( -size "$((h))x$((w / 4))" gradient:'#503a20'-white -rotate 90 -flop \
            -background white -extent "${w}x${h}" \) -compose multiply -composite "$TMP/pp-col.png"
    fi
    # The torn outline: an inset shape pushed about by coarse noise.
    convert -size "${w}x${h}" xc:black -fill white -draw "rectangle 14,14 $((w - 15)),$((h - 15))" "$TMP/pp-a.png"
    convert -size "${w}x${h}" xc:gray50 -seed "$((seed + 7))" +noise Random -colorspace Gray -blur 0x2 -auto-level "$TMP/pp-d.png"
    convert "$TMP/pp-a.png" "$TMP/pp-d.png" -define compose:args=9x9 -compose displace -composite -blur 0x0.7 "$TMP/pp-a.png"
    convert "$TMP/pp-col.png" "$TMP/pp-a.png" -alpha off -compose copy_opacity -composite "$TMP/pp.png"
    GRIME=-300 finish "$TMP/pp.png" "$dst" "$seed" 0.5 1 0
}
paper "$OUT/ui/note_paper.png" 512 512 351 0 \
    "<path d='M452 440 Q484 420 492 470 Q470 496 440 480 Z' fill='$RED' fill-opacity='0.6'/><circle cx='430' cy='500' r='4' fill='$RED' fill-opacity='0.6'/>"
paper "$OUT/ui/book_page.png" 512 1024 361 1 "<path d='M470 40 Q490 60 484 96 L478 70 Z' fill='$RED' fill-opacity='0.45'/>"
convert "$OUT/ui/book_page.png" -flop "${PNG[@]}" "$OUT/ui/book_page_left.png"

# --- Item icons for the inventory strip: drawn on a 256 box, shown at 128.
IRON='#6e5e52'
IRON2='#3e332c'
BRASS='#b08a4a'
BRASS2='#6e5228'
item() { # name seed: SVG on stdin -> items/name.png
    svg "i-$1" 256 256
    outline "$TMP/i-$1.png" 4
    # A faint shadow so the icon stands off the strip.
    convert "$TMP/i-$1.png" \( +clone -alpha extract -blur 0x10 -evaluate multiply 0.55 -background black -alpha shape \) \
        +swap -compose over -composite -resize 128x128 "$TMP/i-$1.png"
    finish "$TMP/i-$1.png" "$OUT/items/$1.png" "$2" 0.8 1
}

item key 401 <<EOF2
<g transform='rotate(-40 128 128)'>
<circle cx='66' cy='128' r='30' fill='none' stroke='$BRASS' stroke-width='14'/>
<circle cx='66' cy='128' r='30' fill='none' stroke='$BRASS2' stroke-width='3' stroke-dasharray='6 9'/>
<rect x='94' y='120' width='126' height='16' rx='4' fill='$BRASS'/>
<rect x='104' y='114' width='10' height='28' rx='3' fill='$BRASS2'/>
<path d='M184 136 L184 166 L196 166 L196 152 L206 152 L206 170 L220 170 L220 136 Z' fill='$BRASS'/>
<path d='M96 124 L216 124' stroke='#e0c080' stroke-opacity='0.6' stroke-width='3'/>
</g>
EOF2

item padlock_key 411 <<EOF2
<path d='M70 96 L70 70 A34 34 0 0 1 138 70 L138 96' fill='none' stroke='$IRON' stroke-width='14'/>
<rect x='50' y='92' width='108' height='90' rx='12' fill='$IRON' stroke='$IRON2' stroke-width='4'/>
<circle cx='104' cy='128' r='10' fill='$INK'/><path d='M100 130 L98 158 L110 158 L108 130 Z' fill='$INK'/>
<path d='M58 170 Q80 160 96 176' fill='none' stroke='#8a3a1a' stroke-width='5' stroke-opacity='0.7'/>
<g transform='rotate(35 180 170)'>
<circle cx='180' cy='120' r='24' fill='#a8a090' stroke='#5a5448' stroke-width='5'/>
<circle cx='180' cy='112' r='7' fill='$INK'/>
<path d='M172 142 L188 142 L188 224 L180 232 L172 224 L172 212 L164 206 L172 198 L164 190 L172 182 Z' fill='#a8a090' stroke='#5a5448' stroke-width='3'/>
</g>
EOF2

# The note torn in two: each half keeps its side of the tear.
NOTE_TEXT="<path d='M70 80 Q100 74 130 80 T190 78 M70 104 Q96 98 124 104 T186 102 M70 128 Q104 122 134 128 T188 126 M70 152 Q100 146 128 152 T172 150 M70 176 Q92 172 114 176'
  fill='none' stroke='#3a2a22' stroke-width='5' stroke-linecap='round'/>"
PAPER="#d9ccaa"
item note_half_1 421 <<EOF2
<clipPath id='l'><path d='M40 40 L136 40 L124 70 L140 96 L122 124 L142 150 L126 178 L138 216 L40 216 Z'/></clipPath>
<g transform='translate(34 0)'><g clip-path='url(#l)' transform='rotate(-6 128 128)'>
<rect x='44' y='48' width='168' height='164' fill='$PAPER'/>$NOTE_TEXT
<circle cx='84' cy='190' r='14' fill='#8a6a3a' fill-opacity='0.35'/>
</g></g>
EOF2
item note_half_2 431 <<EOF2
<clipPath id='r'><path d='M136 40 L216 40 L216 216 L138 216 L126 178 L142 150 L122 124 L140 96 L124 70 Z'/></clipPath>
<g transform='translate(-34 0)'><g clip-path='url(#r)' transform='rotate(5 128 128)'>
<rect x='44' y='48' width='168' height='164' fill='$PAPER'/>$NOTE_TEXT
<path d='M168 170 Q186 160 196 178 Q190 196 172 190 Z' fill='$RED' fill-opacity='0.8'/>
</g></g>
EOF2

item book 441 <<EOF2
<path d='M58 70 L176 56 L200 184 L82 200 Z' fill='#4a1e18' stroke='#2a0e0c' stroke-width='4' stroke-linejoin='round'/>
<path d='M82 200 L200 184 L204 196 L86 212 Z' fill='$PAPER' stroke='#8a7a5a' stroke-width='2'/>
<path d='M58 70 L82 200 L86 212 L62 84 Z' fill='#2e120e'/>
<path d='M96 90 L160 82 L172 150 L108 158 Z' fill='none' stroke='$BRASS' stroke-width='4'/>
<circle cx='134' cy='120' r='12' fill='none' stroke='$BRASS' stroke-width='4'/>
<path d='M188 120 L214 116 L218 140 L192 144' fill='$BRASS' stroke='$BRASS2' stroke-width='3'/>
<path d='M150 196 L156 236 L164 226 L172 234 L164 192' fill='$RED2'/>
EOF2

item crowbar 451 <<EOF2
<path d='M40 194 Q46 214 66 204 L186 84 Q192 52 224 50' fill='none' stroke='$IRON2' stroke-width='26' stroke-linecap='round' stroke-linejoin='round'/>
<path d='M40 194 Q46 214 66 204 L186 84 Q192 52 224 50' fill='none' stroke='$IRON' stroke-width='18' stroke-linecap='round' stroke-linejoin='round'/>
<path d='M74 190 L184 80' stroke='#a09080' stroke-opacity='0.6' stroke-width='4' stroke-linecap='round'/>
<path d='M96 166 Q106 160 112 170 M146 118 Q156 112 160 122' fill='none' stroke='#8a3414' stroke-width='7' stroke-opacity='0.8' stroke-linecap='round'/>
<path d='M214 40 L232 44 L226 56 Z' fill='$INK'/>
<path d='M192 62 Q200 70 196 84 L204 88 Q212 72 202 58 Z' fill='$RED' fill-opacity='0.8'/>
EOF2

item fuse 461 <<EOF2
<g transform='rotate(-30 128 128)'>
<rect x='64' y='96' width='128' height='64' rx='10' fill='#c8d0c8' fill-opacity='0.45' stroke='#a8b0a8' stroke-width='4'/>
<path d='M76 128 Q100 112 128 128 T180 128' fill='none' stroke='#c08040' stroke-width='4'/>
<rect x='40' y='90' width='34' height='76' rx='6' fill='$BRASS' stroke='$BRASS2' stroke-width='4'/>
<rect x='182' y='90' width='34' height='76' rx='6' fill='$BRASS' stroke='$BRASS2' stroke-width='4'/>
<path d='M50 96 L50 160 M192 96 L192 160' stroke='#e0c080' stroke-opacity='0.5' stroke-width='4'/>
</g>
EOF2

item lighter 471 <<EOF2
<path d='M128 30 Q154 62 146 84 Q136 98 124 90 Q110 80 118 60 Q122 70 128 68 Q124 50 128 30 Z' fill='#f0a040'/>
<path d='M130 56 Q140 72 136 82 Q130 88 124 82 Q122 74 130 56 Z' fill='#ffe6a0'/>
<rect x='92' y='96' width='72' height='32' rx='4' fill='#a8a090' stroke='#5a5448' stroke-width='4'/>
<circle cx='106' cy='112' r='4' fill='$INK'/><circle cx='122' cy='112' r='4' fill='$INK'/><circle cx='138' cy='112' r='4' fill='$INK'/>
<rect x='86' y='128' width='84' height='98' rx='10' fill='#8a8274' stroke='#4a443a' stroke-width='4'/>
<path d='M86 146 L170 146' stroke='#4a443a' stroke-width='3'/>
<path d='M100 160 L100 210' stroke='#d0c8b8' stroke-opacity='0.6' stroke-width='5' stroke-linecap='round'/>
<path d='M140 190 Q156 184 160 200 Q150 208 140 190 Z' fill='$RED' fill-opacity='0.6'/>
EOF2

item battery 481 <<EOF2
<g transform='rotate(-25 128 128)'>
<rect x='116' y='34' width='24' height='16' rx='3' fill='#b0a898' stroke='#5a5448' stroke-width='3'/>
<rect x='88' y='48' width='80' height='170' rx='12' fill='#3a4030' stroke='#1e2218' stroke-width='4'/>
<rect x='88' y='86' width='80' height='70' fill='#a88a3a'/>
<path d='M128 102 L128 140 M110 121 L146 121' stroke='$INK' stroke-width='7' stroke-linecap='round'/>
<path d='M100 60 L100 206' stroke='#d0d0c0' stroke-opacity='0.35' stroke-width='6' stroke-linecap='round'/>
<path d='M150 180 Q164 176 166 196 Q156 204 146 196 Z' fill='#6a5a1a' fill-opacity='0.8'/>
</g>
EOF2

# A galvanised bucket with its wire handle, a slop of water at the rim.
item bucket 491 <<EOF2
<path d='M70 92 Q128 20 186 92' fill='none' stroke='#5a5448' stroke-width='7'/>
<path d='M62 92 L194 92 L176 216 L80 216 Z' fill='#8a9098' stroke='#3e444a' stroke-width='5' stroke-linejoin='round'/>
<ellipse cx='128' cy='92' rx='66' ry='14' fill='#3e444a'/>
<ellipse cx='128' cy='94' rx='58' ry='9' fill='#5a7890'/>
<path d='M70 130 L186 130 M74 170 L182 170' stroke='#5e646c' stroke-width='5'/>
<path d='M90 104 L98 206' stroke='#d0d8e0' stroke-opacity='0.5' stroke-width='6' stroke-linecap='round'/>
EOF2

# Wire nippers, jaws shut, red grips.
item nippers 501 <<EOF2
<g transform='rotate(-35 128 128)'>
<path d='M118 40 Q104 70 118 100 L128 100 Z' fill='#8a9098' stroke='#3e444a' stroke-width='4'/>
<path d='M138 40 Q152 70 138 100 L128 100 Z' fill='#8a9098' stroke='#3e444a' stroke-width='4'/>
<circle cx='128' cy='108' r='12' fill='#5e646c' stroke='#2e3236' stroke-width='4'/>
<path d='M122 116 Q96 160 92 226' fill='none' stroke='#7a1c14' stroke-width='22' stroke-linecap='round'/>
<path d='M134 116 Q160 160 164 226' fill='none' stroke='#7a1c14' stroke-width='22' stroke-linecap='round'/>
<path d='M112 150 Q104 180 102 210' fill='none' stroke='#c05040' stroke-opacity='0.6' stroke-width='5' stroke-linecap='round'/>
</g>
EOF2

# A pale key card with its magnetic strip and a punched code.
item code_key 511 <<EOF2
<g transform='rotate(-20 128 128)'>
<rect x='44' y='72' width='168' height='112' rx='12' fill='#d8d4c4' stroke='#6a665a' stroke-width='5'/>
<rect x='44' y='92' width='168' height='22' fill='#2a2622'/>
<circle cx='80' cy='150' r='7' fill='$INK'/><circle cx='104' cy='150' r='7' fill='$INK'/><circle cx='128' cy='150' r='7' fill='$INK'/>
<circle cx='152' cy='150' r='7' fill='$INK'/>
<rect x='170' y='134' width='28' height='30' rx='4' fill='$BRASS' stroke='$BRASS2' stroke-width='3'/>
</g>
EOF2

# --- Overlays.
# Blood for the game-over window: drops and streaks merged like wet blood (blur, then a hard level),
# drawn as four frames of a spreading splash; blood.png is the last one.
SEED=501
DROPS=()
for ((i = 0; i < 10; i++)); do # the main pool
    rnd 120; x=$((196 + R)); rnd 100; y=$((190 + R)); rnd 50; DROPS+=("$x $y $((36 + R)) 0")
done
for ((i = 0; i < 70; i++)); do # flung drops: smaller the farther they fly
    rnd 628; a=$R; rnd 170; d=$((90 + R)); r=$((26 - d / 10)); rnd 4; r=$((r < 3 ? 3 + R : r))
    x=$(awk "BEGIN{printf \"%d\", 256 + $d * cos($a / 100)}"); y=$(awk "BEGIN{printf \"%d\", 250 + $d * sin($a / 100)}")
    DROPS+=("$x $y $r $d")
done
DRIPS_B=()
for ((i = 0; i < 7; i++)); do
    rnd 170; x=$((172 + R)); rnd 140; DRIPS_B+=("$x $((60 + R)) $((4 + i % 3 * 2))")
done
blood_frame() { # reach(px) drip fraction(0..100) -> $TMP/blood-mask.png
    {
        echo "<rect width='512' height='512' fill='black'/>"
        local d x y r rest
        for d in "${DROPS[@]}"; do
            read -r x y r rest <<<"$d"
            if ((rest <= $1)); then
                echo "<circle cx='$x' cy='$y' r='$r' fill='white'/>"
                # a streak pointing away from the pool
                if ((rest > 0)); then echo "<line x1='256' y1='250' x2='$x' y2='$y' stroke='white' stroke-width='$((r / 3 + 1))' stroke-opacity='$((r > 5 ? 1 : 0))'/>"; fi
            fi
        done
        for d in "${DRIPS_B[@]}"; do
            read -r x y r <<<"$d"
            local len=$((y * $2 / 100))
            echo "<path d='M$x 270 L$x $((300 + len))' stroke='white' stroke-width='$r' stroke-linecap='round'/>"
            echo "<circle cx='$x' cy='$((300 + len))' r='$((r - 1))' fill='white'/>"
        done
    } | svg blood-mask 512 512
    convert "$TMP/blood-mask.png" -colorspace Gray -blur 0x5 -level 42%,58% "$TMP/blood-mask.png"
}
convert -size 512x512 xc:gray50 -seed 503 +noise Random -colorspace Gray -blur 0x7 -auto-level \
    +level-colors '#3c0305','#8e1410' "$TMP/blood-col.png"
n=1
for step in "40 0" "120 30" "190 70" "999 100"; do
    read -r reach drip <<<"$step"
    blood_frame "$reach" "$drip"
    # Dried edges are darker than the pool.
    convert "$TMP/blood-col.png" \( "$TMP/blood-mask.png" -blur 0x5 -level 0%,70% +level-colors '#9a9a9a','white' \) \
        -compose multiply -composite \( "$TMP/blood-mask.png" -evaluate multiply 0.94 \) -compose copy_opacity -composite \
        "$TMP/blood-$n.png"
    finish "$TMP/blood-$n.png" "$OUT/overlays/blood_$n.png" 505 0.6 1.5
    n=$((n + 1))
done
cp "$OUT/overlays/blood_4.png" "$OUT/overlays/blood.png"

# Eyelids for the fear and death effect: dark skin with light bleeding red through it, a soft edge
# and a row of lashes. The bottom lid is the top one turned over.
SEED=601
LASHES=""
for ((i = 0; i < 46; i++)); do
    x=$((20 + i * 22)); rnd 10; x=$((x + R - 5))
    y=$(awk "BEGIN{t = ($x / 1024.0) * 2 - 1; printf \"%d\", 440 - 100 * t * t}")
    rnd 30; l=$((18 + R)); rnd 20; dx=$(((x - 512) / 24 + R - 10))
    LASHES+="<path d='M$x $((y - 6)) Q$((x + dx / 2)) $((y + l / 2)) $((x + dx)) $((y + l))' fill='none' stroke='#050203' stroke-width='3' stroke-linecap='round'/>"
done
svg lid 1024 512 <<EOF2
<defs><linearGradient id='skin' x1='0' y1='0' x2='0' y2='1'>
  <stop offset='0' stop-color='#020101'/><stop offset='0.6' stop-color='#0c0304'/><stop offset='0.86' stop-color='#2a0608'/></linearGradient></defs>
<path d='M0 0 H1024 V340 Q512 540 0 340 Z' fill='url(#skin)'/>
EOF2
convert "$TMP/lid.png" -channel A -blur 0x14 +channel "$TMP/lid.png"
echo "$LASHES" | svg lashes 1024 512
convert "$TMP/lid.png" \( "$TMP/lashes.png" -blur 0x1.2 \) -compose over -composite "$TMP/lid.png"
finish "$TMP/lid.png" "$OUT/overlays/eyelid_top.png" 603 0.7 2 0
convert "$OUT/overlays/eyelid_top.png" -flip "${PNG[@]}" "$OUT/overlays/eyelid_bottom.png"

# Fear vignette: the edges close in, dark veins creeping from the borders.
SEED=701
VEINS=""
vein() { # x y angle(1/100 rad) steps width: a wandering, thinning line, sometimes forking
    local x=$1 y=$2 a=$3 n=$4 w=$5 k nx ny
    for ((k = 0; k < n; k++)); do
        rnd 70; a=$((a + R - 35))
        nx=$(awk "BEGIN{printf \"%d\", $x + 16 * cos($a / 100)}"); ny=$(awk "BEGIN{printf \"%d\", $y + 16 * sin($a / 100)}")
        VEINS+="<path d='M$x $y L$nx $ny' stroke='#2a0305' stroke-width='$(awk "BEGIN{print $w * (1 - $k / ($n + 1.0))}")' stroke-linecap='round'/>"
        x=$nx; y=$ny
        rnd 6
        if ((R == 0 && n - k > 3)); then
            rnd 2
            vein "$x" "$y" $((a + (R ? 70 : -70))) $(((n - k) / 2)) "$(awk "BEGIN{print $w * 0.6}")"
        fi
    done
}
for ((i = 0; i < 16; i++)); do
    rnd 1024; x=$R
    if ((i % 2)); then vein "$x" 0 157 $((8 + i % 4 * 3)) 5; else vein "$x" 511 -157 $((8 + i % 3 * 3)) 5; fi
done
for ((i = 0; i < 8; i++)); do
    rnd 512; y=$R
    if ((i % 2)); then vein 0 "$y" 0 12 5; else vein 1023 "$y" 314 12 5; fi
done
svg vig 1024 512 <<EOF2
<defs><radialGradient id='v' cx='0.5' cy='0.5' r='0.72'>
  <stop offset='0.38' stop-color='#000000' stop-opacity='0'/><stop offset='0.7' stop-color='#140203' stop-opacity='0.65'/>
  <stop offset='1' stop-color='#000000' stop-opacity='0.96'/></radialGradient></defs>
<rect width='1024' height='512' fill='url(#v)'/>
<g opacity='0.9'>$VEINS</g>
EOF2
finish "$TMP/vig.png" "$OUT/overlays/fear_vignette.png" 703 0.7 2 0

# Death panel: the game-over window's plate, soaked from the top, a smeared hand across it.
SEED=801
DEATH_DRIPS=""
for ((i = 0; i < 30; i++)); do
    rnd 1000; x=$((12 + R)); rnd 100; l=$((10 + R * R / 60)); rnd 5; w=$((3 + R))
    DEATH_DRIPS+="<path d='M$((x - w)) 8 L$((x + w)) 8 L$((x + w / 2)) $((8 + l)) Q$x $((14 + l)) $((x - w / 2)) $((8 + l)) Z' fill='#6a0a0a'/>"
    DEATH_DRIPS+="<circle cx='$x' cy='$((10 + l))' r='$((w / 2 + 1))' fill='#6a0a0a'/>"
done
svg death 1024 512 <<EOF2
<defs><linearGradient id='soak' x1='0' y1='0' x2='0' y2='1'>
  <stop offset='0' stop-color='#3a0406' stop-opacity='0.95'/><stop offset='0.35' stop-color='#1a0607' stop-opacity='0.9'/>
  <stop offset='1' stop-color='#0c0708' stop-opacity='0.9'/></linearGradient></defs>
<rect x='6' y='6' width='1012' height='500' rx='10' fill='url(#soak)'/>
<rect x='14' y='14' width='996' height='484' rx='6' fill='none' stroke='$BONE' stroke-opacity='0.5' stroke-width='4'/>
<rect x='24' y='24' width='976' height='464' rx='4' fill='none' stroke='#6b2a26' stroke-opacity='0.7' stroke-width='2'/>
<rect x='6' y='6' width='1012' height='6' fill='#6a0a0a'/>
$DEATH_DRIPS
<g transform='translate(800 300) rotate(-18)' fill='#5a0808' fill-opacity='0.55'>
  <ellipse cx='0' cy='40' rx='46' ry='52'/>
  <path d='M-40 10 Q-52 -40 -44 -70 Q-36 -76 -30 -66 Q-28 -30 -20 0 Z'/>
  <path d='M-20 -4 Q-22 -70 -12 -100 Q-2 -104 0 -94 Q-2 -50 4 -6 Z'/>
  <path d='M8 -4 Q14 -70 26 -94 Q36 -96 36 -86 Q28 -46 26 -2 Z'/>
  <path d='M30 8 Q46 -40 58 -58 Q68 -58 66 -48 Q54 -14 46 16 Z'/>
  <path d='M-44 60 Q-80 40 -96 14 Q-94 2 -84 6 Q-66 30 -40 36 Z'/>
  <path d='M-30 90 L-36 160 L-24 160 L-18 94 Z M10 92 L12 140 L22 140 L20 92 Z'/>
</g>
EOF2
finish "$TMP/death.png" "$OUT/overlays/death_panel.png" 803 0.9 2.5

# --- The cockroach, seen from above, head up: four frames of a tripod gait (legs L1, R2, L3
# swing against R1, L2, R3), antennae sweeping; and a squashed one.
roach() { # phase(deg) dead(0/1) -> SVG on stdout
    awk -v ph="$1" -v dead="$2" 'BEGIN {
        pi = 3.14159265
        # hip y, rest angle (deg from straight out), femur, tibia
        split("100 114 130", hy, " "); split("-38 5 42", ra, " "); split("30 32 38", fl, " "); split("34 36 50", tl, " ")
        for (i = 1; i <= 3; i++) for (s = -1; s <= 1; s += 2) {
            grp = ((i % 2) == (s < 0)) ? 0 : 1
            sw = 22 * sin((ph + grp * 180) * pi / 180)
            if (dead) sw = (i * 37 + s * 23) % 60 - 30
            a = (ra[i] + sw) * pi / 180
            hx = 128 + s * 18; y0 = hy[i]
            kx = hx + s * fl[i] * cos(a); ky = y0 + fl[i] * sin(a)
            b = a + (i == 1 ? -0.35 : (i == 2 ? 0.35 : 0.5))
            fx = kx + s * tl[i] * cos(b); fy = ky + tl[i] * sin(b) - (i == 1 ? 6 : 0)
            printf "<path d=\"M%d %d L%d %d L%d %d\" fill=\"none\" stroke=\"#24120a\" stroke-width=\"4.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n", hx, y0, kx, ky, fx, fy
            printf "<path d=\"M%d %d L%d %d\" stroke=\"#5a3420\" stroke-width=\"1.5\" stroke-linecap=\"round\"/>\n", kx, ky, fx, fy
        }
        for (s = -1; s <= 1; s += 2) {
            sw = 10 * sin((ph + (s < 0 ? 0 : 90)) * pi / 180)
            if (dead) sw = s * 25
            ex = 128 + s * (46 + sw); ey = 14 + (dead ? 20 : 0)
            printf "<path d=\"M%d 66 Q%d 30 %d %d\" fill=\"none\" stroke=\"#2a140a\" stroke-width=\"2.5\" stroke-linecap=\"round\"/>\n", 128 + s * 5, 128 + s * 12, ex, ey
        }
    }'
    if (($2)); then
        echo "<path d='M80 150 Q60 120 90 100 Q128 80 168 104 Q196 124 176 168 Q150 206 106 196 Q70 186 80 150 Z' fill='#c8c080' fill-opacity='0.55'/>"
        echo "<circle cx='190' cy='120' r='6' fill='#c8c080' fill-opacity='0.55'/><circle cx='64' cy='176' r='4' fill='#c8c080' fill-opacity='0.55'/>"
    fi
    local flat=$((${2} ? 1 : 0))
    cat <<EOF2
<ellipse cx='128' cy='$((150 + flat * 6))' rx='$((30 + flat * 12))' ry='$((58 - flat * 8))' fill='#3a1a0e'/>
<path d='M128 100 L128 $((206 - flat * 4))' stroke='#1a0a06' stroke-width='2'/>
<path d='M112 120 Q108 160 120 196 M144 120 Q148 160 136 196' fill='none' stroke='#6e3a1e' stroke-opacity='0.7' stroke-width='3' stroke-linecap='round'/>
<ellipse cx='128' cy='94' rx='$((28 + flat * 6))' ry='18' fill='#4e2814'/>
<path d='M112 92 Q128 80 144 92 Q128 100 112 92 Z' fill='#8a5a30' fill-opacity='0.8'/>
<ellipse cx='128' cy='72' rx='12' ry='9' fill='#2a140a'/>
EOF2
}
n=1
for ph in 45 135 225 315; do
    roach "$ph" 0 | svg "roach-$n" 256 256
    outline "$TMP/roach-$n.png" 2
    convert "$TMP/roach-$n.png" -resize 128x128 "$TMP/roach-$n.png"
    finish "$TMP/roach-$n.png" "$OUT/creatures/cockroach_$n.png" 901 0.5 0.6
    n=$((n + 1))
done
roach 0 1 | svg roach-dead 256 256
outline "$TMP/roach-dead.png" 2
convert "$TMP/roach-dead.png" -resize 128x128 "$TMP/roach-dead.png"
finish "$TMP/roach-dead.png" "$OUT/creatures/cockroach_dead.png" 911 0.5 0.6

echo "wrote $OUT/{ui,items,overlays,creatures}"
