#!/bin/sh
# An installed copy in a throw-away root: its files stand where desktops and the game look for
# them, and started from a folder outside the source tree, with no content variable set, it
# reaches the menu from the content installed beside it.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$work/root/usr
for f in bin/maulgrim share/maulgrim/content/scenes/SC_MainMenu.json share/applications/maulgrim.desktop \
    share/icons/hicolor/256x256/apps/maulgrim.png; do
    [ -f "$usr/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -x "$usr/bin/maulgrim" ] || { echo "bin/maulgrim does not run"; exit 1; }
grep -q '^Exec=maulgrim$' "$usr/share/applications/maulgrim.desktop"
grep -q '^Icon=maulgrim$' "$usr/share/applications/maulgrim.desktop"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
game() { env -u MAULGRIM_CONTENT_DIR MAULGRIM_DATA_DIR="$work/data" "$usr/bin/maulgrim" --headless --scene SC_MainMenu "$@"; }
game --frames 5 >"$work/frames.log" 2>&1 || { tail "$work/frames.log"; exit 1; }
menu() { printf '%s\n' '{"cmd":"frames","n":5}' '{"cmd":"state"}' | game --script - 2>&1 || true; }
out=$(menu)
echo "$out" | grep -q '"active":"SC_MainMenu"' || { echo "$out" | tail; echo "the menu was not reached"; exit 1; }

# The build's own fallback is the source tree; without the installed menu scene the menu must
# not come up, or it was never the installed content that was read.
rm "$usr/share/maulgrim/content/scenes/SC_MainMenu.json"
if menu | grep -q '"active":"SC_MainMenu"'; then
    echo "the installed game read its scenes from the source tree"
    exit 1
fi
echo "installed, started from $work/elsewhere and reached the menu"
