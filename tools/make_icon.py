#!/usr/bin/env python3
"""Draws the program's icon, a 4 x 4 patch of level tiles with a pen over it,
in the 16 colours of the classic palette, at every size that desktops ask
for: as PNG files, which the Linux editor carries and which are installed to
the icon theme, and as one Windows icon file with all sizes, the 32 x 32 one
as a 16-colour bitmap, which is the window's own.

    tools/make_icon.py [FOLDER]     (default ui/icons)
"""

import os
import struct
import sys
import zlib

PALETTE = {
    ".": "#000000", "r": "#800000", "g": "#008000", "y": "#808000",
    "b": "#000080", "m": "#800080", "c": "#008080", "l": "#C0C0C0",
    "d": "#808080", "R": "#FF0000", "G": "#00FF00", "Y": "#FFFF00",
    "B": "#0000FF", "M": "#FF00FF", "C": "#00FFFF", "W": "#FFFFFF",
}

# The patch of tiles: brick, grass, water, gem, stone.
TILES = [
    "bbgs",
    "bgwg",
    "gwwj",
    "sgjb",
]


def tile_pixel(kind, x, y, n):
    """Colour of pixel (x, y) of an n x n tile."""
    if kind == "b":  # bricks in two courses, dark mortar
        course = y * 2 // n
        if y % (n // 2) == n // 2 - 1:
            return "d"
        offset = 0 if course == 0 else n // 2
        return "d" if (x + offset) % n == n - 1 else ("R" if (x + y) % 5 else "r")
    if kind == "g":
        return "G" if (x * 3 + y * 5) % 7 == 0 else "g"
    if kind == "w":
        return "C" if (x + 2 * (y % 3)) % 6 == 0 else "B"
    if kind == "j":
        cx, cy = abs(2 * x - n + 1), abs(2 * y - n + 1)
        if cx + cy < n - 1:
            return "W" if x < n // 2 and y < n // 2 and cx + cy > n // 2 else "Y"
        return "y" if cx + cy < n + 1 else "l"
    return "l" if (x // 2 + y // 2) % 3 else "d"


def draw(size):
    n = size // 4
    pixels = [[tile_pixel(TILES[y // n][x // n], x % n, y % n, n) for x in range(size)] for y in range(size)]
    # A pen across the patch, its nib at the lower left.
    half_width = size / 9
    tip = size / 4
    length = size * 1.25
    for y in range(size):
        for x in range(size):
            along = ((x + 0.5) - 1.5 + (size - 1.5 - (y + 0.5))) / 2 ** 0.5
            across = ((x + 0.5) - 1.5 - (size - 1.5 - (y + 0.5))) / 2 ** 0.5
            if along < 0 or along > length:
                continue
            reach = half_width * min(1.0, along / tip)
            if abs(across) > reach + 0.5:
                continue
            if along < tip / 3:
                colour = "."
            elif abs(across) > reach - 0.9:
                colour = "."
            elif along < tip:
                colour = "W" if across < 0 else "l"
            elif along > length - size / 8:
                colour = "R"
            else:
                colour = "M" if across < 0 else "m"
            pixels[y][x] = colour
    return ["".join(row) for row in pixels]


SIZES = (16, 24, 32, 48, 64, 128, 256)
# The size drawn as a 16-colour bitmap in the Windows icon; the others are PNG.
BITMAP_SIZE = 32


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + b"".join(bytes.fromhex(PALETTE[c][1:]) for c in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bitmap_16_colours(rows):
    """An icon image as Windows keeps one: a BITMAPINFOHEADER, the palette, the
    pixels at 4 bits from the bottom row up, then an all-opaque mask."""
    size = len(rows)
    keys = list(PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(bytes.fromhex(PALETTE[k][5:7] + PALETTE[k][3:5] + PALETTE[k][1:3]) + b"\0" for k in keys)
    pixels = b""
    for row in reversed(rows):
        line = bytes(keys.index(row[x]) << 4 | keys.index(row[x + 1]) for x in range(0, size, 2))
        pixels += line + b"\0" * (-len(line) % 4)
    mask_line = (size + 31) // 32 * 4
    return header + palette + pixels + b"\0" * (mask_line * size)


def ico(images):
    """A Windows icon file holding images, a list of (size, colours, bits, data)."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, colours, bits, data in images:
        side = size % 256  # 256 is written as 0
        out += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, _, data in images)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "ui/icons"
    images = []
    for size in SIZES:
        rows = draw(size)
        with open(os.path.join(folder, f"tolvane-editor-{size}.png"), "wb") as out:
            out.write(png(rows))
        if size == BITMAP_SIZE:
            images.append((size, 16, 4, bitmap_16_colours(rows)))
        else:
            images.append((size, 0, 24, png(rows)))
    with open(os.path.join(folder, "tolvane-editor.ico"), "wb") as out:
        out.write(ico(images))


if __name__ == "__main__":
    main()
