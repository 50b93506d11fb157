# Shared by the sound generators (sourced, not run): the work folder, sox with its fixed seed, and
# the layer mixer. Callers set ROOT and OUT.
RATE=22050
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

w() { printf '%s/%s.wav' "$TMP" "$1"; }
sx() { sox -R -V1 "$@"; }
# Work files are float so layers can be stacked without clipping.
F=(-e floating-point -b 32)
# The last shaping of a committed sound: its few sharpest peaks (noise spikes, the edge of an
# attack) pressed down 3:1 above -18 dB with a look-ahead, so the sound can sit louder in the mix
# with the same headroom. Too fast and too rare to be heard.
TAME=(compand 0.0002,0.03 -80,-80,-18,-18,0,-12 0 -90 0.0015)

# mix NAME SRC[@AT[@DB]]... : layers, each starting AT seconds in, scaled by DB.
mix() {
    local n=$1 i=0 s at db layer
    shift
    local args=()
    for layer in "$@"; do
        IFS=@ read -r s at db <<<"$layer"
        sx "$(w "$s")" "${F[@]}" "$TMP/layer$i.wav" pad "${at:-0}" vol "${db:-0}dB"
        args+=("$TMP/layer$i.wav")
        i=$((i + 1))
    done
    if [ "$i" -eq 1 ]; then
        mv "$TMP/layer0.wav" "$(w "$n")"
    else
        sx -m "${args[@]}" "${F[@]}" "$(w "$n")" norm -6
    fi
}
