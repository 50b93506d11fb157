#!/usr/bin/env bash
# Every effect, ambience and music cue of the house, built from noise, simple waves and a little
# espeak-ng, shaped with sox. Output is committed under content/sounds; run again after changing a
# recipe. Same machine, same bytes: sox runs with its fixed seed (-R) and the formulas have no clock.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/content/sounds"
# shellcheck source=tools/sound-common.sh
. "$ROOT/tools/sound-common.sh"

calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# syn NAME CHANNELS synth ARGS... EFFECT... : waves from nothing, one per channel, folded into one
# channel; the waves start 8 dB down so filters that ring do not clip.
syn() {
    local n=$1 c=$2
    shift 2
    local head=("$1")
    shift
    while [ $# -gt 0 ] && ! is_effect "$1"; do
        head+=("$1")
        shift
    done
    sx -r "$RATE" -c "$c" -n "${F[@]}" "$(w "$n")" "${head[@]}" vol -8dB "$@" remix -
}
is_effect() {
    case "$1" in
    bandpass | bend | chorus | equalizer | fade | flanger | highpass | lowpass | overdrive | pad | phaser | \
        reverb | tremolo | trim | vol) return 0 ;;
    *) return 1 ;;
    esac
}
# noise NAME COLOUR SECONDS VARIANT EFFECT... : every variant is another stretch of the seeded noise,
# so layers do not cancel or double each other.
noise() {
    local n=$1 c=$2 d=$3 o
    o=$(calc "$4 * 0.613")
    shift 4
    sx -r "$RATE" -c 1 -n "${F[@]}" "$(w "$n")" synth "$(calc "$d + $o")" "$c" trim "$o" vol -8dB "$@"
}
# ev NAME SECONDS FORMULA : a wave by formula (ffmpeg), for shapes sox cannot draw.
ev() {
    ffmpeg -nostdin -v error -y -f lavfi -i "aevalsrc=exprs='$3':s=$RATE:d=$2" -ac 1 -c:a pcm_f32le "$(w "$1")"
}
# fx NAME SRC EFFECT...
fx() {
    local n=$1 s=$2
    shift 2
    sx "$(w "$s")" "${F[@]}" "$TMP/fx.wav" "$@"
    mv "$TMP/fx.wav" "$(w "$n")"
}
# verb NAME SRC REVERBERANCE ROOM TAIL_SECONDS : the room around a sound, with room for its tail.
verb() { fx "$1" "$2" vol -6dB pad 0 "$5" reverb "$3" 50 "$4"; }
# loop NAME SRC SECONDS OVERLAP : SRC runs SECONDS+OVERLAP; its tail is faded over its head so the
# result repeats without a seam.
loop() {
    local n=$1 s=$2 l=$3 x=$4
    sx "$(w "$s")" "${F[@]}" "$TMP/lh.wav" trim 0 "$x" vol -4dB fade q "$x"
    sx "$(w "$s")" "${F[@]}" "$TMP/lt.wav" trim "$l" "$x" vol -4dB fade q 0 "$x" "$x"
    sx "$(w "$s")" "${F[@]}" "$TMP/lb.wav" trim "$x" "$(calc "$l - $x")" vol -4dB
    sx -m -v 1 "$TMP/lh.wav" -v 1 "$TMP/lt.wav" "$TMP/lx.wav"
    sx "$TMP/lx.wav" "$TMP/lb.wav" "$(w "$n")"
}
# dc NAME : the wave's mean taken off exactly (a filter would leave a step at a loop's seam).
dc() {
    local m
    m=$(sx "$(w "$1")" -n stats 2>&1 | awk '/^DC offset/ { print -$3 }')
    fx "$1" "$1" dcshift "$m"
}
# save GROUP/NAME SRC PEAK_DB [EFFECT...] : the committed file, mono OGG Vorbis, its peak at PEAK_DB.
# One-shots are levelled by their peak: a knock or a step is as loud as its attack.
save() {
    local p=$1 s=$2 pk=$3
    shift 3
    mkdir -p "$OUT/$(dirname "$p")"
    dc "$s"
    sx "$(w "$s")" -r "$RATE" -c 1 -C 3 "$OUT/$p.ogg" "$@" norm -1 "${TAME[@]}" norm "$pk"
    echo "  $p.ogg"
}
# bed GROUP/NAME SRC [LUFS] : a loop that lies under the game (drones, breathing, music), levelled
# by its loudness instead: BED_LUFS integrated unless given, true peaks held under BED_PEAK. The
# mixers and the sources then place every bed from the same starting point. Music is mastered
# louder, MUSIC_LUFS, since the game plays it at a tenth: it lands near -37 LUFS, far under the
# house's own sounds.
BED_LUFS=-20
MUSIC_LUFS=-15.5
BED_PEAK=-1.5
bed() {
    local p=$1 s=$2 target=${3:-$BED_LUFS} i tp g
    mkdir -p "$OUT/$(dirname "$p")"
    dc "$s"
    # Music is mastered: held together by a slow compressor, as a released track would be.
    if [ "$target" = "$MUSIC_LUFS" ]; then fx "$s" "$s" compand 0.01,0.3 -80,-80,-36,-36,0,-14 0 -90 0.01; fi
    fx "$s" "$s" norm -1 "${TAME[@]}" norm -1
    read -r i tp < <(ffmpeg -nostdin -hide_banner -i "$(w "$s")" -af ebur128=peak=true:framelog=verbose \
        -f null - 2>&1 | awk '/^ +I:/ { i = $2 } /^ +Peak:/ { tp = $2 } END { print i, tp }')
    g=$(calc "($target - ($i)) < ($BED_PEAK - ($tp)) ? ($target - ($i)) : ($BED_PEAK - ($tp))")
    sx "$(w "$s")" -r "$RATE" -c 1 -C 3 "$OUT/$p.ogg" vol "${g}dB"
    echo "  $p.ogg ($(calc "$i + $g") LUFS)"
}

