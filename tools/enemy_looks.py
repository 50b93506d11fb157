"""The Maulgrim's looks for the shop, on the one skeleton of make-enemy-clips.py.

A look changes the base body by bone: "materials" recolour the base parts (coat, mask, skin...),
"drop" takes named base parts off a bone ("*" takes all), "add" hangs new parts on it, and
"scale" stretches a bone (the clips key only turns, so a stretched bone keeps every clip). Legs
keep their length: the clips place the hips at one height. Each look must read at a glance in a
dark room, so every one has its own silhouette on the head and its own colour on the coat.
"""


def looks(part):
    P = part

    def fur(color, shine=0.05):
        return {"texture": "textures/fabric.png", "textureScale": [3, 3], "color": color, "specular": shine}

    def glow(color, emission, shine=0.4):
        return {"color": color, "emission": emission, "specular": shine}

    def flat(color, shine=0.2, **more):
        return dict({"color": color, "specular": shine}, **more)

    face_parts = ["Skull", "Mask", "Brow", "SocketL", "SocketR", "EyeL", "EyeR", "TearL", "TearR", "Mouth",
                  "Stitches"]

    # ------------------------------------------------------------------ the clown
    def clown_head():
        white = flat([0.92, 0.9, 0.88], 0.45, emission=[0.05, 0.05, 0.05])
        red = glow([0.75, 0.03, 0.03], [0.25, 0.0, 0.0], 0.6)
        hair = fur([0.85, 0.25, 0.02], 0.1)
        diamond = glow([0.05, 0.15, 0.6], [0.02, 0.06, 0.3])
        out = [
            P("Skull", "Capsule", white, (0, 0.17, -0.04), (-14, 0, 0), (0.95, 1, 1.05), radius=0.1, height=0.4),
            P("Mask", "Sphere", white, (0, 0.12, 0.05), None, (0.85, 1.3, 0.6), radius=0.11),
            P("Nose", "Sphere", red, (0, 0.125, 0.125), radius=0.03),
            # A grin painted ear to ear, its corners turned up.
            P("Grin", "Box", red, (0, 0.065, 0.11), (8, 0, 0), size=(0.12, 0.025, 0.02)),
            P("GrinL", "Box", red, (-0.065, 0.085, 0.1), (8, 0, -40), size=(0.04, 0.02, 0.02)),
            P("GrinR", "Box", red, (0.065, 0.085, 0.1), (8, 0, 40), size=(0.04, 0.02, 0.02)),
            P("Teeth", "Box", flat([0.8, 0.75, 0.5], 0.5), (0, 0.065, 0.118), (8, 0, 0), size=(0.09, 0.01, 0.01)),
        ]
        for s, n in ((-1, "L"), (1, "R")):
            out += [
                P("Diamond" + n, "Box", diamond, (s * 0.04, 0.165, 0.1), (0, 0, 45), size=(0.045, 0.045, 0.012)),
                P("Eye" + n, "Sphere", "eye", (s * 0.04, 0.165, 0.108), radius=0.01, segments=8),
                # Two wild orange tufts over the ears of a bald white pate.
                P("Tuft" + n, "Sphere", hair, (s * 0.12, 0.2, -0.06), None, (1.0, 0.8, 1.3), radius=0.075),
                P("Tuft2" + n, "Sphere", hair, (s * 0.1, 0.28, -0.1), None, (1.0, 0.8, 1.1), radius=0.06),
            ]
        return out

    def ruff():
        white = flat([0.9, 0.88, 0.85], 0.2)
        red = flat([0.7, 0.04, 0.04], 0.2)
        return [
            P("Ruff1", "Cylinder", red, (0, 0.33, -0.02), (18, 0, 0), radius=0.2, height=0.04),
            P("Ruff2", "Cylinder", white, (0, 0.36, -0.02), (18, 0, 0), radius=0.17, height=0.04),
            P("Ruff3", "Cylinder", red, (0, 0.39, -0.02), (18, 0, 0), radius=0.13, height=0.035),
        ] + [P("Pompom%d" % i, "Sphere", glow(c, [x * 0.3 for x in c]), (0, y, 0.15), radius=0.035)
             for i, (y, c) in enumerate(((0.2, [0.9, 0.1, 0.1]), (0.08, [0.95, 0.7, 0.05]), (-0.04, [0.1, 0.3, 0.9])))]

    clown = {
        "materials": {
            "coat": fur([0.32, 0.05, 0.38]),
            "coatPanel": dict(fur([0.05, 0.32, 0.08]), doubleSided=True),
            "trousers": fur([0.55, 0.45, 0.05]),
            "boot": flat([0.55, 0.02, 0.02], 0.6),
            "skin": flat([0.88, 0.86, 0.84], 0.3),
        },
        "drop": {"Head": ["*"]},
        "add": {"Head": clown_head, "Chest": ruff},
        # Big clown shoes.
        "scale": {"FootL": (1.25, 1, 1.4), "FootR": (1.25, 1, 1.4)},
    }

    # ------------------------------------------------------------------ the pumpkin head
    def pumpkin_head():
        orange = flat([0.85, 0.32, 0.02], 0.35, emission=[0.08, 0.025, 0.0])
        rib = flat([0.7, 0.24, 0.01], 0.3, emission=[0.06, 0.018, 0.0])
        light = glow([1.0, 0.75, 0.2], [1.0, 0.55, 0.05], 0.0)
        out = [P("Pumpkin", "Sphere", orange, (0, 0.15, 0.0), None, (1.25, 0.9, 1.1), radius=0.17)]
        for i, x in enumerate((-0.13, -0.06, 0.06, 0.13)):
            out.append(P("Rib%d" % i, "Sphere", rib, (x, 0.15, 0.0), None, (0.55, 0.92, 1.05), radius=0.16))
        out += [
            P("Stem", "Cylinder", flat([0.2, 0.25, 0.06], 0.1), (0.01, 0.31, -0.01), (-10, 0, 12), radius=0.022,
              height=0.09),
            # Carved triangles lit from inside by the candle.
            P("EyeL", "Box", light, (-0.065, 0.2, 0.18), (0, 0, 45), size=(0.055, 0.055, 0.02)),
            P("EyeR", "Box", light, (0.065, 0.2, 0.18), (0, 0, 45), size=(0.055, 0.055, 0.02)),
            P("Nose", "Box", light, (0, 0.15, 0.19), (0, 0, 45), size=(0.03, 0.03, 0.02)),
            P("Grin", "Box", light, (0, 0.09, 0.175), (8, 0, 0), size=(0.19, 0.04, 0.02)),
        ]
        for i, x in enumerate((-0.06, 0.0, 0.06)):
            out.append(P("Tooth%d" % i, "Box", orange, (x, 0.105, 0.185), (8, 0, 45), size=(0.025, 0.025, 0.02)))
        return out

    def straw(length=0.12):
        hay = flat([0.75, 0.6, 0.2], 0.1)
        return lambda: [P("Straw%d" % i, "Box", hay, (x, -0.46, z), (r, 0, r * 0.7), size=(0.012, length, 0.012))
                        for i, (x, z, r) in enumerate(((-0.03, 0.02, 14), (0.02, -0.02, -12), (0.0, 0.03, 5),
                                                       (0.035, 0.01, -20)))]

    jack = {
        "materials": {
            "coat": fur([0.22, 0.14, 0.07]),
            "coatPanel": dict(fur([0.18, 0.11, 0.05]), doubleSided=True),
            "trousers": fur([0.12, 0.12, 0.08]),
            "skin": flat([0.3, 0.22, 0.12], 0.1),
        },
        "drop": {"Head": ["*"], "Neck": ["*"]},
        "add": {"Head": pumpkin_head, "Neck": lambda: [
            P("Vine", "Capsule", flat([0.15, 0.22, 0.06], 0.1), (0, 0.07, 0), radius=0.035, height=0.2)],
            "ForearmL": straw(), "ForearmR": straw()},
    }

    # ------------------------------------------------------------------ the plague doctor
    def plague_head():
        leather = flat([0.12, 0.09, 0.07], 0.55)
        beak = flat([0.5, 0.42, 0.3], 0.45, emission=[0.03, 0.025, 0.02])
        glass = glow([0.1, 0.25, 0.15], [0.15, 0.45, 0.2], 0.9)
        brass = flat([0.55, 0.42, 0.15], 0.8)
        hat = flat([0.03, 0.03, 0.035], 0.3)
        out = [
            P("Hood", "Capsule", leather, (0, 0.15, -0.04), (-14, 0, 0), (1.05, 1, 1.1), radius=0.11, height=0.4),
            P("Mask", "Sphere", beak, (0, 0.13, 0.04), None, (0.85, 1.2, 0.7), radius=0.11),
            # The long bird beak, bent down at the tip.
            P("Beak", "Capsule", beak, (0, 0.08, 0.22), (100, 0, 0), (1, 0.8, 1), radius=0.05, height=0.34),
            P("BeakTip", "Capsule", beak, (0, 0.035, 0.38), (120, 0, 0), radius=0.024, height=0.12),
            P("Strap", "Box", leather, (0, 0.1, 0.1), (-10, 0, 0), size=(0.2, 0.02, 0.1)),
            # A black wide-brimmed hat.
            P("Brim", "Cylinder", hat, (0, 0.29, -0.03), (-6, 0, 0), radius=0.21, height=0.018),
            P("Crown", "Cylinder", hat, (0, 0.36, -0.03), (-6, 0, 0), radius=0.1, height=0.13),
        ]
        for s, n in ((-1, "L"), (1, "R")):
            out += [
                P("Rim" + n, "Cylinder", brass, (s * 0.045, 0.165, 0.1), (80, 0, 0), radius=0.034, height=0.02),
                P("Lens" + n, "Cylinder", glass, (s * 0.045, 0.165, 0.108), (80, 0, 0), radius=0.027, height=0.02),
            ]
        return out

    plague = {
        "materials": {
            "coat": flat([0.05, 0.045, 0.045], 0.5),
            "coatPanel": flat([0.045, 0.04, 0.04], 0.45, doubleSided=True),
            "trousers": flat([0.04, 0.04, 0.04], 0.3),
            "skin": flat([0.06, 0.05, 0.045], 0.55),  # leather gloves
            "claw": flat([0.06, 0.05, 0.045], 0.55),
        },
        "drop": {"Head": ["*"]},
        "add": {"Head": plague_head},
    }

    # ------------------------------------------------------------------ the evil Santa
    fur_white = flat([0.92, 0.9, 0.86], 0.1, emission=[0.04, 0.04, 0.04])

    def santa_head():
        red = fur([0.65, 0.04, 0.03], 0.1)
        out = [
            P("Skull", "Capsule", "hair", (0, 0.17, -0.04), (-14, 0, 0), (0.95, 1, 1.05), radius=0.1, height=0.4),
            P("Mask", "Sphere", flat([0.7, 0.45, 0.38], 0.3), (0, 0.13, 0.05), None, (0.82, 1.2, 0.56), radius=0.11),
            # A full white beard and moustache under two ember eyes.
            P("Beard", "Sphere", fur_white, (0, 0.03, 0.07), None, (1.05, 1.4, 0.65), radius=0.1),
            P("Moustache", "Capsule", fur_white, (0, 0.095, 0.115), (0, 0, 90), (1, 1, 0.6), radius=0.025,
              height=0.13),
            P("BrowL", "Box", fur_white, (-0.04, 0.19, 0.1), (-20, 0, 10), size=(0.05, 0.015, 0.03)),
            P("BrowR", "Box", fur_white, (0.04, 0.19, 0.1), (-20, 0, -10), size=(0.05, 0.015, 0.03)),
            P("EyeL", "Sphere", "eye", (-0.038, 0.162, 0.105), radius=0.011, segments=8),
            P("EyeR", "Sphere", "eye", (0.038, 0.162, 0.105), radius=0.011, segments=8),
            # The red cap, flopping back, with its fur band and pompom.
            P("Band", "Cylinder", fur_white, (0, 0.26, -0.03), (-14, 0, 0), radius=0.115, height=0.05),
            P("Cap", "Capsule", red, (0, 0.34, -0.08), (-40, 0, 0), (1, 1, 1), radius=0.08, height=0.26),
            P("CapTip", "Capsule", red, (0, 0.4, -0.2), (-80, 0, 0), radius=0.045, height=0.18),
            P("Pompom", "Sphere", fur_white, (0, 0.4, -0.3), radius=0.045),
        ]
        return out

    def cuff():
        return [P("Fur", "Cylinder", fur_white, (0, -0.41, 0), radius=0.07, height=0.08)]

    santa = {
        "materials": {
            "coat": fur([0.55, 0.03, 0.03]),
            "coatPanel": dict(fur([0.48, 0.025, 0.025]), doubleSided=True),
            "trousers": fur([0.45, 0.03, 0.03]),
            "boot": flat([0.02, 0.02, 0.02], 0.7),
        },
        "drop": {"Head": ["*"], "ForearmL": ["Cuff"], "ForearmR": ["Cuff"]},
        "add": {
            "Head": santa_head, "ForearmL": cuff, "ForearmR": cuff,
            "Spine": lambda: [
                P("Belt", "Cylinder", flat([0.02, 0.02, 0.02], 0.6), (0, 0.1, 0), None, (1, 1, 0.75), radius=0.13,
                  height=0.07),
                P("Buckle", "Box", glow([0.8, 0.6, 0.1], [0.2, 0.14, 0.0], 0.9), (0, 0.1, 0.1),
                  size=(0.08, 0.06, 0.02)),
                # Well fed.
                P("Belly", "Sphere", fur([0.55, 0.03, 0.03]), (0, 0.22, 0.05), None, (1.05, 1.1, 0.95), radius=0.16),
            ],
            "Chest": lambda: [P("Collar", "Cylinder", fur_white, (0, 0.33, -0.03), (18, 0, 0), radius=0.16,
                                height=0.06)],
            "Hips": lambda: [P("Hem", "Cylinder", fur_white, (0, -0.45, -0.04), None, (1, 1, 0.8), radius=0.19,
                               height=0.07)],
        },
    }

    # ------------------------------------------------------------------ Krampus
    def krampus_head():
        hide = fur([0.1, 0.06, 0.04], 0.1)
        horn = flat([0.22, 0.18, 0.13], 0.6)
        out = [
            P("Skull", "Capsule", hide, (0, 0.17, -0.04), (-14, 0, 0), (1.05, 1, 1.1), radius=0.11, height=0.4),
            # A goat's long face and snout.
            P("Face", "Sphere", flat([0.16, 0.1, 0.08], 0.3), (0, 0.11, 0.06), None, (0.75, 1.4, 0.7), radius=0.11),
            P("Snout", "Sphere", flat([0.12, 0.07, 0.06], 0.4), (0, 0.06, 0.12), None, (0.7, 0.6, 0.9), radius=0.07),
            P("EyeL", "Sphere", glow([0.9, 0.7, 0.05], [1.0, 0.7, 0.0]), (-0.042, 0.165, 0.11), radius=0.013),
            P("EyeR", "Sphere", glow([0.9, 0.7, 0.05], [1.0, 0.7, 0.0]), (0.042, 0.165, 0.11), radius=0.013),
            # The long red tongue hanging out.
            P("Tongue", "Box", glow([0.7, 0.05, 0.08], [0.25, 0.0, 0.02], 0.7), (0, -0.04, 0.17), (-15, 0, 4),
              size=(0.035, 0.18, 0.012)),
            P("Beard", "Box", hide, (0, -0.04, 0.06), (10, 0, 0), size=(0.06, 0.14, 0.05)),
        ]
        # Two ram horns curling up, back and out, in segments.
        for s, n in ((-1, "L"), (1, "R")):
            x, y, z = s * 0.07, 0.27, -0.02
            for i, (dx, dy, dz, rx, rz, r) in enumerate(((0.05, 0.07, -0.03, -20, -25, 0.032),
                                                         (0.07, 0.07, -0.07, -60, -50, 0.027),
                                                         (0.06, 0.0, -0.09, -110, -70, 0.022),
                                                         (0.03, -0.06, -0.04, -160, -80, 0.016))):
                x, y, z = x + s * dx, y + dy, z + dz
                out.append(P("Horn%s%d" % (n, i), "Capsule", horn, (x, y, z), (rx, 0, s * rz), radius=r,
                             height=0.13))
        return out

    def chain():
        iron = flat([0.35, 0.35, 0.36], 0.9)
        return [P("Link%d" % i, "Cylinder", iron, (-0.14 + i * 0.045, 0.3 - i * 0.05, 0.14), (90, 0, 45 * (i % 2)),
                  radius=0.022, height=0.01) for i in range(7)]

    def tufts(y):
        hide = fur([0.08, 0.05, 0.035], 0.05)
        return lambda: [P("Shag%d" % i, "Sphere", hide, (x, y, z), None, (1, 1.6, 1), radius=0.06)
                        for i, (x, z) in enumerate(((-0.05, 0.04), (0.05, -0.03), (0.0, 0.06)))]

    krampus = {
        "materials": {
            "coat": fur([0.09, 0.055, 0.035]),
            "coatPanel": dict(fur([0.08, 0.05, 0.03]), doubleSided=True),
            "trousers": fur([0.08, 0.05, 0.03]),
            "skin": flat([0.14, 0.09, 0.07], 0.25),
            "claw": flat([0.05, 0.04, 0.03], 0.7),
            "boot": flat([0.02, 0.015, 0.01], 0.7),  # hooves
        },
        "drop": {"Head": ["*"]},
        "add": {"Head": krampus_head, "Chest": chain, "ShinL": tufts(-0.2), "ShinR": tufts(-0.2),
                "ShoulderL": tufts(0.08), "ShoulderR": tufts(0.08)},
        # Bigger through the body and the arms than the others.
        "scale": {"Spine": (1.18, 1.1, 1.15), "ArmL": (1.15, 1.08, 1.15), "ArmR": (1.15, 1.08, 1.15)},
    }

    # ------------------------------------------------------------------ Scrooge
    def scrooge_head():
        hat = flat([0.02, 0.02, 0.025], 0.35)
        gold = flat([0.8, 0.62, 0.18], 0.9, emission=[0.1, 0.07, 0.0])
        grey = fur([0.62, 0.6, 0.58], 0.1)
        out = [
            P("Skull", "Capsule", flat([0.62, 0.58, 0.48], 0.3), (0, 0.17, -0.04), (-14, 0, 0), (0.9, 1, 1.0),
              radius=0.095, height=0.38),
            P("Mask", "Sphere", flat([0.66, 0.6, 0.48], 0.3), (0, 0.12, 0.05), None, (0.72, 1.35, 0.56), radius=0.11),
            # A long hooked nose and a sour thin mouth.
            P("Nose", "Capsule", flat([0.7, 0.55, 0.45], 0.3), (0, 0.12, 0.11), (60, 0, 0), radius=0.017,
              height=0.08),
            P("Mouth", "Box", "mouth", (0, 0.055, 0.1), (8, 0, 0), size=(0.05, 0.006, 0.02)),
            P("EyeL", "Sphere", "eye", (-0.034, 0.162, 0.1), radius=0.008, segments=8),
            P("EyeR", "Sphere", "eye", (0.034, 0.162, 0.1), radius=0.008, segments=8),
            P("Bridge", "Box", gold, (0, 0.165, 0.112), size=(0.02, 0.004, 0.004)),
            # A tall black top hat.
            P("Brim", "Cylinder", hat, (0, 0.3, -0.03), (-8, 0, 0), radius=0.13, height=0.014),
            P("Crown", "Cylinder", hat, (0, 0.42, -0.045), (-8, 0, 0), radius=0.085, height=0.24),
            P("Band", "Cylinder", flat([0.25, 0.05, 0.05], 0.3), (0, 0.33, -0.035), (-8, 0, 0), radius=0.087,
              height=0.03),
        ]
        for s, n in ((-1, "L"), (1, "R")):
            out += [
                # Round gold spectacles and grey mutton-chop whiskers.
                P("Spectacle" + n, "Cylinder", gold, (s * 0.034, 0.163, 0.106), (80, 0, 0), radius=0.022,
                  height=0.005),
                P("Lens" + n, "Cylinder", glow([0.3, 0.3, 0.28], [0.05, 0.05, 0.04], 0.95), (s * 0.034, 0.163, 0.104),
                  (80, 0, 0), radius=0.019, height=0.004),
                P("Whisker" + n, "Sphere", grey, (s * 0.07, 0.09, 0.05), None, (0.5, 1.3, 0.8), radius=0.05),
                P("Hair" + n, "Sphere", grey, (s * 0.09, 0.2, -0.06), None, (0.6, 0.7, 1.2), radius=0.05),
            ]
        return out

    scrooge = {
        "materials": {
            "coat": fur([0.04, 0.08, 0.06]),
            "coatPanel": dict(fur([0.035, 0.07, 0.05]), doubleSided=True),
            "trousers": fur([0.12, 0.11, 0.1]),
            "skin": flat([0.6, 0.55, 0.45], 0.25),
        },
        "drop": {"Head": ["*"]},
        "add": {
            "Head": scrooge_head,
            # A gold watch chain across the waistcoat.
            "Spine": lambda: [P("WatchChain", "Box", flat([0.8, 0.62, 0.18], 0.9, emission=[0.15, 0.1, 0.0]),
                                (0, 0.3, 0.09), (0, 0, 14), size=(0.14, 0.01, 0.01))],
        },
        # Thin and shrunken.
        "scale": {"Spine": (0.82, 0.96, 0.85), "ArmL": (0.8, 1, 0.8), "ArmR": (0.8, 1, 0.8),
                  "LegL": (0.85, 1, 0.85), "LegR": (0.85, 1, 0.85)},
    }

    return {"Main": {}, "EvilClown": clown, "JackOLantern": jack, "PlagueDoctor": plague, "EvilSanta": santa,
            "Krampus": krampus, "Scrooge": scrooge}
