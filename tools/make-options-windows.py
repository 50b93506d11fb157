#!/usr/bin/env python3
"""Writes the settings window and the yes/no window as templates (content/templates/Options.json,
ExitPopup.json): one layout for the menu and the game scene. Layout is in the canvas's 1920 x 1080
reference units; at 1280 x 720 every size is two thirds, so text stays at 26 px or more and every
control is at least 56 px a side.

Usage: tools/make-options-windows.py [templates dir]
"""
import json
import os
import sys

BONE = [0.85, 0.8, 0.71, 1]
DIM = [0.62, 0.55, 0.46, 1]
CLICK = "sounds/ui/button.ogg"


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(en, ru, size, align="MiddleCenter", colour=BONE, bold=False):
    t = {"type": "Text", "text": "", "fontSize": size, "color": colour, "raycastTarget": False}
    if align != "MiddleCenter":
        t["alignment"] = align
    if bold:
        t["bold"] = True
    return [t, {"type": "TextLocalizationUpdate", "_text": {"_textEn": en, "_textRu": ru}}]


def label(name, pos, size, en, ru, font, align="MiddleLeft", bold=False):
    """A label: a faint plate (the image a language's own picture may replace) under its words."""
    return {"name": name, "components": [rect(pos, size), {"type": "Image", "color": [0, 0, 0, 0.0],
                                                           "raycastTarget": False}],
            "children": [{"name": "Text", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-24, 0]}]
                + text(en, ru, font, align, bold=bold)}]}


def button(name, pos, size, en, ru, font=44):
    return {"name": name, "components": [rect(pos, size), {"type": "Image", "sprite": "sprites/ui/button_wide.png"},
                                          {"type": "Button"}],
            "children": [{"name": "Label", "components": [stretch()] + text(en, ru, font)}]}


def toggle(name, pos, side=120):
    return {"name": name, "components": [rect(pos, (side, side)),
                                         {"type": "Image", "sprite": "sprites/ui/toggle_box.png"},
                                         {"type": "Toggle", "isOn": True}],
            "children": [{"name": "Check", "components": [
                stretch(), {"type": "Image", "sprite": "sprites/ui/toggle_check.png", "raycastTarget": False},
                {"type": "ToggleGraphic"}]}]}


def slider(name, pos, lo, hi, value, whole=False):
    s = {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value}
    if whole:
        s["wholeNumbers"] = True
    return {"name": name, "components": [rect(pos, (600, 72)),
                                         {"type": "Image", "sprite": "sprites/ui/slider_track.png"}, s],
            "children": [
                {"name": "Fill", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Image", "sprite": "sprites/ui/slider_fill.png", "raycastTarget": False},
                    {"type": "SliderFill"}]},
                {"name": "Knob", "components": [
                    rect((0, 0), (84, 84), (0, 0.5)),
                    {"type": "Image", "sprite": "sprites/ui/slider_knob.png", "raycastTarget": False},
                    {"type": "SliderHandle"}]}]}


def fixed_text(name, pos, size, words, font, align):
    return {"name": name, "components": [rect(pos, size), {"type": "Text", "text": words, "fontSize": font,
                                                           "color": DIM, "alignment": align,
                                                           "raycastTarget": False}]}