# --- building blocks -------------------------------------------------------------------------------

# thud NAME SECONDS FROM_HZ TO_HZ [VARIANT] : weight landing on wood — a falling sine under dark noise.
thud() {
    local n=$1 d=$2 nd
    nd=$(calc "$d * 0.35")
    syn "$n.s" 1 synth "$d" sine "$3/$4" fade l 0.002 "$d" "$(calc "$d - 0.003")"
    noise "$n.n" brownnoise "$nd" "${5:-1}" lowpass 900 fade l 0.001 "$nd" "$(calc "$nd - 0.002")"
    mix "$n" "$n.s" "$n.n@0@-2"
}
# ring NAME SECONDS HZ... : struck metal, inharmonic partials dying together.
ring() {
    local n=$1 d=$2
    shift 2
    local args=()
    for f in "$@"; do args+=(sine "$f"); done
    syn "$n" "$#" synth "$d" "${args[@]}" fade l 0.001 "$d" "$(calc "$d - 0.002")"
}
# click NAME HZ [VARIANT] : a few milliseconds of bright noise — small hard things meeting.
click() { noise "$1" whitenoise 0.014 "${3:-1}" bandpass "$2" 1.2q fade l 0 0.014 0.013; }
# creak NAME SECONDS RATE WANDER WANDER_RATE RES1 RES2 RES3 DAMP : stick-slip; every slip rings the
# wood at three resonances. RATE must stay above 1.3 * WANDER.
creak() {
    local n=$1 d=$2 b=$3 wd=$4 r=$5 f1=$6 f2=$7 f3=$8 k=$9
    ev "$n" "$d" "st(0,$b*t+$wd*sin(2*PI*$r*t)/(2*PI*$r)+0.3*$wd*sin(2*PI*$r*2.3*t)/(2*PI*$r*2.3));st(1,mod(ld(0),1)/($b+$wd*cos(2*PI*$r*t)+0.3*$wd*cos(2*PI*$r*2.3*t)));0.3*exp(-ld(1)*$k)*(sin(2*PI*$f1*ld(1))+0.6*sin(2*PI*$f2*ld(1))+0.3*sin(2*PI*$f3*ld(1)))*sin(PI*t/$d)*(0.6+0.4*sin(2*PI*$r*3.1*t+1))"
}
# crackle NAME SECONDS DENSITY [SEED] : sparse random ticks (paper, splinters, insect legs).
crackle() {
    ev "$1" "$2" "st(3,if(eq(n,0),st(0,${4:-1})+st(1,${4:-1}*7),0));lt(random(0),$3)*(2*random(1)-1)*0.9"
}
# rustle NAME SECONDS VARIANT : cloth and paper moving — grainy filtered noise.
rustle() {
    noise "$1" pinknoise "$2" "$3" highpass 700 bandpass 2200 0.8q tremolo 23 70 tremolo 7.3 50 \
        fade h "$(calc "$2 * 0.3")" "$2" "$(calc "$2 * 0.5")"
}
# growl NAME SECONDS HZ VARIANT : a throat — a low buzz that stutters, over breath noise.
growl() {
    local n=$1 d=$2
    syn "$n.v" 2 synth "$d" sawtooth "$3" sawtooth "$(calc "$3 * 1.013")" tremolo 11 80 tremolo 3.7 60 \
        lowpass 900 overdrive 12
    noise "$n.n" brownnoise "$d" "$4" bandpass 450 1q tremolo 11 60
    mix "$n" "$n.v" "$n.n@0@-4"
    fx "$n" "$n" fade h "$(calc "$d * 0.25")" "$d" "$(calc "$d * 0.5")"
}
# speak NAME VOICE SPEED PITCH TEXT : espeak-ng at our rate.
speak() {
    espeak-ng -v "$2" -s "$3" -p "$4" -w "$TMP/speak.wav" "$5"
    sx "$TMP/speak.wav" -r "$RATE" -c 1 "${F[@]}" "$(w "$1")"
}

echo "make-game-sounds: writing $OUT"

# --- world: doors ----------------------------------------------------------------------------------
click latch1 2600 1
click latch2 1700 2
mix latch latch1 latch2@0.03@-4
ring latchring 0.12 1830 2970 4410
mix latch latch latchring@0@-14

