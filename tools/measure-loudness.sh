#!/usr/bin/env bash
# How loud the game is, measured on what the window really plays: a scripted minute in the test
# house, recorded through OpenAL Soft's wave-file output under Xvfb, paced to the clock, then read
# with ffmpeg's ebur128 filter.
#
# The same minute (same seed, same frames) runs five times at once, each with parts of the mix
# muted through the mixers' exposed parameters; mixing is a sum, so a part heard alone is that
# part of the full mix:
#   full      everything                       integrated loudness and true peak
#   music     the Music mixer only             at least 6 LU under...
#   effects   the Effects mixer only           ...this
#   enemy     the Maulgrim's steps and voice   at least 6 LU over the ambience, counted only over
#   ambience  the music and the ambience loops the half-seconds the Maulgrim is within 10 m
#
# usage: tools/measure-loudness.sh [BUILD_DIR [OUT_DIR]]   (default build, BUILD_DIR/loudness)
# Exits 1 when a figure misses its range. Needs xvfb-run, ffmpeg and python3.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
OUT="${2:-$BUILD/loudness}"
SECONDS_PLAYED=60
NEAR_M=10
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"

FX="Mixers/Effects"
MU="Mixers/Music"
# part -> the parameters it mutes
declare -A MUTES=(
    [full]=""
    [music]="$FX:SoundsVolume"
    [effects]="$MU:MusicVolume"
    [enemy]="$MU:MusicVolume $FX:InterfaceVolume $FX:StoryVolume $FX:WorldVolume $FX:PlayerVolume $FX:AmbienceVolume $FX:EnemyBreathVolume"
    [ambience]="$FX:InterfaceVolume $FX:StoryVolume $FX:WorldVolume $FX:PlayerVolume $FX:EnemyVolume $FX:EnemyBreathVolume"
)
PARTS=(full music effects enemy ambience)

# The minute: the player creeps about the south end of the living room (clear of the statue's
# corner), stopping now and then to listen, while the Maulgrim walks its round beyond the wall;
# how far it is gets asked every half second.
script() {
    python3 - "$SECONDS_PLAYED" "$@" <<'EOF'
import json, sys
total = float(sys.argv[1])
mutes = [m.rsplit(":", 1) for m in sys.argv[2:]]
def mute():
    return [{"cmd": "mixer", "mixer": m, "param": p, "db": -80} for m, p in mutes]
def hold(h, v):
    return [{"cmd": "axis", "name": "Horizontal", "value": h}, {"cmd": "axis", "name": "Vertical", "value": v}]
lap = [(1.5, hold(1, 0)), (1.5, hold(0, 0.7)), (1.0, hold(0, 0)), (1.5, hold(-1, 0)), (1.5, hold(0, -0.7)),
       (1.0, hold(0, 0))]
plan = [(2.0, [])] + lap * 8
# Muted before the first frame and again after it, as the audio controller sets its levels when
# it first starts.
out = mute() + [{"cmd": "frames", "n": 1}] + mute()
played = 1 / 60
for seconds, commands in plan:
    out += commands
    for _ in range(int(round(seconds / 0.5))):
        if played + 0.25 < total:
            out += [{"cmd": "distance", "path": "TestHouse:Enemy"}, {"cmd": "seconds", "s": 0.5}]
            played += 0.5
out.append({"cmd": "quit"})
print("\n".join(json.dumps(c) for c in out))
EOF
}

run_part() {
    local part=$1
    # shellcheck disable=SC2086
    script ${MUTES[$part]} >"$OUT/$part.script"
    cat >"$OUT/$part.alsoft" <<EOF
[general]
drivers = wave
channels = stereo
frequency = 48000
sample-type = float32
# Peaks are measured as the mix makes them, not as a limiter would hide them.
output-limiter = false
[wave]
file = $OUT/$part.wav
EOF
    MAULGRIM_DATA_DIR="$(mktemp -d)" ALSOFT_CONF="$OUT/$part.alsoft" ALSOFT_DRIVERS=wave ALSOFT_LOGLEVEL=0 \
        LIBGL_ALWAYS_SOFTWARE=1 "$BUILD/maulgrim" --scene TestHouse --seed 5 --size 320x180 --real-time \
        --script "$OUT/$part.script" >"$OUT/$part.log" 2>&1
}
# Inside the X server (the script runs itself there): the five games at once, one wave file each.
if [ "${MEASURE_LOUDNESS_PLAY:-}" = 1 ]; then
    pids=()
    for p in "${PARTS[@]}"; do
        run_part "$p" &
        pids+=($!)
    done
    rc=0
    for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
    exit $rc
fi

