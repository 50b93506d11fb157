# Shared by the sound generators (sourced, not run): the work folder, sox with its fixed seed, and
# the layer mixer. Callers set ROOT and OUT.
RATE=22050
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

w() { printf '%s/%s.wav' "$TMP" "$1"; }
sx() { sox -R -V1 "$@"; }
# Work files are float so layers can be stacked without clipping.
F=(-e floating-point -b 32)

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