creak hinge 1.3 38 22 0.8 640 1500 2900 380
noise air brownnoise 1.2 3 lowpass 300 fade h 0.4 1.2 0.6
mix door_open.d latch hinge@0.06 air@0.1@-14
verb door_open door_open.d 45 40 0.5
save world/door_open door_open -2

creak hinge_s 0.4 60 35 2.1 600 1450 2800 420
thud slam 0.45 85 38 2
mix door_close.d hinge_s slam@0.33 latch@0.35@-3
verb door_close door_close.d 55 50 0.6
save world/door_close door_close -1

args=()
i=0
for step in 0:0 0.08:-3 0.19:-1 0.26:-5 0.41:-2 0.5:-6 0.62:-4; do
    click "rat$i" "$((1900 + i * 240))" "$((i + 4))"
    args+=("rat$i@${step%%:*}@${step##*:}")
    i=$((i + 1))
done
thud knockA 0.12 140 80 5
thud knockB 0.12 120 70 6
ring handle 0.25 1240 1990 3150
mix door_locked.d "${args[@]}" knockA@0.01@-4 knockB@0.2@-6 knockA@0.43@-5 handle@0@-16 handle@0.41@-18
verb door_locked door_locked.d 35 30 0.3
save world/door_locked door_locked -2

creak strain 1.7 17 9 0.6 420 980 2100 260
creak strain2 0.9 28 14 1.7 520 1250 2500 320
thud shove 0.35 75 40 7
crackle splint 1.6 0.0015 3
fx splint splint bandpass 1900 1q vol -6dB
mix door_jammed.d strain strain2@0.5@-4 shove@0.25 shove@1.05@-2 splint@0.1@-8 knockA@1.3@-6 rat2@1.32@-6
verb door_jammed door_jammed.d 45 45 0.5
save world/door_jammed door_jammed -2

noise scrape whitenoise 0.16 8 highpass 2500 bandpass 4800 1q tremolo 40 60 fade q 0.03 0.16 0.05
click tumb1 3200 9
click tumb2 2800 10
thud bolt 0.18 230 120 11
ring boltring 0.2 940 1530 2390
mix door_unlock.d scrape tumb1@0.2@-4 tumb2@0.27@-6 tumb1@0.32@-5 bolt@0.45 boltring@0.45@-10 latch2@0.46@-2
verb door_unlock door_unlock.d 30 25 0.3
save world/door_unlock door_unlock -2

ring shackle 0.45 2210 3420 5120 6890
ring shackle_low 0.6 780 1290
mix padlock_open.d tumb1 latch1@0.04 shackle@0.05@-6 shackle_low@0.05@-10 rat3@0.3@-8 rat5@0.36@-10
verb padlock_open padlock_open.d 30 25 0.3
save world/padlock_open padlock_open -2

ring clink1 0.2 2460 3810 5540
ring clink2 0.18 2230 3520 5080
mix padlock_locked.d rat1 clink1@0@-6 rat4@0.12 clink2@0.12@-7 rat6@0.3@-2 clink1@0.3@-8 rat2@0.42@-8
verb padlock_locked padlock_locked.d 30 25 0.3
save world/padlock_locked padlock_locked -2

rustle grab 0.3 12
thud grabthunk 0.16 190 110 13
mix pickup.d grab grabthunk@0.1@-6
verb pickup pickup.d 20 20 0.15
save world/pickup pickup -4

# --- world: keypad ---------------------------------------------------------------------------------
click keyclick 3000 14
syn beep 2 synth 0.08 square 1318 square 1322 lowpass 3500 fade t 0.002 0.08 0.02
mix keypad_press.d keyclick beep@0.006@-12
verb keypad_press keypad_press.d 20 15 0.12
save world/keypad_press keypad_press -4

syn buzz 2 synth 0.22 square 178 square 189 overdrive 10 lowpass 2800 fade t 0.005 0.22 0.03
mix keypad_wrong.d keyclick buzz@0.01@-6 buzz@0.3@-6
verb keypad_wrong keypad_wrong.d 25 20 0.2
save world/keypad_wrong keypad_wrong -3

syn beephi 2 synth 0.1 square 1568 square 1573 lowpass 3500 fade t 0.002 0.1 0.03
mix keypad_right.d keyclick beep@0.006@-10 beephi@0.14@-10 bolt@0.4 boltring@0.4@-10 latch@0.42@-4
verb keypad_right keypad_right.d 30 25 0.3
save world/keypad_right keypad_right -3

# --- world: furniture ------------------------------------------------------------------------------
creak squeak 0.55 260 120 1.6 1900 3100 4600 900
ring sheet 0.9 143 214 337 512
fx sheet sheet tremolo 9 40 lowpass 1500
mix locker_open.d latch1 rat1@0.02@-4 squeak@0.05@-2 sheet@0.06@-10
verb locker_open locker_open.d 45 35 0.4
save world/locker_open locker_open -2

