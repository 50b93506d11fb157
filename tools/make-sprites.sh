#!/bin/sh
# Draws the menu's and the loading screen's pictures with ImageMagick: a corridor with a door
# left ajar, the house on its hill under the moon, and a worn button frame. Dark, grainy, red-tinged.
# Output is committed; the build never runs this. Needs ImageMagick's convert (Debian: imagemagick).
set -e
OUT="$(dirname "$0")/../content/sprites"
mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# Film grain shared by every picture: mid-grey noise to lay over with "overlay".
grain() { # width height seed amount
    convert -size "$1x$2" xc:gray50 -seed "$3" -attenuate "$4" +noise Gaussian -colorspace Gray "$TMP/grain-$3.png"
}

# --- Title picture: a corridor that ends at a door left ajar, light bleeding through the gap.
W=1920 H=1080
grain $W $H 11 0.9
convert -size ${W}x${H} xc:'#060405' \
    -fill '#0b0708' -draw "polygon 0,0 1920,0 1090,360 830,360" \
    -fill '#150d0f' -draw "polygon 0,0 830,360 830,720 0,1080" \
    -fill '#120a0c' -draw "polygon 1920,0 1090,360 1090,720 1920,1080" \
    -fill '#1c1214' -draw "polygon 0,1080 1920,1080 1090,720 830,720" \
    -fill '#211517' -draw "rectangle 830,360 1090,720" \
    -stroke '#0a0607' -strokewidth 3 \
    -draw "line 960,720 960,1080" -draw "line 900,720 640,1080" -draw "line 1020,720 1280,1080" \
    -draw "line 860,720 320,1080" -draw "line 1060,720 1600,1080" -draw "line 840,720 60,1080" \
    -draw "line 1080,720 1860,1080" \
    -stroke none -fill '#040203' -draw "rectangle 905,430 1015,720" \
    "$TMP/corridor.png"
# The gap of the door: a thin warm slit and its glow on the floor.
convert -size ${W}x${H} xc:black \
    -fill '#ffcf8a' -draw "rectangle 1008,432 1014,718" \
    -fill '#7a4a20' -draw "polygon 1008,720 1016,720 1200,1080 1000,1080" \
    -blur 0x9 "$TMP/slit.png"
convert -size ${W}x${H} xc:black -fill '#ffe6b0' -draw "rectangle 1010,440 1013,714" -blur 0x1.5 "$TMP/slit-core.png"
# Old scratches and drips down the walls.
convert -size ${W}x${H} xc:black -stroke '#5a1010' -strokewidth 4 \
    -draw "line 300,0 310,420" -draw "line 330,0 334,260" -draw "line 1600,0 1590,520" -draw "line 1640,0 1646,300" \
    -draw "line 1690,0 1686,180" -blur 0x2 "$TMP/drips.png"
convert "$TMP/corridor.png" \
    "$TMP/slit.png" -compose screen -composite \
    "$TMP/slit-core.png" -compose screen -composite \
    "$TMP/drips.png" -compose screen -composite \
    -blur 0x1.2 \
    "$TMP/grain-11.png" -compose overlay -composite \
    \( -size ${W}x${H} radial-gradient:white-black -level 0%,85% \) -compose multiply -composite \
    -fill '#300000' -colorize 8% \
    -depth 8 -strip "$OUT/menu_background.png"

# --- Loading picture: the house on the hill, one window lit, under a veiled moon.
W=1280 H=720
grain $W $H 23 1.1
convert -size ${W}x${H} gradient:'#23242c'-'#060506' \
    \( -size ${W}x${H} xc:black -fill '#d8d2c0' -draw "circle 960,170 960,118" -blur 0x3 \) -compose screen -composite \
    \( -size ${W}x${H} xc:black -fill '#4a4a50' -draw "circle 960,170 960,60" -blur 0x40 \) -compose screen -composite \
    "$TMP/sky.png"
convert -size ${W}x${H} xc:none -fill '#030203' \
    -draw "path 'M 0,720 L 0,560 Q 320,470 640,500 T 1280,540 L 1280,720 Z'" \
    -draw "polygon 470,500 470,330 560,250 650,330 650,505" \
    -draw "polygon 640,505 640,370 820,370 820,520" \
    -draw "polygon 625,375 730,300 835,375" \
    -draw "rectangle 520,190 545,270" \
    -draw "polygon 180,560 186,380 150,330 188,360 196,300 204,360 240,320 206,390 212,560" \
    -stroke '#030203' -strokewidth 3 -fill none \
    -draw "line 196,300 170,250" -draw "line 198,320 230,270" -draw "line 188,360 120,300" \
    "$TMP/house.png"
convert -size ${W}x${H} xc:black \
    -fill '#b07a2a' -draw "rectangle 700,410 724,440" \
    -fill '#5a1208' -draw "rectangle 545,300 566,330" \
    -blur 0x2 "$TMP/windows.png"
convert -size ${W}x${H} -seed 5 plasma:grey40-black -colorspace Gray -blur 0x24 -level 20%,100% "$TMP/fog.png"
convert "$TMP/sky.png" "$TMP/house.png" -compose over -composite \
    "$TMP/windows.png" -compose screen -composite \
    \( "$TMP/fog.png" -fill black -colorize 55% \) -compose screen -composite \
    "$TMP/grain-23.png" -compose overlay -composite \
    \( -size ${W}x${H} radial-gradient:white-black -level 0%,80% \) -compose multiply -composite \
    -fill '#200004' -colorize 6% \
    -depth 8 -strip "$OUT/loading_picture.png"

# --- Button frame: a dark plate with a worn double rule, drawn at twice its size on screen.
W=1040 H=280
grain $W $H 31 1.4
convert -size ${W}x${H} xc:'#171011' \
    -fill none -stroke '#6b5650' -strokewidth 6 -draw "rectangle 10,10 1029,269" \
    -stroke '#3a2c2a' -strokewidth 3 -draw "rectangle 24,24 1015,255" \
    "$TMP/grain-31.png" -compose overlay -composite \
    \( -size ${W}x${H} -seed 9 plasma:white-grey60 -colorspace Gray -blur 0x3 \) -compose multiply -composite \
    -depth 8 -strip "$OUT/button_frame.png"

echo "wrote $OUT/menu_background.png $OUT/loading_picture.png $OUT/button_frame.png"
