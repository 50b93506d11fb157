#!/bin/sh
# Renders the shop's picture of each of the Maulgrim's looks through the game itself: a small
# portrait scene per look (the look on its animator, standing in its idle pose before a dark
# wall under a warm key light), shot by the desktop build with --screenshot. Output is committed under content/sprites/shop/; the build never runs this.
# Needs a built ./build/maulgrim and Xvfb (xvfb-run).
# Usage: tools/make-shop-pictures.sh [path/to/maulgrim]
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${1:-$ROOT/build/maulgrim}"
OUT="$ROOT/content/sprites/shop"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT" "$TMP/content/scenes" "$TMP/data"

# The shipped content with the portrait scenes beside its own.
for entry in "$ROOT"/content/*; do
    [ "$(basename "$entry")" = scenes ] || ln -s "$entry" "$TMP/content/"
done
for scene in "$ROOT"/content/scenes/*; do ln -s "$scene" "$TMP/content/scenes/"; done

python3 - "$TMP/content/scenes" <<'PY'
import json, os, sys

LOOKS = ["Main", "EvilClown", "JackOLantern", "PlagueDoctor", "EvilSanta", "Krampus", "Scrooge"]

def box(name, pos, size, color, rot=None):
    o = {"name": name, "position": pos, "components": [
        {"type": "MeshFilter", "primitive": "Box", "size": size},
        {"type": "MeshRenderer", "texture": "textures/fabric.png", "textureScale": [4, 4], "color": color,
         "specular": 0.05}]}
    if rot: o["rotation"] = rot
    return o

def light(name, pos, color, intensity, rng):
    return {"name": name, "position": pos,
            "components": [{"type": "Light", "color": color, "intensity": intensity, "range": rng}]}

for look in LOOKS:
    scene = {"objects": [
        {"name": "Mood", "components": [{"type": "RenderSettings", "ambientColor": [0.05, 0.045, 0.05],
                                          "fogColor": [0.01, 0.005, 0.005], "fogDensity": 0.02}]},
        box("Wall", [0, 1.5, -1.2], [6, 4, 0.1], [0.22, 0.07, 0.06]),
        box("Floor", [0, -0.05, 0], [6, 0.1, 6], [0.12, 0.09, 0.08]),
        light("Key", [0.9, 2.3, 1.6], [1.0, 0.78, 0.55], 1.6, 6),
        light("Fill", [-1.4, 1.2, 1.4], [0.5, 0.55, 0.8], 0.5, 5),
        light("Rim", [-0.4, 2.4, -0.9], [1.0, 0.5, 0.4], 0.9, 3),
        {"name": "PortraitCamera", "tag": "MainCamera", "position": [0, 1.68, 3.6], "rotation": [0, 180, 0],
         "components": [{"type": "Camera", "fieldOfView": 36, "nearClipPlane": 0.05, "farClipPlane": 20}]},
        # Turned a little, so the head reads in three quarters.
        {"name": "Body", "position": [0, 0, 0], "rotation": [0, 18, 0],
         "components": [{"type": "Animator", "controller": "animation/enemy/Enemy.json"}],
         "children": [{"template": "EnemySkin" + look}]},
    ]}
    with open(os.path.join(sys.argv[1], "ShopPortrait" + look + ".json"), "w") as f:
        json.dump(scene, f, indent=1)
PY

for look in Main EvilClown JackOLantern PlagueDoctor EvilSanta Krampus Scrooge; do
    MAULGRIM_DATA_DIR="$TMP/data" MAULGRIM_CONTENT_DIR="$TMP/content" LIBGL_ALWAYS_SOFTWARE=1 \
        xvfb-run -a -s "-screen 0 1280x720x24" \
        "$BIN" --windowed --size 360x480 --scene "ShopPortrait$look" --frames 40 --screenshot "$OUT/$look.png" \
        >"$TMP/$look.log" 2>&1 || { cat "$TMP/$look.log"; exit 1; }
done
echo "wrote $(ls "$OUT" | wc -l) pictures to $OUT"
