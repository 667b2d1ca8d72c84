"""Writes the program's cue sounds: one short WAV (16-bit mono, 44.1 kHz) under each file name the
sound table uses, each a distinct little figure of soft bell-like notes, at most 0.6 s long and
quieter than -14 LUFS (each is normalised to -20 dBFS RMS, which stays below -14 LUFS whatever the
K-weighting adds for these pitches).

Usage: make_cue_sounds.py FOLDER
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
LEVEL_DBFS = -20.0
LONGEST = 0.6

# File name: the notes as (frequency in Hz, start in seconds, length in seconds).
CUES = {
    "Windows Ding.wav": [(1568, 0.0, 0.35)],
    "Windows Background.wav": [(392, 0.0, 0.25), (523, 0.12, 0.3)],
    "Windows Balloon.wav": [(880, 0.0, 0.12), (1319, 0.06, 0.2)],
    "Windows Notify System Generic.wav": [(1047, 0.0, 0.4), (1568, 0.0, 0.4)],
    "Windows Exclamation.wav": [(659, 0.0, 0.15), (659, 0.18, 0.2)],
    "tada.wav": [(523, 0.0, 0.12), (659, 0.1, 0.12), (784, 0.2, 0.12), (1047, 0.3, 0.28)],
    "Windows Pop-up Blocked.wav": [(330, 0.0, 0.1), (247, 0.1, 0.18)],
    "Windows Critical Stop.wav": [(220, 0.0, 0.35), (165, 0.15, 0.4)],
    "Windows Menu Command.wav": [(1760, 0.0, 0.08)],
    "Windows Proximity Notification.wav": [(587, 0.0, 0.2), (740, 0.1, 0.2), (880, 0.2, 0.3)],
    "chimes.wav": [(1319, 0.0, 0.3), (1047, 0.15, 0.35)],
    "Windows Notify Messaging.wav": [(784, 0.0, 0.1), (1175, 0.12, 0.25)],
    "chord.wav": [(523, 0.0, 0.5), (659, 0.0, 0.5), (784, 0.0, 0.5)],
    "Windows Message Nudge.wav": [(988, 0.0, 0.06), (988, 0.1, 0.06), (988, 0.2, 0.12)],
}


def render(notes):
    length = min(LONGEST, max(start + seconds for _, start, seconds in notes))
    samples = [0.0] * int(length * RATE)
    for frequency, start, seconds in notes:
        first = int(start * RATE)
        for i in range(min(int(seconds * RATE), len(samples) - first)):
            t = i / RATE
            attack = min(1.0, t / 0.005)
            release = min(1.0, (seconds - t) / 0.02)
            decay = math.exp(-t * 6.0 / seconds)
            tone = math.sin(2 * math.pi * frequency * t) + 0.25 * math.sin(4 * math.pi * frequency * t)
            samples[first + i] += attack * release * decay * tone
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    gain = 10 ** (LEVEL_DBFS / 20) / rms
    return [max(-1.0, min(1.0, s * gain)) for s in samples]


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, notes in CUES.items():
        with wave.open(str(folder / name), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in render(notes)))


if __name__ == "__main__":
    main()
