#!/usr/bin/env python3
"""Checks the editor's pictures against what the product expects of them.

Usage: check_pictures.py [pictures dir]   (default: resources/pictures)

Standard library only: the PNGs are parsed and decoded here, independently of
the generator and of JUCE, so a fault in either can't hide itself.
"""

import os
import struct
import sys
import zlib

EXPECTED = {
    "blender_back.png": (780, 871),
    "blender_front.png": (774, 871),
    "eq_dark.png": (19, 130),
    "eq_light.png": (19, 130),
    "front_big_btn_clicked.png": (151, 43),
    "front_big_btn_regular.png": (151, 43),
    "large_knob.png": (196, 196),
    "large_knob_base.png": (231, 230),
    "lid_back.png": (613, 82),
    "lid_front.png": (613, 82),
    "small_knob_00.png": (47, 47),
    "small_knob_01.png": (48, 47),
    "small_knob_02.png": (47, 47),
    "small_knob_03.png": (47, 47),
    "small_knob_base_01.png": (66, 64),
    "small_knob_base_02.png": (66, 64),
    "turbo_off.png": (75, 32),
    "turbo_on.png": (75, 32),
    "wooden_btn_clicked.png": (84, 30),
    "wooden_btn_regular.png": (92, 33),
}

LAST_GLASS_ROW = 352

failures = []


def fail(name, message):
    failures.append(f"{name}: {message}")


def read_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, chunks = 8, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        ctype = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(ctype + body) & 0xFFFFFFFF != crc:
            raise ValueError(f"bad CRC in {ctype!r}")
        chunks.append((ctype.decode("ascii"), body))
        pos += 12 + length
        if ctype == b"IEND":
            break
    if pos != len(data):
        raise ValueError("bytes after IEND")
    return chunks