creak squeak_s 0.18 300 140 4.2 1900 3100 4600 900
ring slamring 0.9 172 283 457 694 1027 1539
noise slamburst whitenoise 0.05 15 lowpass 3500 fade l 0 0.05 0.048
mix locker_close.d squeak_s slamring@0.15@-2 slamburst@0.15@-4 latch@0.17@-2
verb locker_close locker_close.d 55 45 0.6
save world/locker_close locker_close -1

creak spring1 0.22 420 160 3.1 2300 3500 5200 1100
creak spring2 0.28 380 150 2.3 2100 3300 4900 1100
creak bedwood 1.0 30 16 1.1 520 1200 2400 300
mix bed_creak.d bedwood spring1@0.1@-3 spring2@0.45@-4 spring1@0.8@-8
verb bed_creak bed_creak.d 35 35 0.4
save world/bed_creak bed_creak -2

noise flip pinknoise 0.42 16 highpass 1400 tremolo 31 55 fade h 0.25 0.42 0.14
noise slap pinknoise 0.06 17 bandpass 900 1q fade l 0.001 0.06 0.055
mix book_page.d flip slap@0.36@-6
verb book_page book_page.d 20 20 0.15
save world/book_page book_page -4

crackle crinkle 0.6 0.02 5
fx crinkle crinkle highpass 1500 bandpass 3600 0.7q fade h 0.1 0.6 0.25
noise paperbed whitenoise 0.6 18 bandpass 3000 1q tremolo 13 70 fade h 0.15 0.6 0.3
mix note_paper.d crinkle paperbed@0@-10
verb note_paper note_paper.d 15 15 0.1
save world/note_paper note_paper -4

click sw1 2400 19
click sw2 3300 20
syn swbody 1 synth 0.03 sine 420 fade l 0 0.03 0.028
mix light_switch.d sw1 swbody@0@-8 sw2@0.035@-5
verb light_switch light_switch.d 20 15 0.12
save world/light_switch light_switch -3

noise slide brownnoise 0.6 21 bandpass 650 0.8q tremolo 27 75 tremolo 5.1 40 fade h 0.08 0.6 0.1
creak slidecreak 0.55 70 30 1.4 900 1700 2600 500
thud bump 0.2 150 90 22
mix drawer_open.d slide slidecreak@0.02@-8 bump@0.6 rat2@0.61@-8 rat5@0.66@-10 rat3@0.7@-12
verb drawer_open drawer_open.d 30 30 0.3
save world/drawer_open drawer_open -2

noise shatter whitenoise 0.07 23 highpass 1500 fade l 0 0.07 0.068
thud glassthud 0.2 200 90 24
noise shardbed whitenoise 0.7 25 highpass 3000 tremolo 37 80 fade l 0 0.7 0.69
args=(shatter glassthud@0@-6 shardbed@0.03@-12)
i=0
# Shards land here and there: a fixed pseudo-random scatter of small high rings.
while read -r at f1 f2 g; do
    ring "shard$i" 0.12 "$f1" "$f2" "$(calc "$f1 * 1.71")"
    args+=("shard$i@$at@$g")
    i=$((i + 1))
done < <(awk 'BEGIN { s = 7; for (i = 0; i < 16; i++) {
        s = (s * 1103515245 + 12345) % 2147483648; a = s / 2147483648;
        s = (s * 1103515245 + 12345) % 2147483648; b = s / 2147483648;
        printf "%.3f %d %d %d\n", 0.02 + a * a * 1.0, 2800 + b * 3200, 4100 + a * 2500, -6 - i * 0.8 }}')
mix glass_break.d "${args[@]}"
verb glass_break glass_break.d 50 45 0.6
save world/glass_break glass_break -1

creak groan 0.3 22 10 2.5 380 900 1900 250
noise crack whitenoise 0.03 26 bandpass 1500 0.7q fade l 0 0.03 0.028
thud woodthud 0.4 110 48 27
crackle splinters 0.6 0.01 9
fx splinters splinters bandpass 2200 0.8q fade l 0 0.6 0.59
mix wood_break.d groan crack@0.28 woodthud@0.28@-2 splinters@0.29@-6 bump@0.62@-6 knockB@0.78@-8
verb wood_break wood_break.d 50 45 0.6
save world/wood_break wood_break -1

# --- player ----------------------------------------------------------------------------------------
# Two fast breaths in four seconds, quiet at both ends so the loop has no seam.
breath_pair() {
    local n=$1 v=$2
    noise "$n.in" pinknoise 0.7 "$v" highpass 500 bandpass 1800 1.2q lowpass 4500 fade h 0.5 0.7 0.2
    noise "$n.out" pinknoise 1.0 "$((v + 1))" highpass 300 bandpass 1100 1q lowpass 3500 fade q 0.06 1.0 0.7
    syn "$n.voice" 2 synth 1.0 sawtooth 118 sawtooth 121 lowpass 600 fade q 0.1 1.0 0.7
    mix "$n" "$n.in" "$n.out@0.78" "$n.voice@0.8@-24"
}
breath_pair breathA 30
breath_pair breathB 33
mix breath.d breathA@0.05 breathB@2.02@-1
fx breath breath.d pad 0 4 trim 0 4
bed player/breath breath

