"""The console's buzzer sounds: square-wave notes, mono 16-bit PCM WAV.

Each note is a band-limited square wave (odd harmonics up to about 10 kHz)
with a short raised-cosine fade at both ends, so notes start and stop without
clicks. The music is timed to the game's sequences: the start tune spans the
walk of the start sequence (300 ms, then seven steps of 375 ms), the dances
eleven steps of 200 ms, chance time its 3800 ms pause, game over 3750 ms.
"""

import math
import struct
import wave

RATE = 22050
AMPLITUDE = 0.30          # of full scale; the square's overshoot stays well below 0.4
FADE_MS = 4.0
TOP_HARMONIC_HZ = 10000.0

_NAMES = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
          "A": 0, "A#": 1, "B": 2}


def hz(note):
    """'A4' is 440 Hz; 'C#5', 'F#4' ... equal temperament."""
    name, octave = note[:-1], int(note[-1])
    return 440.0 * 2.0 ** ((_NAMES[name] + 12 * (octave - 4)) / 12.0)


def _note(freq, ms):
    n = int(round(RATE * ms / 1000.0))
    if freq is None:
        return [0.0] * n
    fade = max(1, int(RATE * FADE_MS / 1000.0))
    harmonics = [k for k in range(1, 200, 2) if k * freq < TOP_HARMONIC_HZ]
    w = 2.0 * math.pi * freq / RATE
    out = []
    for i in range(n):
        v = sum(math.sin(k * w * i) / k for k in harmonics) * 4.0 / math.pi
        if i < fade:
            v *= 0.5 - 0.5 * math.cos(math.pi * i / fade)
        elif i >= n - fade:
            v *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / fade)
        out.append(v)
    return out


def render(notes):
    """notes: (pitch, milliseconds) pairs; a pitch is a note name, a
    frequency in Hz, or None for a rest."""
    samples = []
    for pitch, ms in notes:
        freq = hz(pitch) if isinstance(pitch, str) else pitch
        samples += _note(freq, ms)
    return samples


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * AMPLITUDE)) * 32767)))
                      for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# --- the tunes ---------------------------------------------------------------

E8 = 187.5  # an eighth note of the start tune: two to a step of the walk


def start():
    return ([("G4", 150), ("C5", 150)] +
            [(n, E8) for n in ("E5", "G5", "C6", "G5", "A5", "F5", "D5", "B4", "C5", "E5", "G5", "E5")] +
            [("C6", 375)])


def miss():
    # the pineapple whistles down, then lands with two dull thuds
    steps = 16
    fall = [(1760.0 * (0.25 ** (k / (steps - 1))), 60) for k in range(steps)]
    return fall + [(None, 80), ("C4", 220), (None, 90), ("G3", 380)]


def miss_dance():
    # one note per step of the dance: 150 ms sounding, 50 ms apart
    tune = ["E5", "G5", "E5", "G5", "A5", "G5", "E5", "D5", "E5", "C5", "C5"]
    out = []
    for n in tune:
        out += [(n, 150), (None, 50)]
    return out


def burn():
    # a flickering trill that sinks, two pairs of notes to each 200 ms step
    out = []
    for k in range(11):
        r = 0.95 ** k
        out += [(1568.0 * r, 50), (1175.0 * r, 50)] * 2
    return out


def game_over():
    return [("C5", 300), ("B4", 300), ("A#4", 300), ("A4", 600), (None, 100),
            ("G4", 200), ("A4", 200), ("G4", 200), ("F4", 200), ("E4", 300), ("D4", 300), ("C4", 700)]


def chance():
    arpeggio = [("C5", 100), ("E5", 100), ("G5", 100), ("C6", 300), (None, 100)]
    return (arpeggio * 2 +
            [("A5", 150), ("B5", 150), ("C6", 150), ("D6", 150), ("E6", 450), (None, 100),
             ("D6", 150), ("E6", 150), ("F6", 150), ("G6", 600), (None, 50), ("C7", 150)])


SOUNDS = {
    "START.WAV": start,
    "MISS.WAV": miss,
    "MISS2.WAV": miss_dance,
    "MISS3.WAV": burn,
    "OVER.WAV": game_over,
    "CHANCE.WAV": chance,
    # short blips, each at its own pitch
    "BEEP.WAV": lambda: [("C6", 50)],                  # a pineapple moves
    "BOOP.WAV": lambda: [("G4", 70)],                  # a flame moves
    "BIIP.WAV": lambda: [("C7", 90)],                  # a catch by a key press
    "BLEEP.WAV": lambda: [("E6", 45), ("A6", 55)],     # a catch by the game tick
    "STEP.WAV": lambda: [("E5", 35)],                  # the juggler steps
}


def duration_ms(notes):
    return sum(ms for _, ms in notes)


def write_all(folder):
    import os
    os.makedirs(folder, exist_ok=True)
    written = []
    for name, tune in SOUNDS.items():
        path = os.path.join(folder, name)
        write_wav(path, render(tune()))
        written.append(path)
    return written
