#!/usr/bin/env bash
# Spoken lines of the player and of the Maulgrim, English and Russian, from espeak-ng shaped with sox:
# the player tense and breathy, close to the ear; the Maulgrim far too deep, torn and echoing.
# Output is committed under content/sounds/voices/<language>; run again after changing a line.
# Same machine, same bytes: espeak-ng has no randomness and sox runs with its fixed seed (-R).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/content/sounds/voices"
# shellcheck source=tools/sound-common.sh
. "$ROOT/tools/sound-common.sh"

# speak NAME VOICE SPEED PITCH TEXT
speak() {
    espeak-ng -v "$2" -s "$3" -p "$4" -w "$TMP/speak.wav" "$5"
    sx "$TMP/speak.wav" -r "$RATE" -c 1 "${F[@]}" "$(w "$1")" vol -6dB \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse pad 0.02 0.05
}
save() {
    local m
    mkdir -p "$(dirname "$1")"
    # The mean taken off, so a line starts and ends at rest.
    m=$(sx "$(w "$2")" -n stats 2>&1 | awk '/^DC offset/ { print -$3 }')
    sx "$(w "$2")" -r "$RATE" -c 1 -C 3 "$1" dcshift "$m" norm -1 "${TAME[@]}" norm "$3"
    echo "  ${1#"$ROOT"/}"
}

# A short nervous intake of breath before the player speaks.
sx -r "$RATE" -c 1 -n "${F[@]}" "$(w inhale)" synth 0.32 pinknoise vol -8dB highpass 600 bandpass 1900 1q \
    fade h 0.22 0.32 0.08

# player LANG FILE TEXT : the voiced line under its own whisper, so it comes out breathy and shaky.
player() {
    local voiced whisper
    voiced="$1+m3"
    whisper="$1+whisper"
    speak pv "$voiced" 165 42 "$3"
    speak pw "$whisper" 165 42 "$3"
    mix pl inhale "pv@0.3@-5" "pw@0.3"
    sx "$(w pl)" "${F[@]}" "$(w pl.fx)" highpass 130 lowpass 5800 tremolo 6.5 18 compand 0.01,0.2 -60,-40,-10,-8 \
        pad 0 0.25 reverb 20 60 20
    save "$OUT/$1/$2.ogg" pl.fx -2
}

# maulgrim LANG FILE TEXT : an octave and a half down, doubled a further fifth lower, torn and echoing.
maulgrim() {
    speak mv "$1+m7" 125 25 "$3"
    sx "$(w mv)" "${F[@]}" "$(w mv.a)" pitch -700
    sx "$(w mv)" "${F[@]}" "$(w mv.b)" pitch -1400
    sx "$(w mv)" "${F[@]}" "$(w mv.c)" reverse pitch -900 reverse
    mix ml mv.a mv.b@0.01@-3 mv.c@0.02@-12
    sx "$(w ml)" "${F[@]}" "$(w ml.fx)" overdrive 14 lowpass 3200 highpass 60 chorus 0.7 0.8 35 0.4 0.4 3 -t \
        vol -6dB pad 0 0.9 reverb 65 50 80
    save "$OUT/$1/$2.ogg" ml.fx -1
}

# A howl of pain before the words: a long vowel bent up and falling, over a throat growl.
speak howl_v en+m7 110 30 "Aaaaaaah"
sx "$(w howl_v)" "${F[@]}" "$(w howl_a)" tempo 0.85 pitch -500 bend 0,500,0.3 0.1,-900,0.7 fade h 0.05 0 0.3
sx -r "$RATE" -c 2 -n "${F[@]}" "$(w howl_g)" synth 1.3 sawtooth 48 sawtooth 48.7 vol -8dB tremolo 13 80 \
    lowpass 900 overdrive 12 fade h 0.1 1.3 0.6 remix -
mix howl howl_a howl_g@0@-6

# maulgrim_hurt LANG FILE TEXT : the howl, then the words.
maulgrim_hurt() {
    speak mv "$1+m7" 115 25 "$3"
    sx "$(w mv)" "${F[@]}" "$(w mv.a)" pitch -700
    sx "$(w mv)" "${F[@]}" "$(w mv.b)" pitch -1400
    local at
    at=$(awk "BEGIN { printf \"%.3f\", $(soxi -D "$(w howl)") - 0.35 }")
    mix ml howl "mv.a@$at" "mv.b@$at@-3"
    sx "$(w ml)" "${F[@]}" "$(w ml.fx)" overdrive 16 lowpass 3200 highpass 60 chorus 0.7 0.8 35 0.4 0.4 3 -t \
        vol -6dB pad 0 1.0 reverb 70 50 85
    save "$OUT/$1/$2.ogg" ml.fx -1
}

echo "make-voices: writing $OUT"

player en player_pickup_1 "This might help."
player en player_pickup_2 "I'll take this."
player en player_pickup_3 "Could be useful."
player en player_locked_1 "It's locked."
player en player_locked_2 "Locked... damn it."
player en player_locked_3 "I need a key."
player en player_stuck_1 "It won't budge."
player en player_stuck_2 "It's stuck."
player en player_stuck_3 "Come on... move!"
player en player_office_locked "Locked. The key must be somewhere in this office."
player en player_padlock_locked "A bronze padlock. I need a bronze key."
player en player_boiler_locked "A heavy lock. I could burn through it with a blowtorch."
player en player_archive_locked "A hand lock. Its key must be somewhere down in the house."
player en player_green_locked "There is a green mark on the lock. I need the green key."
player en player_codekey_locked "It needs a code key. There is a slot for a card."
maulgrim en enemy_detect_1 "I see you..."
maulgrim en enemy_detect_2 "There you are."
maulgrim en enemy_detect_3 "I can smell you..."
maulgrim en enemy_attack_1 "Got you!"
maulgrim en enemy_attack_2 "Come here!"
maulgrim_hurt en enemy_trap_1 "My leg!"
maulgrim_hurt en enemy_trap_2 "You will pay for this!"

player ru player_pickup_1 "Это пригодится."
player ru player_pickup_2 "Возьму с собой."
player ru player_pickup_3 "Может пригодиться."
player ru player_locked_1 "Заперто."
player ru player_locked_2 "Заперто... чёрт."
player ru player_locked_3 "Нужен ключ."
player ru player_stuck_1 "Не поддаётся."
player ru player_stuck_2 "Застряло."
player ru player_stuck_3 "Ну же... давай!"
player ru player_office_locked "Заперто. Ключ должен быть где-то в кабинете."
player ru player_padlock_locked "Бронзовый замок. Нужен бронзовый ключ."
player ru player_boiler_locked "Тяжёлый замок. Его можно срезать паяльной лампой."
player ru player_archive_locked "Ручной замок. Ключ где-то внизу, в доме."
player ru player_green_locked "На замке зелёная метка. Нужен зелёный ключ."
player ru player_codekey_locked "Нужен код-ключ. Тут прорезь для карты."
maulgrim ru enemy_detect_1 "Я тебя вижу..."
maulgrim ru enemy_detect_2 "Вот ты где."
maulgrim ru enemy_detect_3 "Я чую тебя..."
maulgrim ru enemy_attack_1 "Попался!"
maulgrim ru enemy_attack_2 "Иди сюда!"
maulgrim_hurt ru enemy_trap_1 "Моя нога!"
maulgrim_hurt ru enemy_trap_2 "Ты за это заплатишь!"

echo "make-voices: done"