# MEASURE_LOUDNESS_REREAD=1 reads the last recordings again without playing.
if [ "${MEASURE_LOUDNESS_REREAD:-}" != 1 ]; then
    echo "measure-loudness: playing $SECONDS_PLAYED s in the test house, five recordings at once"
    MEASURE_LOUDNESS_PLAY=1 xvfb-run -a -s "-screen 0 640x480x24" "$0" "$BUILD" "$OUT" || {
        echo "measure-loudness: a run failed; see $OUT/*.log"
        exit 1
    }
fi

python3 - "$OUT" "$SECONDS_PLAYED" "$NEAR_M" <<'EOF'
import json, re, subprocess, sys
out, played, near = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])

def timeline(part):
    start, near_at = None, []
    for line in open(f"{out}/{part}.log", encoding="utf-8", errors="replace"):
        if not line.startswith("{"):
            continue
        j = json.loads(line)
        if j.get("type") == "realtime":
            start = j["soundSecondsBeforeFirstFrame"]
        elif j.get("type") == "error":
            sys.exit(f"measure-loudness: {part}: {j['msg']}")
        elif j.get("cmd") == "distance" and j["m"] <= near:
            near_at.append(j["frame"] / 60)
    if start is None:
        sys.exit(f"measure-loudness: {part}: the run gave no start time (was --real-time taken?)")
    return start, near_at

def keep_up(part, start):
    # A machine too slow for the clock stretches the minute, and a stretched minute is quieter.
    r = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                        f"{out}/{part}.wav"], capture_output=True, text=True)
    length = float(r.stdout.strip() or 0)
    if not played - 0.5 <= length - start <= played + 3:
        sys.exit(f"measure-loudness: {part}: {length - start:.1f} s recorded for {played:g} s played; "
                 "the run did not keep to the clock")

def loudness(part, start, windows=None):
    if windows is None:
        select = f"atrim=start={start:.3f}:end={start + played:.3f}"
    else:
        spans = "+".join(f"between(t,{start + a:.3f},{start + b:.3f})" for a, b in windows)
        select = f"aselect='{spans}',asetpts=N/SR/TB"
    r = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-i", f"{out}/{part}.wav", "-af",
                        f"{select},ebur128=peak=true:framelog=verbose", "-f", "null", "-"],
                       capture_output=True, text=True)
    i = re.findall(r"I:\s+(-?[\d.]+|-inf) LUFS", r.stderr)
    p = re.findall(r"Peak:\s+(-?[\d.]+|-inf) dBFS", r.stderr)
    if r.returncode or not i or not p:
        sys.exit(f"measure-loudness: ffmpeg could not read {part}.wav:\n{r.stderr[-800:]}")
    return float(i[-1]), float(p[-1])

start = {}
near_at = []
for part in ("full", "music", "effects", "enemy", "ambience"):
    start[part], n = timeline(part)
    keep_up(part, start[part])
    if part == "enemy":
        near_at = n
windows = []
for t in near_at:
    if windows and abs(windows[-1][1] - t) < 1e-6:
        windows[-1][1] = t + 0.5
    else:
        windows.append([t, t + 0.5])
near_seconds = sum(b - a for a, b in windows)

full_i, full_tp = loudness("full", start["full"])
music_i, _ = loudness("music", start["music"])
fx_i, _ = loudness("effects", start["effects"])
fails = []
print(f"full mix:   {full_i:6.1f} LUFS integrated, true peak {full_tp:5.1f} dBTP")
print(f"music:      {music_i:6.1f} LUFS   effects: {fx_i:6.1f} LUFS   (music {fx_i - music_i:4.1f} LU under)")
if not -18 <= full_i <= -14:
    fails.append(f"integrated loudness {full_i} LUFS is outside -18..-14")
if full_tp >= -1:
    fails.append(f"true peak {full_tp} dBTP is not under -1")
if fx_i - music_i < 6:
    fails.append(f"the music is only {fx_i - music_i:.1f} LU under the effects (needs 6)")
if near_seconds < 5:
    fails.append(f"the Maulgrim was within {near:g} m for only {near_seconds:.1f} s; the minute must bring it near")
else:
    enemy_i, _ = loudness("enemy", start["enemy"], windows)
    amb_i, _ = loudness("ambience", start["ambience"], windows)
    print(f"within {near:g} m ({near_seconds:.1f} s): Maulgrim steps and voice {enemy_i:6.1f} LUFS, "
          f"ambience {amb_i:6.1f} LUFS   ({enemy_i - amb_i:4.1f} LU over)")
    if enemy_i - amb_i < 6:
        fails.append(f"the Maulgrim's steps and voice are only {enemy_i - amb_i:.1f} LU over the ambience (needs 6)")
for f in fails:
    print("measure-loudness: FAIL: " + f)
sys.exit(1 if fails else 0)
EOF
