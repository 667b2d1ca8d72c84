#!/usr/bin/env python3
"""Draws the program icon (the shapes of app/Resources/Pelkovox.svg) at the sizes a tray and a
desktop need, as PNG files and one icon file holding them all.

Usage: tools/make_icon.py OUTPUT_FOLDER
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZES = [16, 24, 32, 48, 64, 128, 256]
BACKGROUND = (0x3B, 0x3F, 0xE0)
SUPERSAMPLE = 4


def rounded_rect(x, y, left, top, width, height, radius):
    """Whether the point lies inside the rounded rectangle (in 256-unit icon space)."""
    if not (left <= x <= left + width and top <= y <= top + height):
        return False
    cx = min(max(x, left + radius), left + width - radius)
    cy = min(max(y, top + radius), top + height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def glyph(x, y):
    ring = abs(math.hypot(x - 128, y - 116) - 56) <= 7 and y >= 116
    return (ring or rounded_rect(x, y, 100, 44, 56, 104, 28) or rounded_rect(x, y, 121, 172, 14, 30, 0)
            or rounded_rect(x, y, 92, 198, 72, 14, 7))


def rgba(size):
    """The icon's pixels at one size, each the mean of SUPERSAMPLE x SUPERSAMPLE samples."""
    step = 256.0 / (size * SUPERSAMPLE)
    samples = SUPERSAMPLE * SUPERSAMPLE
    rows = []
    for row in range(size):
        pixels = bytearray()
        for column in range(size):
            inside = marked = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = (column * SUPERSAMPLE + sx + 0.5) * step
                    y = (row * SUPERSAMPLE + sy + 0.5) * step
                    if rounded_rect(x, y, 0, 0, 256, 256, 56):
                        inside += 1
                        marked += glyph(x, y)
            white = marked / samples
            pixels += bytes(round(value * (1 - white) + 255 * white) for value in BACKGROUND)
            pixels.append(round(255 * inside / samples))
        rows.append(bytes(pixels))
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(images):
    """An icon file whose entries are PNG images (width and height 0 stand for 256)."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, payload in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(payload), offset + len(data))
        data += payload
    return directory + entries + data


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    images = []
    for size in SIZES:
        payload = png(rgba(size))
        (folder / f"pelkovox-{size}.png").write_bytes(payload)
        images.append((size, payload))
    (folder / "Pelkovox.ico").write_bytes(ico(images))


if __name__ == "__main__":
    main()
