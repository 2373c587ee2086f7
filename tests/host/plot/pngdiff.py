#!/usr/bin/env python3
"""Compares two PNG plots pixel by pixel: pngdiff.py A.png B.png [LIMIT_PERCENT].

Prints the share of differing pixels against the inked pixels (those not white in either plot),
and the share that anti-aliasing cannot explain; exits 1 when that share is above the limit, 2 when the plots cannot be compared (size, unreadable file).
Only the standard library: cairo writes 8-bit, non-interlaced RGB or RGBA images."""
import struct
import sys
import zlib

# Channels a cairo plot can be written with, by PNG colour type.
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError(f"{path} has no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace or colour not in CHANNELS:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace} not handled")
    bpp = CHANNELS[colour]
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path} holds {len(raw)} bytes of image data, not {height * (stride + 1)}")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError(f"{path}: unknown row filter {kind}")
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def pixels(image):
    """Each pixel as an opaque RGB triple (alpha composited over white, as on paper)."""
    width, _, bpp, rows = image
    for line in rows:
        for x in range(width):
            px = line[x * bpp:(x + 1) * bpp]
            if bpp == 1:
                yield (px[0],) * 3
            elif bpp == 2:
                v, al = px
                v = (v * al + 255 * (255 - al)) // 255
                yield (v,) * 3
            elif bpp == 3:
                yield tuple(px)
            else:
                al = px[3]
                yield tuple((ch * al + 255 * (255 - al)) // 255 for ch in px[:3])


# Channel levels two renderings of the same edge may differ by: the rasteriser's rounding.
LEVELS = 8


def close(p, q):
    return max(abs(x - y) for x, y in zip(p, q)) <= LEVELS


def compare(a, b):
    """(inked, differing, unexplained): pixels not white in either plot, those of them that differ,
    and those whose colour the other plot has nowhere within one pixel. Anti-aliasing moves an edge
    by less than a pixel, so what it changes is always explained; a missing or moved line is not."""
    width, height = a[0], a[1]
    pa, pb = list(pixels(a)), list(pixels(b))
    white = (255, 255, 255)

    def near(image, i, colour):
        x, y = i % width, i // width
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                if 0 <= x + dx < width and 0 <= y + dy < height and close(image[i + dy * width + dx], colour):
                    return True
        return False

    inked = differing = unexplained = 0
    for i, (p, q) in enumerate(zip(pa, pb)):
        if p == white and q == white:
            continue
        inked += 1
        if close(p, q):
            continue
        differing += 1
        if not (near(pb, i, p) and near(pa, i, q)):
            unexplained += 1
    return inked, differing, unexplained


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    limit = float(sys.argv[3]) if len(sys.argv) == 4 else 0.05
    try:
        a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
    except (OSError, ValueError, zlib.error) as e:
        print(f"cannot compare: {e}")
        return 2
    if a[:2] != b[:2]:
        print(f"cannot compare: {a[0]} x {a[1]} against {b[0]} x {b[1]} pixels (the extents differ)")
        return 2
    inked, differing, unexplained = compare(a, b)
    if not inked:
        print("both plots are blank")
        return 2
    print(f"{differing} of {inked} inked pixels differ ({100.0 * differing / inked:.3f}%), "
          f"{unexplained} beyond anti-aliasing ({100.0 * unexplained / inked:.3f}%)")
    return 1 if 100.0 * unexplained / inked > limit else 0


if __name__ == "__main__":
    sys.exit(main())
