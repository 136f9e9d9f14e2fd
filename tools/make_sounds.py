#!/usr/bin/env python3
"""Synthesises the game's six sound effects into assets/AudioClip/ as 16-bit mono WAV files.

Only the standard library is used and every random choice is seeded, so running it again writes
the same bytes:

    python3 tools/make_sounds.py            # writes assets/AudioClip/*.wav
    python3 tools/make_sounds.py --out DIR  # somewhere else
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 44100
PEAK = 0.7  # about -3 dBFS, leaving room for sounds that overlap


def note(name):
    """Frequency in Hz of a note name such as "C6" or "F#4" (A4 = 440 Hz)."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_in(buffer, sound, at_seconds, gain=1.0):
    """Adds `sound` into `buffer` starting at `at_seconds`, growing the buffer when needed."""
    start = int(at_seconds * RATE)
    end = start + len(sound)
    if end > len(buffer):
        buffer.extend([0.0] * (end - len(buffer)))
    for i, s in enumerate(sound):
        buffer[start + i] += s * gain


def tone(freq, seconds, partials=((1.0, 1.0),), attack=0.004, decay=0.2, glide_to=None, vibrato=0.0):
    """A tone of additive partials (ratio, amplitude) with an attack and an exponential decay.
    `glide_to` slides the pitch to that frequency over the tone; `vibrato` is its depth in
    semitones at 5.5 Hz."""
    n = int(seconds * RATE)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq * (glide_to / freq) ** (t / seconds)
        if vibrato:
            f *= 2.0 ** (vibrato * math.sin(2 * math.pi * 5.5 * t) / 12.0)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / decay)
        s = 0.0
        for k, (ratio, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * ratio / RATE
            s += amp * math.sin(phase[k])
        out.append(s * env)
    return out


def echo(buffer, delay_seconds, feedback, repeats):
    """A few fading repeats, as a small room would give."""
    d = int(delay_seconds * RATE)
    out = buffer + [0.0] * (d * repeats)
    for r in range(1, repeats + 1):
        g = feedback ** r
        for i, s in enumerate(buffer):
            out[i + r * d] += s * g
    return out


def finish(buffer, fade_seconds=0.008):
    """Normalises to PEAK and fades the last milliseconds so the clip ends without a click."""
    peak = max(abs(s) for s in buffer) or 1.0
    out = [s * PEAK / peak for s in buffer]
    fade = min(len(out), int(fade_seconds * RATE))
    for i in range(fade):
        out[len(out) - fade + i] *= 1.0 - (i + 1) / fade
    return out


BELL = ((1.0, 1.0), (2.0, 0.35), (2.76, 0.25), (5.4, 0.08))
BRASS = tuple((k, 1.0 / k) for k in range(1, 7))
SOFT = ((1.0, 1.0), (3.0, 0.12), (5.0, 0.04))  # a rounded, triangle-like wave


def button():
    """A soft, short pop: a falling sine with a tiny click at its start."""
    body = tone(1250, 0.085, attack=0.002, decay=0.022, glide_to=650)
    rng = random.Random(1)
    click = [rng.uniform(-1, 1) * math.exp(-i / (0.0015 * RATE)) * 0.25 for i in range(int(0.006 * RATE))]
    mix_in(body, click, 0.0)
    return finish(body)


def level_complete():
    """A bright rising arpeggio of bell tones."""
    out = silence(0.1)
    for i, name in enumerate(["C6", "E6", "G6", "C7"]):
        length = 0.55 if i == 3 else 0.35
        mix_in(out, tone(note(name), length, BELL, attack=0.003, decay=0.16 if i < 3 else 0.28), i * 0.085, 0.8)
    return finish(echo(out, 0.11, 0.3, 2))


def win():
    """A short fanfare: two pick-up notes, then a held major chord with a little vibrato."""
    out = silence(0.1)
    mix_in(out, tone(note("G5"), 0.14, BRASS, attack=0.012, decay=0.12), 0.0, 0.55)
    mix_in(out, tone(note("G5"), 0.14, BRASS, attack=0.012, decay=0.12), 0.13, 0.55)
    for name in ["C5", "E5", "G5", "C6"]:
        mix_in(out, tone(note(name), 1.05, BRASS, attack=0.03, decay=0.45, vibrato=0.12), 0.27, 0.4)
    mix_in(out, tone(note("C7"), 0.8, BELL, attack=0.003, decay=0.3), 0.27, 0.25)
    return finish(out)


def fail():
    """A gentle falling "wah-wah": two soft steps down, then a longer note that sags."""
    out = silence(0.1)
    mix_in(out, tone(note("G4"), 0.24, SOFT, attack=0.02, decay=0.25), 0.0)
    mix_in(out, tone(note("F#4"), 0.24, SOFT, attack=0.02, decay=0.25), 0.22)
    mix_in(out, tone(note("F4"), 0.5, SOFT, attack=0.02, decay=0.35, glide_to=note("D#4"), vibrato=0.25), 0.44)
    return finish(out)


def cash_appear():
    """A shower of high pentatonic pings, as coins burst out."""
    rng = random.Random(7)
    scale = ["C7", "D7", "E7", "G7", "A7", "C8"]
    out = silence(0.1)
    t = 0.0
    for _ in range(12):
        mix_in(out, tone(note(rng.choice(scale)), 0.18, BELL, attack=0.002, decay=0.05), t, rng.uniform(0.4, 0.8))
        t += rng.uniform(0.018, 0.035)
    return finish(echo(out, 0.07, 0.25, 2))


def cash_counter():
    """A tiny metallic coin tick."""
    out = tone(note("E7"), 0.06, ((1.0, 1.0), (1.5, 0.6), (2.9, 0.2)), attack=0.001, decay=0.014)
    return finish(out, fade_seconds=0.004)


SOUNDS = {
    "Button_01": button,
    "level_complete": level_complete,
    "Win": win,
    "Fail": fail,
    "Cash_Appear": cash_appear,
    "CashCounter": cash_counter,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "AudioClip"),
                        help="folder for the WAV files (default: assets/AudioClip)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = make()
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    main()
