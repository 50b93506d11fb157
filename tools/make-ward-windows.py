#!/usr/bin/env python3
"""Writes the two fear-ward windows as templates (content/templates/*.json): the menu's reward
window, four rewards behind their countdowns, and the Hope window that the play screen opens
when the purse is empty. Scenes place them; layout is in the 1920x1080 reference of the other
windows' canvases; texts come in English and Russian."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content")
BONE = '#d8cfc4'
DIM = '#8f877d'
TITLE = '#8a1010'
GOLD = '#e0b050'
CLICK = "sounds/ui/button.ogg"

def rt(pos=(0, 0), size=(0, 0), amin=(0.5, 0.5), amax=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: r["pivot"] = list(pivot)
    return r

def full():
    return rt(amin=(0, 0), amax=(1, 1))

def text(name, en, ru, size, color=BONE, rect=None, bold=False, active=True):
    t = {"type": "Text", "text": en, "fontSize": size, "color": color, "raycastTarget": False}
    if bold: t["bold"] = True
    o = {"name": name, "components": [rect or full(), t,
         {"type": "TextLocalizationUpdate", "_text": {"_textEn": en, "_textRu": ru}}]}
    if not active: o["active"] = False
    return o

def plain(name, value, size, color=BONE, rect=None, bold=False, active=True):
    # Written by code (counts, countdowns): no localisation to overwrite it.
    t = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    if bold: t["bold"] = True
    o = {"name": name, "components": [rect or full(), t]}
    if not active: o["active"] = False
    return o

def icon(name, pos, size, sprite="sprites/ui/fear_ward.png"):
    return {"name": name, "components": [rt(pos, size), {"type": "Image", "sprite": sprite, "raycastTarget": False}]}

def button(name, pos, size, children, color=None, active=True):
    img = {"type": "Image", "sprite": "sprites/ui/button_wide.png"}
    if color: img["color"] = color
    o = {"name": name, "components": [rt(pos, size), img, {"type": "Button"}], "children": children}
    if not active: o["active"] = False
    return o

def label(en, ru, size=44, color=BONE):
    return text("Label", en, ru, size, color, rt((0, 0), (-40, -16), (0, 0), (1, 1)))

def backing(size):
    # The worn panel is see-through: an opaque plate keeps the window readable over the game.
    return {"name": "Backing", "components": [rt((0, 0), (size[0] - 40, size[1] - 40)),
                                              {"type": "Image", "color": [0.03, 0.02, 0.02, 1], "raycastTarget": False}]}

def window(size, children):
    return {"name": "Window", "components": [rt((0, 0), size), {"type": "Image", "sprite": "sprites/ui/window_panel.png"}],
            "children": children}

def close(pos):
    return {"name": "Close", "components": [rt(pos, (96, 96), (1, 1)), {"type": "Image", "sprite": "sprites/ui/close.png"},
                                            {"type": "Button"}]}

def save(name, obj):
    with open(os.path.join(ROOT, 'templates', name + '.json'), 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write('\n')

# ---------------------------------------------------------------- reward window (menu)
R = "RewardWindow/Rewards/"
W = R + "Window/"
rewards = [("Hope", "HOPE", "НАДЕЖДА", "every 15 minutes", "каждые 15 минут"),
           ("Aegis", "AEGIS", "ЭГИДА", "every hour", "каждый час"),
           ("DieHard", "DIE HARD", "НЕСГИБАЕМЫЙ", "every 3 hours", "каждые 3 часа"),
           ("Immortal", "IMMORTAL", "БЕССМЕРТНЫЙ", "every 24 hours", "каждые 24 часа")]

def item(i, key, en, ru, every_en, every_ru):
    path = W + "Items/" + key
    x = (i - 1.5) * 400
    return {"name": key, "components": [rt((x, -10), (370, 500)), {
        "type": "FearWardItemView", "_rewardButton": path + "/Take", "_timerButton": path + "/Timer",
        "_timerButtonText": path + "/Timer/Time", "_rewardQuantityText": path + "/Count",
        "_fearWardRewardType": key, "_fearWardPopupModel": "RewardWindow/Rewards"}],
        "children": [
            {"name": "Card", "components": [full(), {"type": "Image", "color": [0.12, 0.08, 0.07, 0.9],
                                                     "raycastTarget": False}]},
            text("Name", en, ru, 40, GOLD, rt((0, 200), (350, 60)), bold=True),
            text("Every", every_en, every_ru, 30, DIM, rt((0, 150), (350, 44))),
            icon("Icon", (-40, 40), (150, 150)),
            plain("Count", "1", 64, BONE, rt((80, 40), (110, 90)), bold=True),
            button("Take", (0, -165), (320, 110), [label("TAKE", "ВЗЯТЬ", 44)]),
            button("Timer", (0, -165), (320, 110), [plain("Time", "00:00:00", 44, DIM,
                                                          rt((0, 0), (-40, -16), (0, 0), (1, 1)))],
                   color=[0.45, 0.42, 0.4, 1], active=False),
        ]}

reward_window = {
    "name": "RewardWindow", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 42}],
    "children": [{"name": "Rewards", "components": [
        full(), {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
        {"type": "Image", "color": [0, 0, 0, 0.85]},
        {"type": "FearWardPopupModel", "ButtonClick": CLICK},
        {"type": "FearWardPopupController", "_closeButton": W + "Close",
         "_fearWardHope": W + "Items/Hope", "_fearWardAegis": W + "Items/Aegis",
         "_fearWardDieHard": W + "Items/DieHard", "_fearWardImmortal": W + "Items/Immortal"}],
        "children": [backing((1720, 800)), window((1720, 800), [
            text("Title", "FEAR WARDS", "ОБЕРЕГИ", 64, TITLE, rt((0, 320), (1400, 90)), bold=True),
            text("Body", "Each reward comes back when its time runs out.",
                 "Каждая награда возвращается, когда истечёт её время.", 36, BONE, rt((0, 250), (1500, 56))),
            {"name": "Items", "components": [rt((0, -40), (1640, 540))],
             "children": [item(i, *r) for i, r in enumerate(rewards)]},
            close((-70, -70)),
        ])]}]}
save("RewardWindow", reward_window)

# ---------------------------------------------------------------- Hope window (play screen)
F = "FearWardWindow/FearWard/"
P = F + "Panel/Window/"
hope = P + "Hope/"
fear_window = {
    "name": "FearWardWindow", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 46}],
    "children": [{"name": "FearWard", "components": [full(), {
        "type": "FearWardPopup", "_screen": F + "Panel", "_cancelBtn": P + "Cancel", "hopeBtn": P + "Hope",
        "popupCloseBtn": F + "Panel/Popup/Window/Ok", "Popup": F + "Panel/Popup", "timerText": P + "Timer",
        "hopeTextFree": hope + "Max", "hopeImgAds": hope + "Advert", "loadingAdCircle": P + "Loading",
        "hopeCountText": hope + "Count"}],
        "children": [{"name": "Panel", "active": False, "components": [full(), {"type": "Image", "color": [0, 0, 0, 0.85]}],
                      "children": [backing((1200, 720)), window((1200, 720), [
            text("Title", "NO FEAR WARDS LEFT", "ОБЕРЕГОВ НЕ ОСТАЛОСЬ", 60, TITLE, rt((0, 270), (1100, 90)), bold=True),
            text("Body", "Watch a short advert and take two fear wards. Once every 15 minutes.",
                 "Посмотрите короткую рекламу и получите два оберега. Раз в 15 минут.",
                 38, BONE, rt((0, 150), (1000, 120))),
            {"name": "Hope", "components": [rt((0, -30), (560, 170)), {"type": "Image", "sprite": "sprites/ui/button_wide.png"},
                                            {"type": "Button"}],
             "children": [
                 icon("Icon", (-170, 0), (120, 120)),
                 plain("Count", "2", 64, BONE, rt((-70, 0), (90, 90)), bold=True),
                 {"name": "Advert", "components": [rt((110, 0), (230, 90)),
                                                   {"type": "Image", "color": [0.55, 0.1, 0.08, 1], "raycastTarget": False}],
                  "children": [text("Label", "ADVERT", "РЕКЛАМА", 34, BONE)]},
                 plain("Max", "MAX", 56, GOLD, rt((110, 0), (230, 90)), bold=True, active=False),
             ]},
            plain("Timer", "15:00", 52, GOLD, rt((0, -160), (400, 70)), bold=True, active=False),
            # Where the countdown was: the reward is ready and the advert is on its way.
            text("Loading", "loading the advert…", "загрузка рекламы…", 34, DIM, rt((0, -160), (600, 60)), active=False),
            button("Cancel", (0, -265), (400, 100), [label("LATER", "ПОЗЖЕ", 42)]),
        ]), {"name": "Popup", "active": False, "components": [full(), {"type": "Image", "color": [0, 0, 0, 0.6]}],
             "children": [backing((1000, 460)), window((1000, 460), [
                 text("Body", "Your purse is full: three fear wards or more. Spend one before you take more.",
                      "Кошель полон: три оберега или больше. Потратьте один, прежде чем брать ещё.",
                      40, BONE, rt((0, 60), (860, 180))),
                 button("Ok", (0, -140), (360, 100), [label("OK", "ХОРОШО", 44)]),
             ])]}]}]}]}
save("FearWardWindow", fear_window)