beat() {
    syn "$1.lub" 1 synth 0.16 sine 64/38 fade l 0.004 0.16 0.15
    syn "$1.dub" 1 synth 0.12 sine 78/50 fade l 0.004 0.12 0.11
    noise "$1.n" brownnoise 0.1 "$2" lowpass 260 fade l 0.002 0.1 0.09
    mix "$1" "$1.lub" "$1.n@0@-6" "$1.dub@0.21@-4" "$1.n@0.21@-10"
}
beat beat1 34
mix heartbeat.d beat1 beat1@0.667@-1 beat1@1.333@-0.5
fx heartbeat heartbeat.d overdrive 6 lowpass 500 pad 0 2 trim 0 2
bed player/heartbeat heartbeat

rustle hidecloth 0.45 35
creak hidecreak 0.35 45 20 2.0 600 1400 2700 380
thud hidethud 0.25 120 60 36
mix hide_in.d hidecloth hidecreak@0.2@-6 hidethud@0.42@-4
verb hide_in hide_in.d 30 30 0.3
save player/hide_in hide_in -3

rustle hidecloth2 0.5 37
mix hide_out.d hidecreak hidecloth2@0.1 hidethud@0.55@-3
verb hide_out hide_out.d 30 30 0.3
save player/hide_out hide_out -3

click lamp1 2100 38
click lamp2 3600 39
mix lamp_click.d lamp1 swbody@0@-10 lamp2@0.045@-6
verb lamp_click lamp_click.d 15 10 0.1
save player/lamp_click lamp_click -4

# --- the Maulgrim ------------------------------------------------------------------------------------
i=1
for formant in 70:33:40 64:30:41 74:35:42 67:31:43; do
    IFS=: read -r f1 f2 v <<<"$formant"
    thud "boot$i" 0.4 "$f1" "$f2" "$v"
    noise "scuff$i" pinknoise 0.12 "$((v + 10))" bandpass 900 1q fade h 0.01 0.12 0.09
    creak "floor$i" 0.25 "$((50 + i * 4))" 20 1.7 480 1100 2300 320
    mix "footstep_$i.d" "boot$i" "scuff$i@0.02@-12" "floor$i@0.06@-14"
    verb "footstep_$i" "footstep_$i.d" 40 40 0.4
    save "enemy/footstep_$i" "footstep_$i" -1
    i=$((i + 1))
done

hit() {
    local n=$1 v=$2 f=$3
    noise "$n.whoosh" pinknoise 0.14 "$v" bandpass 700 1q bend 0,600,0.12 fade h 0.1 0.14 0.02
    syn "$n.body" 1 synth 0.45 sine "$f/28" fade l 0.002 0.45 0.44
    noise "$n.smack" whitenoise 0.035 "$((v + 1))" lowpass 3500 fade l 0 0.035 0.033
    noise "$n.flesh" pinknoise 0.08 "$((v + 2))" bandpass 650 1q fade l 0 0.08 0.075
    crackle "$n.crunch" 0.12 0.04 "$v"
    fx "$n.crunch" "$n.crunch" bandpass 1500 1q fade l 0 0.12 0.11
    mix "$n.d" "$n.whoosh@0@-8" "$n.body@0.13" "$n.smack@0.13@-2" "$n.flesh@0.13@-3" "$n.crunch@0.14@-6"
    fx "$n.d" "$n.d" overdrive 14
    verb "$n" "$n.d" 40 35 0.4
}
hit hit_1 50 95
save enemy/hit_1 hit_1 -1
hit hit_2 60 82
save enemy/hit_2 hit_2 -1

growl growlA 0.9 46 70
growl growlB 0.7 52 71
creak tear 0.5 240 130 1.3 1500 2600 3900 700
fx tear tear overdrive 8
rustle grabrustle 0.35 72
thud grabthud 0.3 110 50 73
mix get_out_locker.d latch1 rat2@0.01 tear@0.03 slamring@0.45@-1 slamburst@0.45@-3 grabrustle@0.85@-4 \
    grabthud@0.9@-2 growlA@0.95@-3
verb get_out_locker get_out_locker.d 50 45 0.5
save enemy/get_out_locker get_out_locker -1

noise shovescrape brownnoise 0.6 74 bandpass 420 0.8q tremolo 18 80 fade h 0.05 0.6 0.15
mix get_out_bed.d shovescrape bedwood@0@-4 spring1@0.05@-4 spring2@0.3@-6 grabthud@0.62 grabrustle@0.8@-4 \
    growlB@0.9@-3
verb get_out_bed get_out_bed.d 45 45 0.5
save enemy/get_out_bed get_out_bed -1

# A slow wet in-and-out through the teeth, four seconds, quiet at the seam.
growl ebrin 1.4 41 75
noise ebrinair brownnoise 1.4 76 bandpass 600 1q fade h 0.6 1.4 0.5
growl ebrout 1.8 37 77
noise ebroutair brownnoise 1.8 78 bandpass 380 1q fade q 0.1 1.8 1.2
mix enemy_breathing.d ebrinair@0.05 ebrin@0.05@-4 ebroutair@1.6 ebrout@1.6@-2
fx enemy_breathing enemy_breathing.d lowpass 1800 pad 0 4 trim 0 4
# Held together hard, so it rasps on steadily and stays close however far through the wall it is.
fx enemy_breathing enemy_breathing compand 0.005,0.1 -80,-80,-30,-30,0,-10 0 -90 0.005
bed enemy/breathing enemy_breathing

