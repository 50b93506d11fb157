#!/usr/bin/env python3
"""The intro story, one clip per language: four dark pictures with their line written on them and
read out by a narrator (espeak-ng, lowered and given a room with sox), over a low drone, muxed with
ffmpeg. The pictures are drawn here in pure Python; the captions are set by ffmpeg's drawtext in
DejaVu, which has the Cyrillic letters.

Output is committed under content/videos/ (story_en.mp4, story_ru.mp4); the build never runs this.
Needs python3, espeak-ng, sox and ffmpeg (all in tools/install-deps.sh). Same machine, same bytes:
the grain has fixed seeds, sox runs with -R and the encoder on one thread.
Usage: tools/make-story-video.py [content-dir]
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 480, 270
FPS = 15
RATE = 22050
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
# The shortest a picture stays up, and the quiet after its line before the next one fades in.
MIN_SLIDE = 5.0
AFTER_LINE = 1.2
VOICE_AT = 0.6

# One entry a picture: the line in English and in Russian.
LINES = [
    ("Thirty years ago, a family vanished from the house on Raven Hill.",
     "Тридцать лет назад из дома на Вороньем холме исчезла семья."),
    ("Since then, no one who went inside has ever come back out.",
     "С тех пор никто из вошедших туда не вернулся."),
    ("Tonight you wake up inside. Every door is locked.",
     "Этой ночью ты просыпаешься внутри. Все двери заперты."),
    ("Find the symbols. Open the main door. And never let the Maulgrim hear you.",
     "Найди символы. Открой главную дверь. И не дай Маулгриму услышать тебя."),
]
# espeak-ng voice, speed (words a minute) and pitch (0..99) of each narrator.
VOICES = {"en": ("en-gb+m3", 128, 28), "ru": ("ru+m3", 122, 26)}


def write_png(path, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(x):
    return max(0, min(255, int(round(x))))


def finish(field, seed):
    """Grain and a vignette over a picture given as a function (x, y) -> (r, g, b) in 0..1."""
    rng = random.Random(seed)
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            r, g, b = field(x, y)
            dx, dy = (x - W / 2) / (W / 2), (y - H / 2) / (H / 2)
            k = max(0.0, 1.0 - 0.55 * (dx * dx + dy * dy))
            n = (rng.random() - 0.5) * 0.035
            row.append((clamp((r * k + n) * 255), clamp((g * k + n) * 255), clamp((b * k + n) * 255)))
        rows.append(row)
    return rows


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def house(x, y):
    """The house on its hill under the moon, one window still lit."""
    sky = mix((0.012, 0.012, 0.02), (0.09, 0.09, 0.12), min(1.0, y / 200))
    d = math.hypot(x - 372, y - 58)
    if d < 20:
        sky = mix((0.75, 0.72, 0.62), (0.5, 0.48, 0.42), d / 20)
    elif d < 60:
        sky = mix(sky, (0.16, 0.15, 0.16), (1 - (d - 20) / 40) ** 2 * 0.6)
    hill = 200 + 14 * math.sin(x / 70.0) + 0.0006 * (x - 240) ** 2
    if y > hill:
        return (0.012, 0.01, 0.012)
    # The house: walls, a pitched roof and a tower at its left.
    if 176 <= x <= 300 and 128 <= y:
        if 226 <= x <= 238 and 148 <= y <= 164:
            return (0.55, 0.33, 0.12)
        return (0.02, 0.016, 0.018)
    if 168 <= x <= 308 and y >= 128 - (70 - abs(x - 238)) * 0.6 and y < 128:
        return (0.02, 0.016, 0.018)
    if 160 <= x <= 184 and y >= 92 - (12 - abs(x - 172)) * 1.8:
        return (0.02, 0.016, 0.018)
    return sky


def corridor(x, y):
    """A corridor that ends at a door left ajar; light bleeds along the floor."""
    cx, cy, hw, hh = 240, 130, 46, 62
    u, v = (x - cx) / (W / 2), (y - cy) / (H / 2)
    base = (0.04, 0.028, 0.03)
    if abs(x - cx) <= hw and abs(y - cy) <= hh:
        if 258 <= x <= 262 and 72 <= y <= 190:
            return (0.9, 0.7, 0.42)
        return (0.015, 0.01, 0.011) if x < 258 else (0.06, 0.04, 0.035)
    depth = max(abs(u) * (W / 2) / hw, abs(v) * (H / 2) / hh)
    k = 1.0 / max(depth, 1.0) ** 0.6
    col = tuple(c * (0.6 + 0.8 * k) for c in base)
    if y > cy + hh:  # floor: planks and the glow of the gap
        plank = 0.8 + 0.2 * math.sin((x - cx) / max(1.0, y - cy) * 28)
        col = tuple(c * plank for c in col)
        glow = math.exp(-((x - 262 - (y - 192) * 0.5) / 18) ** 2) * max(0.0, 1 - (y - 192) / 80)
        col = mix(col, (0.45, 0.28, 0.12), glow * 0.7)
    return col


def bedroom(x, y):
    """A barred window over an iron bed; moonlight falls across the blanket."""
    col = mix((0.035, 0.03, 0.04), (0.015, 0.012, 0.014), y / H)
    if 300 <= x <= 390 and 40 <= y <= 140:
        if abs(x - 345) <= 2 or abs(y - 90) <= 2 or abs(x - 322) <= 1 or abs(x - 368) <= 1:
            return (0.01, 0.01, 0.012)
        return mix((0.22, 0.25, 0.32), (0.1, 0.11, 0.16), (y - 40) / 100)
    # The moonlight's patch on the wall and bed, a skewed copy of the window.
    sx = x - (y - 140) * 0.7
    if 290 <= sx <= 380 and 150 <= y <= 250:
        col = mix(col, (0.12, 0.13, 0.17), 0.5)
    if 60 <= x <= 330 and 190 <= y <= 230:
        col = mix(col, (0.16, 0.12, 0.11), 0.8) if y > 196 else (0.09, 0.075, 0.07)
    if (58 <= x <= 64 or 326 <= x <= 332) and 160 <= y <= 240:
        return (0.06, 0.055, 0.06)
    return col


def eyes(x, y):
    """Nothing but the dark, and two eyes in it."""
    col = (0.008, 0.006, 0.007)
    for ex in (214, 266):
        d = math.hypot((x - ex) / 1.6, y - 118)
        if d < 5:
            return (0.95, 0.25, 0.12)
        col = mix(col, (0.4, 0.03, 0.02), math.exp(-(d / 14) ** 2) * 0.7)
    return col


PICTURES = [house, corridor, bedroom, eyes]


def run(*args, **kw):
    subprocess.run(args, check=True, **kw)


def seconds(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout
    return float(out.strip())


def wrap(text, width):
    words, lines, line = text.split(), [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = (line + " " + w).strip()
    lines.append(line)
    return "\n".join(lines)


def make(lang, index, out, tmp, backgrounds):
    voice, speed, pitch = VOICES[lang]
    parts, pictures, durations = [], [], []
    for i, pair in enumerate(LINES):
        text = pair[index]
        raw = os.path.join(tmp, f"{lang}{i}-raw.wav")
        run("espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", raw, text)
        line = os.path.join(tmp, f"{lang}{i}-line.wav")
        # Deeper and slower, in a stone room; trimmed so the silence is ours to place.
        run("sox", "-R", "-V1", raw, "-r", str(RATE), "-c", "1", line, "pitch", "-250", "tempo", "0.95",
            "lowpass", "4200", "reverb", "35", "50", "60", "silence", "1", "0.02", "0.5%", "reverse",
            "silence", "1", "0.02", "0.5%", "reverse", "norm", "-3")
        length = max(MIN_SLIDE, VOICE_AT + seconds(line) + AFTER_LINE)
        durations.append(length)
        part = os.path.join(tmp, f"{lang}{i}-part.wav")
        run("sox", "-R", "-V1", line, part, "pad", str(VOICE_AT), "trim", "0", f"{length:.3f}")
        parts.append(part)
        textfile = os.path.join(tmp, f"{lang}{i}.txt")
        with open(textfile, "w", encoding="utf-8") as f:
            f.write(wrap(text, 40))
        picture = os.path.join(tmp, f"{lang}{i}.png")
        run("ffmpeg", "-y", "-loglevel", "error", "-i", backgrounds[i], "-vf",
            f"drawtext=fontfile={FONT}:textfile={textfile}:fontsize=17:line_spacing=5:"
            "fontcolor=0xc8bca8:shadowcolor=0x000000:shadowx=1:shadowy=1:"
            "x=(w-text_w)/2:y=h-text_h-18", "-frames:v", "1", picture)
        pictures.append(picture)
    total = sum(durations)

    voices = os.path.join(tmp, f"{lang}-voices.wav")
    run("sox", "-R", "-V1", *parts, voices)
    drone = os.path.join(tmp, f"{lang}-drone.wav")
    run("sox", "-R", "-V1", "-n", "-r", str(RATE), "-c", "1", drone, "synth", f"{total:.3f}",
        "brownnoise", "synth", "sine", "amod", "0.08", "70", "lowpass", "220", "vol", "0.12")
    sound = os.path.join(tmp, f"{lang}-sound.wav")
    run("sox", "-R", "-V1", "-m", voices, drone, sound, "fade", "t", "0.8", f"{total:.3f}", "1.5",
        "norm", "-2")

    args = ["ffmpeg", "-y", "-loglevel", "error", "-threads", "1"]
    for p, d in zip(pictures, durations):
        args += ["-loop", "1", "-framerate", str(FPS), "-t", f"{d:.3f}", "-i", p]
    args += ["-i", sound]
    chain = ""
    for i, d in enumerate(durations):
        chain += f"[{i}:v]fade=t=in:st=0:d=0.7,fade=t=out:st={d - 0.7:.3f}:d=0.7,setsar=1[v{i}];"
    chain += "".join(f"[v{i}]" for i in range(len(durations)))
    chain += f"concat=n={len(durations)}:v=1:a=0,format=yuv420p[v]"
    args += ["-filter_complex", chain, "-map", "[v]", "-map", f"{len(durations)}:a",
             "-c:v", "libx264", "-preset", "veryslow", "-crf", "32", "-tune", "stillimage",
             "-c:a", "aac", "-b:a", "40k", "-ac", "1", "-shortest", "-map_metadata", "-1",
             "-fflags", "+bitexact", "-movflags", "+faststart", out]
    run(*args)
    print(f"wrote {out} ({total:.1f} s, {os.path.getsize(out) // 1024} KB)")


def main():
    for tool in ("espeak-ng", "sox", "soxi", "ffmpeg"):
        if not shutil.which(tool):
            sys.exit(f"make-story-video: needs {tool} (tools/install-deps.sh installs it)")
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    videos = os.path.join(content, "videos")
    os.makedirs(videos, exist_ok=True)
    tmp = tempfile.mkdtemp()
    try:
        backgrounds = []
        for i, picture in enumerate(PICTURES):
            path = os.path.join(tmp, f"bg{i}.png")
            write_png(path, finish(picture, 40 + i))
            backgrounds.append(path)
        make("en", 0, os.path.join(videos, "story_en.mp4"), tmp, backgrounds)
        make("ru", 1, os.path.join(videos, "story_ru.mp4"), tmp, backgrounds)
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
