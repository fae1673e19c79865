#!/usr/bin/env python3
"""Screenshots of the screens around the games, at 9:16 (1080x1920) and 9:20 (1080x2400).

    python3 docs/screenshots/make_screens.py [path/to/pelmorix]   # default build/pelmorix

Each shot is a headless run driven by an input script. The taps are found the way a player
finds them: a first run dumps the scene (--dump-scene) and the tap goes to the centre of the
element named, then the next step is found on top of it. Stored bests come from a prepared
data directory (prefs.db), as if the games had been played."""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "pelmorix")
OUT = os.path.join(ROOT, "docs", "screenshots")
SIZES = {"9x16": "1080x1920", "9x20": "1080x2400"}
STEP = 30  # frames between two taps

PLAYED = {"LUMBERMANHIGHSCORE": 57, "SortItLevel": 11, "StackGameHiScore": 23, "BrickBreakerLevel": 4,
          "BASKETBALL2DHIGHSCORE": 9, "InvadeTheEarthLevel": 2, "InvadeTheEarthLevelHiScore": 5,
          "BirdHiScore": 31, "JumpyCatGameHiScore": 146}


def find(entities, path):
    names = path.split("/")
    for e in entities:
        if e["name"] == names[0]:
            if len(names) == 1:
                return e
            hit = find(e.get("children", []), "/".join(names[1:]))
            if hit:
                return hit
    for e in entities:  # the path may start below a root
        hit = find(e.get("children", []), path)
        if hit:
            return hit
    return None


def run(size, data, taps, frames, extra, screenshot=None):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "input.txt")
        with open(script, "w") as f:
            f.writelines(f"{frame} tap {x:.1f} {y:.1f}\n" for frame, x, y in taps)
        dump = os.path.join(tmp, "dump.json")
        args = [BINARY, "--headless", "--size", size, "--data-dir", data, "--frames", str(frames),
                "--input", script, "--dump-scene", dump] + extra
        if screenshot:
            args += ["--screenshot", screenshot]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(dump) as f:
            return json.load(f)


def prepare(data, prefs, consent):
    os.makedirs(data, exist_ok=True)
    db = sqlite3.connect(os.path.join(data, "prefs.db"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
    db.executemany("INSERT OR REPLACE INTO prefs VALUES(?, ?)", prefs.items())
    db.commit()
    db.close()
    if consent:
        db = sqlite3.connect(os.path.join(data, "consent.db"))
        db.execute("CREATE TABLE IF NOT EXISTS consent(section TEXT PRIMARY KEY, state TEXT NOT NULL)")
        db.execute("INSERT OR REPLACE INTO consent VALUES('Ads', ?)", (consent,))
        db.commit()
        db.close()


def shot(name, path_steps, start=40, extra=(), prefs=PLAYED, consent="yes", settle=40):
    """Taps the elements of `path_steps` one after the other, then saves the screen."""
    for tag, size in SIZES.items():
        with tempfile.TemporaryDirectory() as tmp:
            data = os.path.join(tmp, "data")
            taps = []
            frame = start
            for step in path_steps:
                prepare(data, prefs, consent)
                dump = run(size, data, taps, frame + 1, list(extra))
                e = find(dump["entities"], step)
                if e is None or "screenRect" not in e:
                    raise SystemExit(f"{name}: no {step} on screen")
                r = e["screenRect"]
                taps.append((frame, r["x"] + r["width"] / 2, r["y"] + r["height"] / 2))
                frame += STEP
                # Every run starts afresh from the same stored data.
                for f in os.listdir(data):
                    os.remove(os.path.join(data, f))
            prepare(data, prefs, consent)
            target = os.path.join(OUT, f"{name}_{tag}.png")
            run(size, data, taps, frame + settle, list(extra), target)
            print(target)


eea = ["--consent-region", "eea"]
# The trophy card of a game with a best, and of one with a best and a level.
shot("trophy_card", ["Tile_Lumberman/LeaderboardButton"])
shot("trophy_card_level", ["Tile_Zovada rir Oduvo/LeaderboardButton"])
# The settings panel in a consent region (with its Privacy row), the reset card, and its end.
shot("settings_privacy", ["SettingsButton"], extra=eea)
shot("reset_progress", ["SettingsButton", "ResetProgressRow"])
shot("reset_progress_done", ["SettingsButton", "ResetProgressRow", "ResetPanel/Card/ResetButton"])
# The consent dialog at a first start in a consent region, and reopened from the settings.
shot("consent_dialog", [], extra=eea, consent=None)
shot("consent_dialog_settings", ["SettingsButton", "PrivacyRow"], extra=eea)
# The advert card on entering a game from its tile (the adverts load for a second first).
shot("advert_card", ["Tile_Lumberman"], start=90, settle=20)
