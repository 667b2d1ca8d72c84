"""Writes a spoken dictation for the program's speech tests: sentences spoken by espeak-ng with a
pause after each, repeated until the audio reaches the wanted length, as a 16-bit PCM mono WAV at
16 kHz.

Usage: make_dictation_audio.py OUTPUT.wav SECONDS
"""
import subprocess
import sys
import tempfile
from pathlib import Path

SENTENCES = ["Please send the quarterly report to the whole team before noon tomorrow.",
             "The meeting moved to the small room on the third floor.",
             "We still need two more people for the weekend shift.",
             "Remember to water the plants while I am away."]
PAUSE_SECONDS = 0.8


def seconds_of(wav):
    return float(subprocess.run(["soxi", "-D", str(wav)], check=True, capture_output=True,
                                text=True).stdout)


def main():
    output, wanted = Path(sys.argv[1]), float(sys.argv[2])
    output.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        pause = Path(folder, "pause.wav")
        subprocess.run(["sox", "-n", "-r", "16000", "-c", "1", "-b", "16", str(pause), "trim", "0",
                        str(PAUSE_SECONDS)], check=True)
        spoken = []
        for index, sentence in enumerate(SENTENCES):
            raw = Path(folder, f"raw{index}.wav")
            wav = Path(folder, f"sentence{index}.wav")
            subprocess.run(["espeak-ng", "-v", "en", "-s", "160", "-w", str(raw), sentence], check=True)
            subprocess.run(["sox", str(raw), "-r", "16000", "-c", "1", "-b", "16", str(wav)], check=True)
            spoken.append(wav)
        pieces, total, index = [], 0.0, 0
        while total < wanted:
            sentence = spoken[index % len(spoken)]
            pieces += [sentence, pause]
            total += seconds_of(sentence) + PAUSE_SECONDS
            index += 1
        subprocess.run(["sox", *map(str, pieces), "-r", "16000", "-c", "1", "-b", "16", str(output),
                        "trim", "0", str(wanted)], check=True)


if __name__ == "__main__":
    main()
