#!/usr/bin/env python3
"""Puts two PNG plots side by side: pngpair.py LEFT.png RIGHT.png OUT.png

The two are aligned at the top, on white, with a grey rule between them. Only the standard library
(the plots' reader is the comparison's own)."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "host", "plot"))
from pngdiff import pixels, read_png  # noqa: E402

GAP = 24


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main():
    if len(sys.argv) != 4:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    images = [read_png(p) for p in sys.argv[1:3]]
    rows = []
    for image in images:
        width, height = image[0], image[1]
        flat = list(pixels(image))
        rows.append((width, height, [b"".join(bytes(p) for p in flat[y * width:(y + 1) * width])
                                     for y in range(height)]))
    height = max(h for _, h, _ in rows)
    rule = bytes((255, 255, 255)) * (GAP // 2 - 1) + bytes((160, 160, 160)) * 2 + bytes((255, 255, 255)) * (GAP // 2 - 1)
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for i, (width, h, lines) in enumerate(rows):
            raw += lines[y] if y < h else bytes((255, 255, 255)) * width
            if i == 0:
                raw += rule
    width = sum(w for w, _, _ in rows) + len(rule) // 3
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(sys.argv[3], "wb") as f:
        f.write(png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