def decode_rgba(width, height, idat):
    raw = zlib.decompress(idat)
    stride = width * 4
    if len(raw) != height * (stride + 1):
        raise ValueError("unexpected image data length")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ftype == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 0xFF
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif ftype == 3:
            for i in range(stride):
                left = line[i - 4] if i >= 4 else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif ftype == 4:
            for i in range(stride):
                a = line[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        elif ftype != 0:
            raise ValueError(f"unknown filter {ftype}")
        rows.append(line)
        prev = line
    return rows


def alpha_rows(rows):
    return [row[3::4] for row in rows]


def check_file(path, name):
    data = open(path, "rb").read()
    chunks = read_chunks(data)
    types = [t for t, _ in chunks]

    # Exactly IHDR, pHYs, one or more IDAT, IEND.
    if len(types) < 4 or types[0] != "IHDR" or types[1] != "pHYs" or types[-1] != "IEND" \
            or any(t != "IDAT" for t in types[2:-1]):
        fail(name, f"chunk layout {types}")

    ihdr = chunks[0][1]
    width, height, depth, ctype, comp, filt, interlace = struct.unpack(">IIBBBBB", ihdr)
    if (width, height) != EXPECTED[name]:
        fail(name, f"size {width}x{height}, expected {EXPECTED[name]}")
    if (depth, ctype, comp, filt, interlace) != (8, 6, 0, 0, 0):
        fail(name, f"IHDR depth/colour/compression/filter/interlace = {depth}/{ctype}/{comp}/{filt}/{interlace}")

    phys = dict(chunks).get("pHYs", b"")
    if phys != struct.pack(">IIB", 2834, 2834, 1):
        fail(name, f"pHYs {phys.hex()}")

    rows = decode_rgba(width, height, b"".join(b for t, b in chunks if t == "IDAT"))
    alpha = alpha_rows(rows)

    ring = list(alpha[0]) + list(alpha[-1]) + [r[0] for r in alpha] + [r[-1] for r in alpha]
    if max(ring) != 0:
        fail(name, "outermost pixel ring is not fully transparent")

    info = {"size": len(data), "alpha": alpha, "rows": rows, "width": width, "height": height}
    return info


def check_blender(name, info):
    alpha, width = info["alpha"], info["width"]
    glass_max = max(max(r) for r in alpha[:LAST_GLASS_ROW + 1])
    if glass_max >= 255:
        fail(name, f"an opaque pixel in the jar rows (max alpha {glass_max})")

    # The jar body: most common alpha over the visualiser's trapezoid core.
    x0, x1 = (330, 460) if name == "blender_front.png" else (290, 420)
    hist = {}
    for y in range(60, 280):
        for x in range(x0, x1):
            a = alpha[y][x]
            hist[a] = hist.get(a, 0) + 1
    body_alpha = max(hist, key=hist.get)
    if abs(body_alpha - 92) > 4:
        fail(name, f"jar body alpha {body_alpha}, expected about 92")

    # From the collar down, a translucent pixel must lie on the outline: next
    # to a transparent one (a slanted edge spreads its anti-aliasing over a
    # few pixels of a row).
    partial_rows = []
    height = len(alpha)
    for y in range(LAST_GLASS_ROW + 1, height):
        row = alpha[y]
        if max(row) == 0:
            continue
        if max(row) < 255:
            partial_rows.append(y)
            continue
        for x in range(width):
            if 0 < row[x] < 255:
                near = any(alpha[yy][xx] == 0
                           for yy in range(max(LAST_GLASS_ROW + 1, y - 1), min(height, y + 2))
                           for xx in range(max(0, x - 4), min(width, x + 5)))
                if not near:
                    fail(name, f"translucent pixel inside the outline at ({x}, {y})")
                    return "-"
    if alpha[LAST_GLASS_ROW + 1][width // 2] != 255:
        fail(name, "collar does not start at row 353")
    if len(partial_rows) > 2:
        fail(name, f"rows with only edge pixels: {partial_rows}")

    # The visualiser's fill, drawn beneath the picture's upper half, must lie
    # wholly behind glass: its trapezoid mapped into picture pixels.
    left = 68 if name == "blender_front.png" else 30
    sx, sy = width / 624.0, 435.0 / 348.0
    top, bottom = (-12 + 32.4) * sy, (-12 + 291.6) * sy
    uncovered = 0
    for y in range(int(top) + 1, int(bottom)):
        t = (y / sy - (-12 + 32.4)) / 259.2
        xl = (left + 53 + 24 * t) * sx
        xr = (left + 477 - 24 * t) * sx
        uncovered += sum(1 for x in range(int(xl) + 1, int(xr)) if alpha[y][x] < 80)
    if uncovered:
        fail(name, f"{uncovered} pixels of the visualiser's jar area are not behind glass")

    return f"glass max alpha {glass_max}, body alpha {body_alpha}, solid from row {LAST_GLASS_ROW + 1}, edge-only rows {partial_rows}"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "pictures")
    infos = {}

    for name in sorted(EXPECTED):
        path = os.path.join(directory, name)
        if not os.path.exists(path):
            fail(name, "missing")
            continue
        try:
            infos[name] = check_file(path, name)
        except ValueError as error:
            fail(name, str(error))

    notes = {}
    for name in ("blender_front.png", "blender_back.png"):
        if name in infos:
            notes[name] = check_blender(name, infos[name])

    if "wooden_btn_clicked.png" in infos:
        top = max(max(r) for r in infos["wooden_btn_clicked.png"]["alpha"])
        notes["wooden_btn_clicked.png"] = f"max alpha {top}"
        if top >= 255:
            fail("wooden_btn_clicked.png", "has an opaque pixel")

    if "wooden_btn_regular.png" in infos:
        info = infos["wooden_btn_regular.png"]
        middle = info["alpha"][info["height"] // 2]
        if min(middle[4:-4]) < 255:
            fail("wooden_btn_regular.png", "is not opaque across its middle")

    for name in ("eq_dark.png", "eq_light.png"):
        if name in infos:
            column = [r[9] for r in infos[name]["alpha"]]
            runs = sum(1 for y in range(len(column)) if column[y] > 0 and (y == 0 or column[y - 1] == 0))
            notes[name] = f"{runs} segments"
            if runs != 17:
                fail(name, f"{runs} segments, expected 17")

    a, b = infos.get("small_knob_base_01.png"), infos.get("small_knob_base_02.png")
    if a and b:
        diffs = [(x, y) for y in range(a["height"]) for x in range(a["width"])
                 if a["rows"][y][x * 4:x * 4 + 4] != b["rows"][y][x * 4:x * 4 + 4]]
        faint = all(a["alpha"][y][x] <= 4 and b["alpha"][y][x] <= 4 for x, y in diffs)
        notes["small_knob_base_02.png"] = f"differs from _01 in {len(diffs)} pixels {diffs}"
        if len(diffs) != 2 or not faint:
            fail("small_knob_base_02.png", "should differ from _01 in exactly two nearly transparent pixels")

    for name in sorted(EXPECTED):
        if name in infos:
            extra = notes.get(name, "")
            print(f"{name:28s} {infos[name]['width']:4d} x {infos[name]['height']:<4d} {infos[name]['size']:7d} bytes  {extra}")

    if failures:
        print("\nFAILED:")
        for f in failures:
            print("  " + f)
        return 1

    print("\nall pictures OK: chunks IHDR, pHYs(2834/m), IDAT..., IEND; 8-bit RGBA, not interlaced; clear outer ring")
    return 0


if __name__ == "__main__":
    sys.exit(main())
