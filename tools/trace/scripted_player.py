#!/usr/bin/env python3
"""Plays a game through mombaro-trace and prints the script of its inputs.

    scripted_player.py TRACE GOAL [--utc HH:MM:SS.mmm] [--game A|B]

A careful player: after every game tick it reads the console's state (a
`dump` at the tick's own moment, which comes after the tick) and presses the
arrow keys to catch every pineapple that stands at the hands' row, then steps
off the side of a flame about to burn. Every decision is checked by running
the script so far, so the script it prints plays exactly as planned.

GOAL is one of:
  chance          play to 300 points (chance time and its pause) and on
  burn-right      play, but step into the first flame that comes down the right
  every-position  play until a pineapple has been caught at each position
Each goal is followed by --after more moments of play before the end.
The script is printed on standard output; nothing random is left in it but
the time of day, which fixes every draw.
"""

import argparse
import subprocess
import sys

COLUMN_OF = {1: 1, 2: 2, 3: 2, 4: 3}  # the pineapple column each position serves
LEFT, RIGHT = 37, 39


def run(trace, lines):
    result = subprocess.run([trace], input="\n".join(lines) + "\n", capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(result.stderr)
    return result.stdout.splitlines()


def parse_dump(out, t):
    state, shown = {}, set()
    for line in out:
        if line.startswith(f"{t} state "):
            for pair in line.split()[2:]:
                key, value = pair.split("=")
                state[key] = [int(v) for v in value.split(",")] if "," in value else int(value)
        elif line.startswith(f"{t} shown"):
            shown = set(line.split()[2:])
    return state, shown


class Player:
    def __init__(self, trace, setup):
        self.trace = trace
        self.lines = list(setup)
        self.t = 0

    def at(self, t, text):
        self.t = t
        self.lines.append(f"{t} {text}")

    def caught_at(self):
        """The positions at which a catch has raised the arm so far."""
        out = run(self.trace, self.lines)
        return {int(line.split()[2][-1]) for line in out if line.split()[1:2] == ["timer"]
                and line.split()[2].startswith("TimerBraccio") and line.endswith(" on")}

    def next_tick(self, after):
        """The time of the first moment later than `after` at which the player
        looks again: a game tick, or the end of a chance pause (the keys work
        again and the next game tick may be a flame step). None when no game
        tick comes any more."""
        out = run(self.trace, self.lines + [f"{after + 10000} end"])
        for line in out:
            t, _, rest = line.partition(" ")
            if int(t) > after and rest in ("tick Timer_Gioco", "tick Timer_Lampeggio"):
                return int(t)
        return None

    def look(self, t):
        return parse_dump(run(self.trace, self.lines + [f"{t} dump"]), t)

    def press(self, key):
        self.at(self.t + 1, f"keydown {key}")
        self.at(self.t + 1, f"keyup {key}")

    def walk(self, frm, to):
        while frm != to:
            self.press(RIGHT if to > frm else LEFT)
            frm += 1 if to > frm else -1
        return frm

    def play_tick(self, t, burn_right=False):
        """Reacts to the game tick at t: catches what stands at the hands and
        steps off the side of a flame that would burn at the next flame step
        (or, with burn_right, steps into a right-hand one)."""
        state, shown = self.look(t)
        self.t = t
        if not state["Comandi_Attivi"]:
            return state
        pos = state["Posizione"]
        if state["Tasto_Bloccato"]:
            # A move whose key came up while the keys were off (a catch by
            # that move began chance time) still holds the key lock.
            self.at(self.t + 1, f"keyup {LEFT}")
        for column in (1, 2, 3):
            falling = state["Meta_Anan"][column - 1] == 6
            if state["Altezza_Anan"][column - 1] == 5 and falling and COLUMN_OF[pos] != column:
                pos = self.walk(pos, {1: 1, 2: 2 if pos <= 2 else 3, 3: 4}[column])
        # A flame in row 5 burns at the next flame step if he stands on its side.
        if burn_right and "Im_FiammaD5" in shown:
            pos = self.walk(pos, max(pos, 3))
        elif "Im_FiammaS5" in shown and pos <= 2:
            pos = self.walk(pos, 3)
        elif "Im_FiammaD5" in shown and pos >= 3:
            pos = self.walk(pos, 2)
        return state


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("trace")
    parser.add_argument("goal", choices=["chance", "burn-right", "every-position"])
    parser.add_argument("--utc", default="10:00:00.000")
    parser.add_argument("--game", default="A", choices=["A", "B"])
    parser.add_argument("--after", type=int, default=6, help="moments played after the goal")
    args = parser.parse_args()

    player = Player(args.trace, [f"utc {args.utc}"])
    player.at(100, "click Puls_Open")
    player.at(200, f"click Puls_Game{args.game}")
    t = 200
    left = None
    while left != 0:
        t = player.next_tick(t)
        if t is None:
            sys.exit("the game ended before its goal")
        state = player.play_tick(t, burn_right=args.goal == "burn-right")
        if not state["In_Gioco"]:
            sys.exit("the game ended before its goal")
        if args.goal == "chance":
            reached = state["Score"] >= 300
        elif args.goal == "burn-right":
            reached = state["Lato_Bruciato"] == 2
        else:
            reached = left is None and player.caught_at() == {1, 2, 3, 4}
        if reached and left is None:
            left = args.after
        elif left:
            left -= 1
        t = max(t, player.t)
    player.at(t + 100, "end")
    sys.stdout.write("\n".join(player.lines) + "\n")


if __name__ == "__main__":
    main()
