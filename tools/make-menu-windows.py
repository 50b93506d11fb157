#!/usr/bin/env python3
"""Writes the main menu's windows as templates: the main screen, the chapter window, the privacy
notice, the rate-us window, the note on fear wards and the shop (content/templates/*.json). SC_MainMenu
places them and joins their references; it is edited by hand, not written here. Layout is in the
1920x1080 reference of the menu's canvases; texts come in English and Russian."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content")
BONE = '#d8cfc4'
DIM = '#6f6860'
TITLE = '#8a1010'

def rt(pos=(0, 0), size=(0, 0), amin=(0.5, 0.5), amax=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: r["pivot"] = list(pivot)
    return r

def full():
    return rt(amin=(0, 0), amax=(1, 1))

def text(name, en, ru, size, color=BONE, rect=None, bold=False, align=None):
    t = {"type": "Text", "text": en, "fontSize": size, "color": color, "raycastTarget": False}
    if bold: t["bold"] = True
    if align: t["alignment"] = align
    return {"name": name, "components": [rect or full(), t,
            {"type": "TextLocalizationUpdate", "_text": {"_textEn": en, "_textRu": ru}}]}

def label(en, ru, size=44, color=BONE, inset=(-40, -16), shift=(0, 0)):
    return text("Label", en, ru, size, color, rt(shift, inset, (0, 0), (1, 1)))

def button(name, pos, size, en, ru, sprite="sprites/ui/button_wide.png", fsize=44, amin=(0.5, 0.5),
           active=True, extra=(), color=None, lcolor=BONE, lshift=(0, 0), linset=(-40, -16), pivot=None):
    img = {"type": "Image", "sprite": sprite}
    if color: img["color"] = color
    o = {"name": name, "components": [rt(pos, size, amin, pivot=pivot), img, {"type": "Button"}] + list(extra),
         "children": [label(en, ru, fsize, lcolor, linset, lshift)]}
    if not active: o["active"] = False
    return o

def canvas(order):
    return {"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": order}

def shade(name, alpha, active=False, comps=(), children=()):
    o = {"name": name, "components": [full(), {"type": "Image", "color": [0, 0, 0, alpha]}] + list(comps),
         "children": list(children)}
    if not active: o["active"] = False
    return o

def window(size, children, pos=(0, 0)):
    return {"name": "Window", "components": [rt(pos, size), {"type": "Image", "sprite": "sprites/ui/window_panel.png"}],
            "children": children}

def backing(size, pos=(0, 0)):
    # An opaque plate under the worn, see-through panel, so a window stacked on another reads alone.
    return {"name": "Backing", "components": [rt(pos, (size[0] - 40, size[1] - 40)),
                                              {"type": "Image", "color": [0.03, 0.02, 0.02, 1], "raycastTarget": False}]}

def save(name, obj):
    with open(os.path.join(ROOT, 'templates', name + '.json'), 'w') as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write('\n')

# ---------------------------------------------------------------- main screen
M = "MainMenu/Screen/"
diff = {"Normal": ("NORMAL", "ОБЫЧНАЯ", -470), "Hard": ("HARD", "СЛОЖНАЯ", 0), "Insane": ("INSANE", "БЕЗУМИЕ", 470)}
screen_children = [
    button("Play", (0, 90), (640, 150), "PLAY", "ИГРАТЬ", fsize=64),
    button("Story", (-440, -110), (400, 110), "STORY", "ИСТОРИЯ"),
    button("Options", (0, -110), (400, 110), "OPTIONS", "НАСТРОЙКИ"),
    button("Shop", (440, -110), (400, 110), "SHOP", "МАГАЗИН"),
    button("Exit", (140, 110), (260, 90), "EXIT", "ВЫХОД", amin=(0, 0), fsize=36),
    text("DifficultyLabel", "DIFFICULTY", "СЛОЖНОСТЬ", 40, DIM, rt((0, -245), (900, 60))),
]
for q, (en, ru, x) in diff.items():
    # The label sits right of the padlock the locked look carries on its left end.
    screen_children.append(button(q, (x, -350), (440, 110), en, ru, linset=(-150, -16), lshift=(30, 0)))
screen_children += [
    {"name": "FearWard", "components": [rt((-130, -130), (170, 170), (1, 1)),
                                        {"type": "Image", "sprite": "sprites/ui/fear_ward.png"}, {"type": "Button"}],
     "children": [{"name": "Count", "components": [rt((0, -20), (160, 60), (0.5, 0), pivot=(0.5, 1)),
                                                   {"type": "Text", "text": "0", "fontSize": 44, "color": BONE,
                                                    "raycastTarget": False}, {"type": "TextValue"}]}]},
    button("Privacy", (40, 40), (560, 80), "Privacy policy", "Конфиденциальность", sprite="", fsize=32,
           amin=(0, 0), pivot=(0, 0), color=[0, 0, 0, 0], lcolor=DIM,
           extra=[{"type": "PolicyBtn"}]),
]
unlocked = {"_imageEn": "sprites/ui/button_wide.png", "_imageRu": "sprites/ui/button_wide.png"}
locked = {"_imageEn": "sprites/ui/button_locked.png", "_imageRu": "sprites/ui/button_locked.png"}
main_menu = {
    "name": "MainMenu",
    "components": [canvas(0)],
    "children": [
        {"name": "Background", "components": [full(), {"type": "Image", "sprite": "sprites/menu_background.png",
                                                       "raycastTarget": False}]},
        {"name": "Title", "components": [rt((0, -110), (1200, 220), (0.5, 1), pivot=(0.5, 1)),
                                         {"type": "Text", "text": "MAULGRIM", "fontSize": 150, "bold": True,
                                          "color": TITLE, "raycastTarget": False}]},
        {"name": "Screen", "components": [full(), {
            "type": "MainMenuUIController",
            "_startButton": M + "Play", "_optionsButton": M + "Options", "_storyButton": M + "Story",
            "_exitButton": M + "Exit", "_shopBtn": M + "Shop", "_fearWardButton": M + "FearWard",
            "_normalButton": M + "Normal", "_hardButton": M + "Hard", "_insaneButton": M + "Insane",
            "_normalImage": M + "Normal", "_hardImage": M + "Hard", "_insaneImage": M + "Insane",
            "_normalLocalizated": unlocked,
            "_hardLocalizatedLocked": locked, "_hardLocalizatedUnlocked": unlocked,
            "_insaneLocalizatedLocked": locked, "_insaneLocalizatedUnlocked": unlocked,
            "_selectedComplexityColor": [1.0, 0.38, 0.32, 1], "_unSelectedComplexityColor": [1, 1, 1, 1],
            "_buttonClick": "sounds/ui/button.ogg", "_menuMusic": "sounds/music/menu.ogg"}],
         "children": screen_children},
    ]}
save("MainMenu", main_menu)

# ---------------------------------------------------------------- chapter window
W = "ChapterSelect/Window/"
chapters = [("Continue", "Continue", "Продолжить", (0, 190), (700, 120)),
            ("One", "Chapter One", "Глава первая", (-610, 40), (580, 115)),
            ("Two", "Chapter Two", "Глава вторая", (0, 40), (580, 115)),
            ("Three", "Chapter Three", "Глава третья", (610, 40), (580, 115)),
            ("Fourth", "Chapter Four", "Глава четвёртая", (-610, -105), (580, 115)),
            ("Five", "Chapter Five", "Глава пятая", (0, -105), (580, 115))]

def chapter_button(key, en, ru, pos, size):
    path = W + "Chapters/" + key
    return {"name": key, "components": [rt(pos, size),
                                        {"type": "StateButton", "_activeBtn": path + "/Enabled",
                                         "_unactiveBtn": path + "/Disabled"},
                                        {"type": "RestartChapterBtn", "_chapter": key, "_btn": path}],
            "children": [
                button("Enabled", (0, 0), (0, 0), en, ru, amin=(0, 0), active=False),
                button("Disabled", (0, 0), (0, 0), en, ru, sprite="sprites/ui/button_locked.png",
                       amin=(0, 0), lcolor=DIM, linset=(-160, -16), lshift=(50, 0)),
            ]}

chapter_objs = [chapter_button(*c) for c in chapters]
for o in chapter_objs:
    for face in o["children"]:
        face["components"][0]["anchorMax"] = [1, 1]

Q = W + "Difficulty/"
def quality_button(q, en, ru, x):
    path = Q + q
    return {"name": q, "components": [rt((x, 0), (360, 96)),
                                      {"type": "StateButton", "_activeBtn": path + "/Chosen",
                                       "_unactiveBtn": path + "/Choose"},
                                      {"type": "QualityBtn", "_quality": q, "_stateButton": path}],
            "children": [
                {**button("Chosen", (0, 0), (0, 0), en, ru, amin=(0, 0), fsize=38, color=[1.0, 0.38, 0.32, 1]),
                 "active": False},
                button("Choose", (0, 0), (0, 0), en, ru, amin=(0, 0), fsize=38, lcolor="#a89c8e"),
            ]}
for_q = [quality_button(q, en, ru, x * 400 // 470) for q, (en, ru, x) in diff.items()]
for o in for_q:
    for face in o["children"]:
        face["components"][0]["anchorMax"] = [1, 1]

chapter_select = {
    "name": "ChapterSelect",
    "components": [canvas(20)],
    "children": [shade("Window", 0.97, comps=[{
        "type": "Progress", "_exitBtn": W + "Back", "_newGameBtn": W + "NewGame",
        "_chapterBtns": [W + "Chapters/" + c[0] for c in chapters],
        "_chapterOneBtn": W + "Chapters/One", "_ghostModeBtn": W + "Chapters/Ghost"}], children=[
        text("Title", "CHOOSE A CHAPTER", "ВЫБЕРИТЕ ГЛАВУ", 72, TITLE, rt((0, -50), (1400, 110), (0.5, 1), pivot=(0.5, 1)),
             bold=True),
        {"name": "Difficulty", "components": [rt((0, 320), (1300, 100)),
                                              {"type": "QualitySelector", "_btns": [Q + q for q in diff]}],
         "children": for_q},
        {"name": "Chapters", "components": [rt((0, -20), (1800, 600))],
         "children": chapter_objs + [button("Ghost", (610, -105), (580, 115), "Ghost mode", "Режим призрака",
                                            lcolor="#9fb4c8")]},
        button("Back", (60, 60), (440, 120), "Back", "Назад", amin=(0, 0), pivot=(0, 0)),
        button("NewGame", (-60, 60), (560, 120), "New game", "Новая игра", amin=(1, 0), pivot=(1, 0), fsize=48),
    ])]}
save("ChapterSelect", chapter_select)

# ---------------------------------------------------------------- privacy
P = "PrivacyPopup/Privacy/Panel/Window/"
privacy = {
    "name": "PrivacyPopup", "components": [canvas(50)],
    "children": [{"name": "Privacy", "components": [full(), {
        "type": "PrivatePolicyPopup", "_screen": "PrivacyPopup/Privacy/Panel", "gotIt": P + "Accept",
        "_closeBtn": P + "Close"}],
        "children": [shade("Panel", 0.85, children=[backing((1300, 760)), window((1300, 760), [
            text("Title", "PRIVACY", "КОНФИДЕНЦИАЛЬНОСТЬ", 64, TITLE, rt((0, 270), (1100, 100)), bold=True),
            text("Body",
                 "Maulgrim keeps your progress and settings on this device and sends anonymous play "
                 "statistics that help us make the game better. Please read the policy before you play.",
                 "Maulgrim хранит прогресс и настройки на этом устройстве и отправляет обезличенную "
                 "статистику игры, которая помогает нам делать её лучше. Прочитайте политику перед игрой.",
                 40, BONE, rt((0, 60), (1100, 300))),
            button("Policy", (-270, -240), (500, 120), "Read the policy", "Читать политику", fsize=38,
                   extra=[{"type": "UrlButton", "siteUrl": "https://maulgrim.games/privacy"}]),
            button("Accept", (270, -240), (500, 120), "Accept", "Принять", fsize=48),
            {"name": "Close", "components": [rt((-70, -70), (96, 96), (1, 1)),
                                             {"type": "Image", "sprite": "sprites/ui/close.png"}, {"type": "Button"}]},
        ])])]}]}
save("PrivacyPopup", privacy)

# ---------------------------------------------------------------- rate us
R = "RateUsPopup/RateUs/Panel/Window/"
rate = {
    "name": "RateUsPopup", "components": [canvas(44)],
    "children": [{"name": "RateUs", "components": [full(), {
        "type": "RateUsPopup", "_screen": "RateUsPopup/RateUs/Panel", "_rateBtn": R + "Rate",
        "_cancelBtn": R + "Cancel", "_andUrl": "https://maulgrim.games/store/android",
        "_iosUrl": "https://maulgrim.games/store/ios", "_showOnStart": True}],
        "children": [shade("Panel", 0.85, children=[backing((1200, 600)), window((1200, 600), [
            text("Title", "Did the house scare you?", "Дом вас напугал?", 60, TITLE, rt((0, 190), (1050, 100)),
                 bold=True),
            text("Body", "Tell others who walk in after you: rate Maulgrim.",
                 "Расскажите тем, кто войдёт следом: оцените Maulgrim.", 42, BONE, rt((0, 40), (1000, 160))),
            button("Cancel", (-250, -180), (440, 120), "Later", "Позже"),
            button("Rate", (250, -180), (440, 120), "Rate", "Оценить", fsize=48),
        ])])]}]}
save("RateUsPopup", rate)

# ---------------------------------------------------------------- first fear ward
F = "FearWardFirst/Note/Window/"
first = {
    "name": "FearWardFirst", "components": [canvas(45)],
    "children": [shade("Note", 0.85, comps=[{"type": "FearWardFirstPopup", "gotItBtn": F + "GotIt"}], children=[
        backing((1200, 640)), window((1200, 640), [
            {"name": "Icon", "components": [rt((0, 185), (170, 170)),
                                            {"type": "Image", "sprite": "sprites/ui/fear_ward.png",
                                             "raycastTarget": False}]},
            text("Title", "FEAR WARDS", "ОБЕРЕГИ", 56, TITLE, rt((0, 60), (1000, 80)), bold=True),
            text("Body", "A fear ward drives the Maulgrim back for a while. Tap it on the play screen when the "
                         "hunt comes close.",
                 "Оберег ненадолго отгоняет Маулгрима. Нажмите его на экране игры, когда охота подойдёт близко.",
                 38, BONE, rt((0, -60), (1000, 160))),
            button("GotIt", (0, -220), (440, 110), "Got it", "Понятно"),
        ])])]}
save("FearWardFirst", first)


# ---------------------------------------------------------------- shop
S = "Shop/Window/"
LOOKS = [("Main", "Maulgrim", "Маулгрим"), ("EvilClown", "Evil Clown", "Злой клоун"),
         ("JackOLantern", "Jack-o'-lantern", "Джек-фонарь"), ("PlagueDoctor", "Plague Doctor", "Чумной доктор"),
         ("EvilSanta", "Evil Santa", "Злой Санта"), ("Krampus", "Krampus", "Крампус"),
         ("Scrooge", "Scrooge", "Скрудж")]

def shop_item(i, key, en, ru):
    path = S + "Items/" + key
    # The pictures are rendered from the looks themselves by tools/make-shop-pictures.sh.
    return {"name": key, "components": [rt(((i - 3) * 262, -10), (250, 640)),
                                         {"type": "Image", "color": [0.09, 0.07, 0.065, 1]},
                                         {"type": "ShopItem", "_modelImg": path + "/Picture",
                                          "_selectBtn": path + "/Select", "_usedBtn": path + "/Used",
                                          "_info": {"_id": key, "_isAvailableToUse": False, "_isUse": False},
                                          "_defaultUsedItem": "Main"}],
            "children": [
                {"name": "Picture", "components": [rt((0, 95), (234, 312)),
                                                   {"type": "Image", "sprite": "sprites/shop/%s.png" % key,
                                                    "raycastTarget": False}]},
                text("Name", en, ru, 32, BONE, rt((0, -110), (246, 90))),
                button("Select", (0, -240), (230, 96), "Select", "Выбрать", fsize=36),
                button("Used", (0, -240), (230, 96), "In use", "Выбран", fsize=36, color=[1.0, 0.38, 0.32, 1],
                       active=False),
            ]}

shop = {
    "name": "Shop", "components": [canvas(30)],
    "children": [shade("Window", 0.97, comps=[{
        "type": "ShopMenuUIController", "_exitButton": S + "Back",
        "_items": [S + "Items/" + k for k, _, _ in LOOKS]}], children=[
        text("Title", "SHOP", "МАГАЗИН", 72, TITLE, rt((0, -50), (1400, 110), (0.5, 1), pivot=(0.5, 1)), bold=True),
        text("Hint", "Choose how the Maulgrim looks when it hunts you.",
             "Выберите облик, в котором Маулгрим выйдет на охоту.", 36, DIM,
             rt((0, -150), (1600, 60), (0.5, 1), pivot=(0.5, 1))),
        {"name": "Items", "components": [rt((0, -20), (1880, 660))],
         "children": [shop_item(i, *look) for i, look in enumerate(LOOKS)]},
        button("Back", (60, 60), (440, 120), "Back", "Назад", amin=(0, 0), pivot=(0, 0)),
    ])]}
save("Shop", shop)
