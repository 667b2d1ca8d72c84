"""Writes spoken test audio: two phrases spoken by espeak-ng between silences, as raw 32-bit
float mono samples at 16 kHz.

Layout: 1.0 s silence, phrase one, 1.5 s silence, phrase two, 1.0 s silence. Beside the audio,
OUTPUT.layout holds one line per phrase: its first sample and the sample after its last.

Usage: make_speech_audio.py OUTPUT.f32
"""
import subprocess
import sys
import tempfile
from pathlib import Path

PHRASES = ["The quick brown fox jumps over the lazy dog.",
           "Please send the report before noon tomorrow."]
SILENCES = [1.0, 1.5, 1.0]


def sample_count(wav):
    return int(subprocess.run(["soxi", "-s", str(wav)], check=True, capture_output=True,
                              text=True).stdout)


def main():
    output = Path(sys.argv[1])
    output.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        pieces = []
        layout = []
        position = 0
        for index, seconds in enumerate(SILENCES):
            silence = Path(folder, f"silence{index}.wav")
            subprocess.run(["sox", "-n", "-r", "16000", "-c", "1", "-b", "16", str(silence),
                            "trim", "0", str(seconds)], check=True)
            pieces.append(silence)
            position += sample_count(silence)
            if index < len(PHRASES):
                spoken = Path(folder, f"phrase{index}.wav")
                subprocess.run(["espeak-ng", "-v", "en", "-s", "150", "-w", str(spoken),
                                PHRASES[index]], check=True)
                # Trim espeak's own leading and trailing quiet so the silences above are exact.
                trimmed = Path(folder, f"trimmed{index}.wav")
                subprocess.run(["sox", str(spoken), "-r", "16000", "-c", "1", "-b", "16",
                                str(trimmed), "silence", "1", "0.01", "1%", "reverse",
                                "silence", "1", "0.01", "1%", "reverse"], check=True)
                pieces.append(trimmed)
                layout.append(f"{position} {position + sample_count(trimmed)}\n")
                position += sample_count(trimmed)
        subprocess.run(["sox", *map(str, pieces), "-t", "f32", "-r", "16000", "-c", "1",
                        str(output)], check=True)
    output.with_suffix(".layout").write_text("".join(layout))


if __name__ == "__main__":
    main()
