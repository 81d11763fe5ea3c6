#!/usr/bin/env python3
"""Prints a seeded random trace script: a player who opens the cover, starts
games, moves the juggler, looks at the clock, drags the window and now and
then presses ACL, a menu key or the right button.

    random_script.py SEED [--minutes N]

The same seed always gives the same script, so a script that shows a fault
can be made again from its seed alone. The setup lines vary too: the time of
day, the local offset, stored best scores of every kind, a missing sound file
and a store that refuses writes.
"""

import argparse
import random
import sys

# Centres of the console's buttons and a few drag surfaces (client pixels).
GAME_A = (222, 506)
GAME_B = (262, 506)
TIME = (300, 506)
ACL = (242, 546)
CASE = (200, 450)
SCREEN = (190, 170)
LEFT, RIGHT = 37, 39
OTHER_KEYS = [16, 32, 65, 13]
MENU_KEYS = [27, 112, 113, 114, 115]
SOUNDS = ["START", "MISS", "MISS2", "MISS3", "OVER", "CHANCE",
          "BEEP", "BOOP", "BIIP", "BLEEP", "STEP"]
BUTTONS = ["left", "right", "middle"]


def setup_lines(rng):
    lines = []
    h, m, s, ms = rng.randrange(24), rng.randrange(60), rng.randrange(60), rng.randrange(1000)
    lines.append(f"utc {h:02d}:{m:02d}:{s:02d}.{ms:03d}")
    if rng.random() < 0.5:
        lines.append(f"local-offset {rng.choice('+-')}{rng.randrange(0, 841)}")
    for name in ("HiscoreA", "HiscoreB"):
        roll = rng.random()
        spelled = rng.choice([name, name.lower(), name.upper(), "HiScore" + name[-1]])
        if roll < 0.3:
            lines.append(f"stored {spelled} {rng.randrange(0, 60)}")
        elif roll < 0.35:
            lines.append(f"stored {spelled} {rng.choice(['12abc', '-5', '1500', '+7', ''])}".rstrip())
        elif roll < 0.38:
            lines.append(f"stored-binary {spelled}")
    # A setup line "stored NAME" without a text is malformed: keep only whole ones.
    lines = [line for line in lines if not (line.startswith("stored ") and len(line.split()) < 3)]
    if rng.random() < 0.08:
        lines.append(f"missing .\\SOUND\\{rng.choice(SOUNDS)}.WAV")
    if rng.random() < 0.05:
        lines.append("unwritable")
    return lines


class Player:
    def __init__(self, rng):
        self.rng = rng
        self.t = 0
        self.lines = []

    def at(self, text):
        self.lines.append(f"{self.t} {text}")

    def wait(self, low, high):
        self.t += self.rng.randrange(low, high + 1)

    def press(self, point, button="left", hold=(0, 400)):
        x, y = point
        self.at(f"down {x} {y} {button}")
        self.wait(*hold)
        self.at(f"up {x} {y} {button}")

    def tap_arrow(self):
        rng = self.rng
        key = rng.choice([LEFT, RIGHT])
        self.at(f"keydown {key}")
        held = rng.choice([0, 30, 80, 150, 600])
        # A held key repeats its key-down; its key-up comes once.
        repeats = rng.randrange(0, 4) if held >= 150 else 0
        step = max(1, held // (repeats + 1))
        for _ in range(repeats):
            self.t += step
            self.at(f"keydown {key}")
        self.t += step
        if rng.random() < 0.1:
            # Another key released while the arrow is held frees the key lock.
            self.at(f"keyup {rng.choice(OTHER_KEYS)}")
            self.wait(0, 50)
            self.at(f"keydown {key}")
            self.wait(0, 50)
        self.at(f"keyup {key}")

    def drag(self):
        rng = self.rng
        x, y = rng.choice([CASE, SCREEN])
        button = "left" if rng.random() < 0.8 else "right"
        self.at(f"down {x} {y} {button}")
        for _ in range(rng.randrange(1, 4)):
            self.wait(5, 60)
            x += rng.randrange(-40, 41)
            y += rng.randrange(-40, 41)
            self.at(f"move {x} {y}")
        self.wait(5, 60)
        self.at(f"up {x} {y} {button}")

    def play_game(self):
        rng = self.rng
        self.press(rng.choice([GAME_A, GAME_B]), rng.choice(["left"] * 6 + ["right", "middle"]),
                   hold=(0, 1500))
        # Moves through the start walk, play, misses and the game-over tune.
        for _ in range(rng.randrange(5, 120)):
            self.wait(50, 900)
            roll = rng.random()
            if roll < 0.85:
                self.tap_arrow()
            elif roll < 0.9:
                self.press(rng.choice([GAME_A, GAME_B, TIME]), hold=(0, 300))
            elif roll < 0.92:
                self.at(f"keydown {rng.choice(MENU_KEYS)}")
                self.wait(0, 100)
                self.at(f"keyup {rng.choice(MENU_KEYS)}")
            elif roll < 0.94:
                self.drag()
            elif roll < 0.96:
                self.at("dump")
            elif roll < 0.965:
                self.press(ACL, hold=(0, 500))
                return
        # Left alone, the game ends by itself and the blinking begins.
        self.wait(0, 40000)

    def run(self, minutes):
        rng = self.rng
        end = minutes * 60000
        self.wait(0, 2000)
        if rng.random() < 0.05:
            self.press(GAME_A)  # the cover is still closed: only the picture changes
        self.at("click Puls_Open")
        while self.t < end:
            self.wait(100, 3000)
            roll = rng.random()
            if roll < 0.7:
                self.play_game()
            elif roll < 0.82:
                self.press(TIME, rng.choice(BUTTONS), hold=(0, 2000))
                self.wait(0, 5000)
            elif roll < 0.88:
                self.press(ACL, hold=(0, 800))
            elif roll < 0.94:
                self.drag()
            else:
                self.at(f"rclick {rng.choice(['Puls_GameA', 'Im_Base', 'Puls_Time', 'Im_BaseSchermo'])}")
        self.at("end")
        return self.lines


def script(seed, minutes=3.0):
    """The whole script of one seed, as text."""
    rng = random.Random(seed)
    lines = [f"# random player, seed {seed}"] + setup_lines(rng) + Player(rng).run(minutes)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("seed", type=int)
    parser.add_argument("--minutes", type=float, default=3.0)
    args = parser.parse_args()
    sys.stdout.write(script(args.seed, args.minutes))


if __name__ == "__main__":
    main()