click springrel 2200 79
ring trapring 0.7 410 1030 1690 2480 3310
noise trapburst whitenoise 0.06 80 lowpass 5000 fade l 0 0.06 0.058
thud trapthud 0.3 140 60 81
mix trap_snap.d springrel trapring@0.03 trapburst@0.03@-1 trapthud@0.03@-2 rat1@0.2@-6 rat3@0.27@-8 \
    rat5@0.38@-10 rat6@0.5@-12
fx trap_snap.d trap_snap.d overdrive 6
verb trap_snap trap_snap.d 45 40 0.5
save enemy/trap_snap trap_snap -1

# --- the demon ---------------------------------------------------------------------------------------
speak dwhisper en+whisper 110 20 "sleeep... sleeep with meee"
fx dwhisper_lo dwhisper pitch -700 lowpass 4000
fx dwhisper_rev dwhisper reverse pitch -1300 vol -4dB
growl dgrowl 2.6 33 82
mix demon_voice.d dwhisper_lo@0.1 dwhisper_rev@0@-3 dgrowl@0@-5
fx demon_voice.d demon_voice.d flanger 4 3 0 60 0.4 sin
verb demon_voice demon_voice.d 75 80 0.9
save demon/voice demon_voice -2

syn dboom 1 synth 1.0 sine 55/24 fade l 0.003 1.0 0.99
noise dburst whitenoise 0.08 83 lowpass 2500 fade l 0 0.08 0.078
growl droar 0.6 40 84
mix demon_hit.d dboom dburst@0@-3 droar@0.02@-2
fx demon_hit.d demon_hit.d overdrive 16 lowpass 4000
verb demon_hit demon_hit.d 65 80 0.8
save demon/hit demon_hit -1

# --- fear --------------------------------------------------------------------------------------------
# Frequencies are multiples of 1/6 Hz, so every wave meets itself at the seam.
syn dronelow 4 synth 7 sine 55 sine 55.5 sine 82.5 sawtooth 41.1667 lowpass 260 tremolo 0.3333 40
syn dronehigh 2 synth 7 sine 1760 sine 1766.5 tremolo 0.1667 90 vol -30dB
noise dronewind brownnoise 7 85 lowpass 320 tremolo 0.5 50
mix zone.d dronelow dronehigh@0@-4 dronewind@0@-6
fx zone.d zone.d phaser 0.6 0.66 3 0.6 0.15 -t reverb 70 50 90
loop zone_loop zone.d 6 1
bed fear/zone_loop zone_loop

speak wh1 en+whisper 120 30 "get out"
speak wh2 en+whisper 100 20 "it can hear you"
speak wh3 en+whisper 140 40 "dont breathe"
fx wh1 wh1 pitch -300
fx wh2r wh2 reverse pitch 200
fx wh3 wh3 pitch -500
mix zone_whisper.d wh1@0.1 wh2r@0.5@-4 wh3@1.2@-1 wh2@1.9@-3
fx zone_whisper.d zone_whisper.d highpass 250 chorus 0.6 0.8 40 0.4 0.3 2 -t
verb zone_whisper zone_whisper.d 85 90 1.2
bed fear/zone_whisper zone_whisper

syn dsboom 1 synth 2.5 sine 60/22 fade l 0.003 2.5 2.49
syn dscluster 4 synth 2.8 sawtooth 233 sawtooth 247 sawtooth 262 sawtooth 277 lowpass 3000 \
    bend 0.1,400,2.2 fade t 0.02 2.8 1.2
noise dsscreech whitenoise 2.2 86 bandpass 3300 3q tremolo 17 80 fade t 0.2 2.2 1.4
mix death_sting.d dsboom dscluster@0@-8 dsscreech@0.05@-10 dburst@0@-2
fx death_sting.d death_sting.d overdrive 10
verb death_sting death_sting.d 85 90 1.2
save fear/death_sting death_sting -1

# --- ghosts ------------------------------------------------------------------------------------------
noise whooshn pinknoise 2.4 87 lowpass 3000 bandpass 700 0.7q bend 0,1200,1.1 0,-900,1.2 \
    fade h 1.0 2.4 1.2
speak gwh en+whisper 95 10 "follow meee"
fx gwh gwh pitch -400 reverse reverb 80 reverse
mix ghost1.d whooshn gwh@0.6@-3
fx ghost1.d ghost1.d phaser 0.7 0.7 3 0.5 0.3 -t
verb ghost_scene_1 ghost1.d 75 80 0.8
save ghost/scene_1 ghost_scene_1 -3

