#!/usr/bin/env python3
"""Compares two gallery folders picture by picture, pixel by pixel.

    tools/gallery/compare.py BEFORE[,BEFORE...] AFTER

Every PNG under BEFORE (its language folders too) must exist under AFTER with the same size and
the same pixels, and AFTER must have no picture that BEFORE lacks. A few pictures catch an
animation or a countdown at a moment that varies from run to run: with several BEFORE folders
(gallery runs of the same code), a picture matches when it equals the one in any of them, or
when it differs from the first only inside the rectangle where the BEFORE runs differ among
themselves (such pictures are listed as unsteady). Prints one line per picture that differs
(the pixels that differ from the first BEFORE) and a summary; exits 1 when any differs.
Needs nothing but Python 3: the gallery's PNGs are 8-bit, non-interlaced, without palette.
"""

import struct
import sys
import zlib
from pathlib import Path

CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # colour type -> samples per pixel


def decode(path):
    """(width, height, rows of bytes) of an 8-bit non-interlaced PNG."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace or colour not in CHANNELS:
        raise ValueError(f"{path}: only 8-bit non-interlaced grey/RGB/RGBA is read")
    bpp = CHANNELS[colour]
    stride = width * bpp
    raw = zlib.decompress(b"".join(idat))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, bpp, rows


def differences(first, second):
    """(the pixels that differ, their bounding rectangle or None), or a text when the pictures
    cannot be compared pixel by pixel."""
    w1, h1, bpp1, rows1 = decode(first)
    w2, h2, bpp2, rows2 = decode(second)
    if (w1, h1) != (w2, h2):
        return f"size {w1}x{h1} -> {w2}x{h2}"
    if bpp1 != bpp2:
        return f"pixel format {bpp1} -> {bpp2} samples"
    pixels = []
    for y, (row1, row2) in enumerate(zip(rows1, rows2)):
        if row1 != row2:
            pixels += [(x, y) for x in range(w1) if row1[x * bpp1:(x + 1) * bpp1] != row2[x * bpp1:(x + 1) * bpp1]]
    if not pixels:
        return [], None
    xs, ys = [x for x, _ in pixels], [y for _, y in pixels]
    return pixels, (min(xs), min(ys), max(xs), max(ys))


def unite(a, b):
    if a is None:
        return b
    if b is None:
        return a
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def judge(befores, after, name):
    """None when the after picture matches, "unsteady" when it differs only where the befores
    differ among themselves, else a short description."""
    data = (after / name).read_bytes()
    if any((b / name).exists() and (b / name).read_bytes() == data for b in befores):
        return None
    unsteady = None
    for other in befores[1:]:
        if (other / name).exists():
            found = differences(befores[0] / name, other / name)
            if isinstance(found, str):
                return f"the before runs differ: {found}"
            unsteady = unite(unsteady, found[1])
    found = differences(befores[0] / name, after / name)
    if isinstance(found, str):
        return found
    pixels, _ = found
    if unsteady:
        x0, y0, x1, y1 = unsteady
        outside = [p for p in pixels if not (x0 <= p[0] <= x1 and y0 <= p[1] <= y1)]
        if not outside:
            return "unsteady"
        return f"{len(outside)} pixels differ outside the unsteady rectangle {unsteady}"
    return f"{len(pixels)} pixels differ" if pixels else None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    befores, after = [Path(p) for p in sys.argv[1].split(",")], Path(sys.argv[2])
    before = befores[0]
    names = sorted(p.relative_to(before) for p in before.rglob("*.png"))
    others = sorted(p.relative_to(after) for p in after.rglob("*.png"))
    if not names:
        sys.exit(f"no pictures under {before}")
    failures = 0
    unsteady = []
    for name in sorted(set(others) - set(names)):
        print(f"{name}: only in {after}")
        failures += 1
    for name in names:
        if not (after / name).exists():
            print(f"{name}: missing in {after}")
            failures += 1
            continue
        problem = judge(befores, after, name)
        if problem == "unsteady":
            unsteady.append(str(name))
        elif problem:
            print(f"{name}: {problem}")
            failures += 1
    if unsteady:
        print(f"unsteady, differing only where the before runs differ: {', '.join(unsteady)}")
    print(f"{len(names)} pictures compared, {failures} differ")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