def options():
    root = "Options"
    win = root + "/Panel/Window/"
    left, right = -400, 380
    rows = [190, 20, -150]
    # The switches, top to bottom: a new one is a new line here. They share the column between
    # the title and the buttons, closer as there are more, never under 84 units a side.
    switch_rows = [
        ("Music", "Music", "Музыка"),
        ("Effects", "Sound effects", "Звуковые эффекты"),
        ("Vibrate", "Vibration", "Вибрация"),
        ("TouchWarnings", "Warnings by touch", "Тактильные сигналы"),
        ("DeathReason", "Why you died", "Причина смерти"),
        ("Captions", "Sound captions", "Субтитры звуков"),
    ]
    top, bottom = 276, -226
    step = min(118, (top - bottom) / max(1, len(switch_rows) - 1))
    box = max(84, min(120, int(step) - 8))
    switches = []
    for i, (name, en, ru) in enumerate(switch_rows):
        y = round(top - i * step)
        switches.append(label(name + "Label", (left - 50, y), (540, box), en, ru, 44))
        switches.append(toggle(name, (left + 290, y), box))
    window = {"name": "Window", "components": [rect((0, 0), (1560, 940)),
                                               {"type": "Image", "sprite": "sprites/ui/window_panel.png"}],
              "children": [
                  label("Title", (0, 380), (900, 100), "Options", "Настройки", 64, "MiddleCenter", bold=True),
                  # Opens the touch layout editor (its own template, LayoutEditor).
                  button("Layout", (575, 380), (330, 100), "Controls", "Управление", 38),
              ] + switches + [
                  label("BrightnessLabel", (right, rows[0] + 45), (600, 70), "Brightness", "Яркость", 42),
                  slider("Brightness", (right, rows[0] - 30), 0.5, 2.5, 1.5),
                  label("SensitivityLabel", (right, rows[1] + 45), (600, 70), "Sensitivity", "Чувствительность", 42),
                  slider("Sensitivity", (right, rows[1] - 30), 0, 1, 0.5),
                  label("LanguageLabel", (right, rows[2] + 45), (600, 70), "Language", "Язык", 42),
                  slider("Language", (right, rows[2] - 30), 0, 1, 0, whole=True),
                  fixed_text("English", (right - 150, rows[2] - 95), (300, 50), "English", 32, "MiddleLeft"),
                  fixed_text("Russian", (right + 150, rows[2] - 95), (300, 50), "Русский", 32, "MiddleRight"),
                  button("Back", (-290, -350), (480, 124), "Back", "Назад"),
                  button("MainMenu", (290, -350), (480, 124), "Main menu", "Главное меню"),
              ]}
    panel = {"name": "Panel", "active": False,
             "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.72]}, {"type": "Button"}],
             "children": [window]}
    controller = {
        "type": "OptionsUIController",
        "_screen": root + "/Panel",
        "_backBtn": win + "Back",
        "_backBtnFull": root + "/Panel",
        "_mainMenuBtn": win + "MainMenu",
        "_musicVolume": win + "Music",
        "_effectsVolume": win + "Effects",
        "_vibrateEnable": win + "Vibrate",
        "_deathReasonEnable": win + "DeathReason",
        "_captionsEnable": win + "Captions",
        "_touchWarningsEnable": win + "TouchWarnings",
        "_touchWarningsLabel": win + "TouchWarningsLabel",
        "_brightnnesVolume": win + "Brightness",
        "_sensitivityVolume": win + "Sensitivity",
        "_languageVolume": win + "Language",
        "_optionsImage": win + "Title",
        "_mainMenuImage": win + "MainMenu",
        "_vibrateImage": win + "VibrateLabel",
        "_musicImage": win + "MusicLabel",
        "_effectsImage": win + "EffectsLabel",
        "_brightnnesImage": win + "BrightnessLabel",
        "_sensitivityImage": win + "SensitivityLabel",
        "_languageImage": win + "LanguageLabel",
        "_buttonClick": CLICK,
    }
    return {"name": root, "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 40},
                                         controller], "children": [panel]}


def exit_popup():
    root = "ExitPopup"
    win = root + "/Panel/Window/"
    window = {"name": "Window", "components": [rect((0, 0), (1100, 560)),
                                               {"type": "Image", "sprite": "sprites/ui/window_panel.png"}],
              "children": [
                  {"name": "Question", "components": [rect((0, 90), (960, 200))]
                   + text("Are you sure?", "Вы уверены?", 56)},
                  button("Yes", (-230, -150), (400, 124), "Yes", "Да"),
                  button("No", (230, -150), (400, 124), "No", "Нет"),
              ]}
    panel = {"name": "Panel", "active": False,
             "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.6]}], "children": [window]}
    return {"name": root, "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 60},
        {"type": "ExitPopup", "_screen": root + "/Panel", "_yesBtn": win + "Yes", "_noBtn": win + "No",
         "_buttonClick": CLICK}], "children": [panel]}


# What the game scene asks with it: only the restart of the whole game goes through it there.
RESTART_QUESTION = {"template": "ExitPopup", "children": [{"name": "Panel", "children": [{"name": "Window", "children": [
    {"name": "Question", "components": [{"type": "Text", "fontSize": 46}, {"type": "TextLocalizationUpdate", "_text": {
        "_textEn": "Start over from the first chapter? The progress of this run will be lost.",
        "_textRu": "Начать заново с первой главы? Прогресс этой игры будет потерян."}}]}]}]}]}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "templates")
    for name, doc in (("Options", options()), ("ExitPopup", exit_popup())):
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1, ensure_ascii=True)
            f.write("\n")


if __name__ == "__main__":
    main()