# A scream: a rising, wavering buzz through the vowel "a", far down a corridor.
ev scream 2.2 "st(0,600*t+250*t*t/2.2+18*sin(2*PI*5.5*t)/(2*PI*5.5)-(gt(t,1.3)*400*(t-1.3)*(t-1.3)));st(1,2*PI*ld(0));0.12*(sin(ld(1))+sin(2*ld(1))/2+sin(3*ld(1))/3+sin(4*ld(1))/4+sin(5*ld(1))/5+sin(6*ld(1))/6+sin(7*ld(1))/7)*pow(sin(PI*t/2.2),0.5)"
fx scream scream fade h 0.05 2.2 0.45 tremolo 37 25 vol -14dB equalizer 850 2q +14 equalizer 1250 3q +10 equalizer 2600 4q +6 overdrive 10 lowpass 2200 \
    highpass 300
verb ghost_scene_2 scream 92 100 1.8
save ghost/scene_2 ghost_scene_2 -6

ev skitter 1.6 "lt(random(0),0.02*pow(0.5+0.5*sin(2*PI*3.3*t)*sin(2*PI*0.9*t+0.5),3))*(2*random(1)-1)"
fx skitter skitter highpass 1800 bandpass 4200 1.2q fade h 0.2 1.6 0.4
verb cockroach skitter 20 15 0.1
save ghost/cockroach cockroach -6

# --- music -------------------------------------------------------------------------------------------
# Game ambient, forty seconds: a D drone with its minor third, a wind, a sour Eb high above now and
# then, two far bells. No tune: it is the house breathing, under everything else. Frequencies are
# multiples of 1/20 Hz and every tremolo fits whole into forty seconds, so the waves meet at the seam.
syn amb_pad 4 synth 42 triangle 73.4 triangle 73.55 sine 110 sine 87.3 lowpass 500 tremolo 0.1 30
noise amb_wind brownnoise 42 88 lowpass 400 tremolo 0.05 60 tremolo 0.15 30
syn amb_sour 2 synth 7 sine 622.25 sine 623.1 fade h 3 7 3 vol -14dB
syn amb_low 2 synth 9 sine 55.05 sine 55.2 fade h 4 9 4 vol -6dB
ring amb_bell 5 293.7 587.4 811.5 1586
ring amb_bell2 6 220.2 440.6 607.9 1188
mix ambient.d amb_pad amb_wind@0@-6 amb_sour@5@-6 amb_bell@13.5@-16 amb_sour@15@-10 amb_low@21@-2 \
    amb_sour@29@-8 amb_bell2@32.5@-18
fx ambient.d ambient.d reverb 80 60 100
loop ambient ambient.d 40 2
bed music/ambient ambient "$MUSIC_LUFS"

# Menu, thirty-two seconds: a music box left winding down in an empty room — one note every two
# seconds of an A-minor line over a soft low A, each note a struck comb (its partials a little
# sharp, so it sounds old), far away in reverb. A tune where the game has none.
syn menu_pad 3 synth 34 triangle 55 triangle 55.1 sine 82.4 lowpass 350 tremolo 0.125 40
noise menu_air pinknoise 34 93 lowpass 900 highpass 200 tremolo 0.0625 70
comb() { ring "$1" 3.5 "$2" "$(calc "$2 * 2.01")" "$(calc "$2 * 3.03")" "$(calc "$2 * 5.1")"; }
args=()
i=0
for f in 440 523.25 659.26 493.88 440 392 349.23 329.63 440 523.25 659.26 783.99 698.46 659.26 587.33 659.26; do
    comb "mb$i" "$f"
    args+=("mb$i@$(calc "$i * 2 + 0.3")@$(calc "-6 - ($i % 4) * 1.5")")
    i=$((i + 1))
done
# The first bar again past the end, so the loop's fold lands on the same notes.
args+=("mb0@32.3@-6" "menu_pad" "menu_air@0@-14")
mix menu.d "${args[@]}"
fx menu.d menu.d lowpass 3500 reverb 85 70 100 trim 0 34
loop menu menu.d 32 2
bed music/menu menu "$MUSIC_LUFS"

