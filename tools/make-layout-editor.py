#!/usr/bin/env python3
"""Writes the touch layout editor (content/templates/LayoutEditor.json): copies of the play
screen's movable controls (the stick, the context, lamp and ward buttons) and of its fixed
buttons, taken from content/templates/PlayScreen.json so they start where the play screen draws
them, over a dimmed screen with reset and done buttons where the inventory strip sits. Layout is
in the play screen's 1920 x 1080 reference units.

Usage: tools/make-layout-editor.py [--check]
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content", "templates")
BONE = [0.85, 0.8, 0.71, 1]
CLICK = "sounds/ui/button.ogg"
E = "LayoutEditor/Panel/"

# The play screen's movable controls with the words under each copy.
MOVABLE = [("Stick", "Move", "Ходьба"), ("Interact", "Action", "Действие"),
           ("Lamp", "Lamp", "Лампа"), ("FearWard", "Ward", "Оберег")]
PINNED = ["Task", "Options"]


def find(obj, name):
    if obj.get("name") == name:
        return obj
    for c in obj.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
    return None


def comp(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [inset, inset]}


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(en, ru, size, colour=BONE, bold=False):
    t = {"type": "Text", "text": "", "fontSize": size, "color": colour, "raycastTarget": False}
    if bold:
        t["bold"] = True
    return [t, {"type": "TextLocalizationUpdate", "_text": {"_textEn": en, "_textRu": ru}}]


def picture(src, name="Picture"):
    """The control's own picture, drawn over its plate; it takes no touches of its own."""
    image = dict(comp(src, "Image"))
    image["raycastTarget"] = False
    return {"name": name, "components": [stretch(), image]}


def movable(screen, name, en, ru):
    src = find(screen, name)
    r = comp(src, "RectTransform")
    h = r["sizeDelta"][1]
    children = [picture(src)]
    knob = find(src, "Knob")
    if knob:
        k = dict(comp(knob, "Image"))
        children.append({"name": "Knob", "components": [dict(comp(knob, "RectTransform")), k]})
    children += [
        {"name": "Label", "components": [rect((0, -h / 2 - 32), (h * 1.6, 56))] + text(en, ru, 36, bold=True)},
        {"name": "Resize", "components": [rect((0, 0), (84, 84), (1, 1)),
                                          {"type": "Image", "sprite": "sprites/ui/slider_knob.png"},
                                          {"type": "TouchLayoutHandle", "_part": "Resize"}]},
    ]
    return {"name": name, "components": [dict(r), {"type": "Image", "color": [0.85, 0.8, 0.71, 0.16]},
                                         {"type": "TouchLayoutHandle", "_part": "Move"}],
            "children": children}


def pinned(screen, name):
    src = find(screen, name)
    image = dict(comp(src, "Image"))
    image["color"] = [1, 1, 1, 0.35]
    image["raycastTarget"] = False
    return {"name": name, "components": [dict(comp(src, "RectTransform")), image]}


def button(name, pos, size, en, ru):
    return {"name": name, "components": [rect(pos, size), {"type": "Image", "sprite": "sprites/ui/button_wide.png"},
                                         {"type": "Button"}],
            "children": [{"name": "Label", "components": [stretch()] + text(en, ru, 44)}]}


def editor():
    with open(os.path.join(ROOT, "PlayScreen.json"), encoding="utf-8") as f:
        play = json.load(f)
    screen = find(play, "Play")
    canvas = comp(play, "Canvas")
    inventory = comp(find(play, "Inventory"), "RectTransform")
    toolbar = {"name": "Toolbar", "components": [dict(inventory)], "children": [
        button("Reset", (-255, 0), (470, 124), "Reset", "Сбросить"),
        button("Done", (255, 0), (470, 124), "Done", "Готово"),
    ]}
    hint = {"name": "Hint", "components": [rect((0, 150), (1300, 130))] + text(
        "Drag a control to move it. Pinch it or pull its corner to resize it.",
        "Перетащите кнопку, чтобы передвинуть её. Сведите или разведите пальцы или потяните за угол, "
        "чтобы изменить размер.", 40)}
    panel = {"name": "Panel", "active": False,
             "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.78]},
                            {"type": "TouchLayoutHandle", "_part": "Backdrop"}],
             "children": [hint,
                          {"name": "Pinned", "components": [stretch()],
                           "children": [pinned(screen, n) for n in PINNED]},
                          toolbar,
                          {"name": "Controls", "components": [stretch()],
                           "children": [movable(screen, *m) for m in MOVABLE]}]}
    controller = {
        "type": "TouchLayoutEditorUIController",
        "_screen": E.rstrip("/"),
        "_openBtn": "Options/Panel/Window/Layout",
        "_resetBtn": E + "Toolbar/Reset",
        "_doneBtn": E + "Toolbar/Done",
        "_controls": [E + "Controls/" + m[0] for m in MOVABLE],
        "_hideWhileOpen": "Options/Panel",
        "_pinned": [E + "Pinned/" + n for n in PINNED] + [E + "Toolbar"],
        "_minSize": 120,
        "_maxSize": 480,
        "_buttonClick": CLICK,
    }
    c = {"type": "Canvas", "referenceResolution": canvas["referenceResolution"], "sortingOrder": 45}
    if "matchWidthOrHeight" in canvas:
        c["matchWidthOrHeight"] = canvas["matchWidthOrHeight"]
    return {"name": "LayoutEditor", "components": [c, controller], "children": [panel]}


def main():
    out = os.path.join(ROOT, "LayoutEditor.json")
    doc = json.dumps(editor(), indent=1, ensure_ascii=True) + "\n"
    if "--check" in sys.argv[1:]:
        with open(out, encoding="utf-8") as f:
            if f.read() != doc:
                raise SystemExit("LayoutEditor.json is out of date: run tools/make-layout-editor.py")
        return
    with open(out, "w", encoding="utf-8") as f:
        f.write(doc)


if __name__ == "__main__":
    main()