# Chase at 120 bpm, thirty seconds: three ten-second phrases, the middle one a semitone up, so the
# panic climbs and falls back.
kick() {
    syn "$1.s" 1 synth 0.3 sine 90/38 fade l 0.002 0.3 0.29
    noise "$1.n" brownnoise 0.05 89 lowpass 1200 fade l 0 0.05 0.048
    mix "$1" "$1.s" "$1.n@0@-4"
}
kick chk
# Bass notes are driven hard so a phone speaker, which has no bass, still hears the line.
note() {
    syn "$1" 2 synth 0.22 sawtooth "$2" sawtooth "$(calc "$2 * 1.006")" overdrive 10 lowpass 1200 \
        fade l 0.005 0.22 0.2
}
noise chtick whitenoise 0.03 92 highpass 5000 fade l 0 0.03 0.028
ring chhit 2 174 282 461 690
# phrase NAME ROOT_HZ : twenty beats and one more bar, the bass line on ROOT.
phrase() {
    local n=$1 r=$2 e t k
    note "$n.1" "$r"
    note "$n.m3" "$(calc "$r * 1.1892")"
    note "$n.m2" "$(calc "$r * 1.0595")"
    note "$n.d" "$(calc "$r * 0.8909")"
    local pat=(1 1 1 m3 1 1 m2 d) args=()
    for k in $(seq 0 23); do
        t=$(calc "$k * 0.5")
        args+=("chk@$t@-1")
        if [ $((k % 4)) -eq 3 ]; then args+=("chk@$(calc "$t + 0.25")@-6"); fi
    done
    for e in $(seq 0 47); do args+=("$n.${pat[$((e % 8))]}@$(calc "$e * 0.25")@-5"); done
    for e in $(seq 0 45); do
        if [ $((e % 2)) -eq 1 ]; then args+=("chtick@$(calc "$e * 0.25")@-12"); else args+=("chtick@$(calc "$e * 0.25")@-20"); fi
    done
    for k in 0 4 8 12 16 20; do args+=("chhit@$(calc "$k * 0.5")@-10"); done
    syn "$n.str" 2 synth 11.5 sawtooth "$(calc "$r * 4")" sawtooth "$(calc "$r * 4.2378")" lowpass 2500 \
        tremolo 16 90 vol -12dB
    mix "$n" "${args[@]}" "$n.str"
    fx "$n" "$n" trim 0 10
}
phrase chA 73.42
phrase chB 77.78
fx chA.head chA trim 0 1.5
sx "$(w chA)" "$(w chB)" "$(w chA)" "$(w chA.head)" "$(w chase.d)"
fx chase.d chase.d reverb 40 50 60 trim 0 31.5
loop chase chase.d 30 0.5
bed music/chase chase "$MUSIC_LUFS"

syn winchord 4 synth 3.5 triangle 293.66 triangle 369.99 triangle 440 triangle 659.26 lowpass 3000 \
    fade h 0.9 3.5 1.8
ring winbell 2.5 880 1760 2429 4752
mix win.d winchord winbell@0.4@-10
verb win win.d 80 90 1.5
save music/win win -4

syn gothud 1 synth 2.0 sine 48/20 fade l 0.003 2.0 1.99
syn gocluster 3 synth 3.5 sawtooth 110 sawtooth 116.5 sawtooth 155.6 lowpass 1400 bend 0.2,-700,3.0 \
    fade t 0.01 3.5 2
noise goswell whitenoise 2.5 90 bandpass 1800 1q tremolo 9 70 fade t 0.8 2.5 1.2
mix game_over.d gothud gocluster@0@-6 goswell@0.2@-14 dburst@0@-2
fx game_over.d game_over.d overdrive 8
verb game_over game_over.d 85 90 1.5
save music/game_over game_over -2

# --- interface ---------------------------------------------------------------------------------------
click uiclick 1800 91
syn uibody 1 synth 0.012 sine 880 fade l 0 0.012 0.011
mix button.d uiclick uibody@0@-6
fx button button.d lowpass 5000 pad 0 0.05 reverb 10 50 10
save ui/button button -8

# A bell that rings backwards into itself, then forwards: two glass bars, a breath apart in pitch.
ring wardA 2.4 660 1822 3564 5894
ring wardB 2.4 664 1833 3585
mix ward.bells wardA wardB@0@-3
fx ward.bells ward.bells fade q 0.008
fx ward.swell ward.bells reverse pad 0 0.8 reverb -w 90 reverse trim 0 0.8 fade q 0.7
sx "$(w ward.swell)" "$(w ward.bells)" "$(w ward.d)"
fx ward.d ward.d flanger 2 2 0 50 0.25 sin
verb ward ward.d 85 80 1.0
save ui/ward ward -4

# A chapter done: a low bronze bell and its fifth, struck one after the other, left to ring out.
ring doneA 3.0 220 602 1188 1964
ring doneB 2.6 330 903 1782
mix done.bells doneA doneB@0.45@-2
verb chapter_done done.bells 70 70 1.2
save ui/chapter_done chapter_done -5

# Wires cut at the switchboard: the nippers' blades snap shut, sparks spit, the hum dies away.
click snipA 2900 41
click snipB 4200 42
ring snipring 0.08 3100 4700 6900
crackle sparks.c 0.45 0.06 43
fx sparks sparks.c highpass 1800 fade l 0 0.45 0.4
syn humdie 2 synth 0.5 sawtooth 100 sawtooth 100.7 lowpass 900 tremolo 50 60 fade l 0 0.5 0.48
mix wires_cut.d snipA snipB@0.004@-3 snipring@0.004@-12 sparks@0.03@-4 humdie@0@-10
verb wires_cut wires_cut.d 25 20 0.2
save world/wires_cut wires_cut -3

# The acid bailed: the bucket knocks the vat's rim, the liquid slops and the acid hisses off.
ring clank 0.25 520 1310 2230
noise slop pinknoise 0.7 44 lowpass 1400 bandpass 500 0.9q tremolo 6 80 fade h 0.05 0.7 0.35
noise hiss whitenoise 1.2 45 highpass 3500 fade q 0.3 1.2 0.8
mix acid_bail.d clank slop@0.08@-4 hiss@0.2@-16
verb acid_bail acid_bail.d 35 35 0.4
save world/acid_bail acid_bail -6

echo "make-game-sounds: done"
