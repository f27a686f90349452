#!/usr/bin/env python3
"""Draws the program's pictures into resources/ (run once; the results are committed).

chip.bmp  32 x 32, 16 colours: the common window icon, an integrated-circuit chip
hand.bmp  32 x 16, 16 colours: the OK button's two images (enabled, disabled)
logo.bmp  246 x 49, 24-bit colour: the main window's logo
talvern.ico  the chip as the program file's icon (Windows)
icons/talvern-download-N.png  the chip for the desktop's menu entry, in the
                              sizes a desktop uses (scaled pixel for pixel)
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# The classic 16-colour palette, index -> (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, OLIVE, SILVER, GREY, YELLOW, WHITE, TEAL = 0, 3, 7, 8, 11, 15, 6


def write_bmp4(path, rows):
    """rows: top-down list of lists of palette indexes."""
    height, width = len(rows), len(rows[0])
    stride = ((width + 1) // 2 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, width, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < width else 0
            line.append(hi << 4 | lo)
        data += line + bytes(stride - len(line))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def write_ico4(path, rows):
    """A one-image icon: the 4-bit picture and an AND mask that hides nothing."""
    height, width = len(rows), len(rows[0])
    stride = ((width + 1) // 2 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(row[x] << 4 | row[x + 1] for x in range(0, width, 2))
        pixels += line + bytes(stride - len(line))
    mask = bytes((width // 8 + 3) // 4 * 4 * height)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(pixels) + len(mask), 0, 0, 16, 0)
    image = info + palette + pixels + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


def write_png(path, rows):
    """8-bit RGB, one filter byte (none) before each row."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for i in row for c in PALETTE[i]) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def write_bmp24(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):
        line = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in row)
        data += line + bytes(stride - len(line))
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def chip():
    img = [[TEAL] * 32 for _ in range(32)]
    for y in range(6, 26):
        for x in range(8, 24):
            img[y][x] = BLACK if x in (8, 23) or y in (6, 25) else GREY
    for y in range(8, 25, 3):  # pins on both long sides
        for x in list(range(4, 8)) + list(range(24, 28)):
            img[y][x] = SILVER
            img[y + 1][x] = SILVER
    for x in range(14, 18):  # the notch
        img[7][x] = WHITE
    for y, x in ((10, 10), (10, 11), (11, 10), (11, 11)):  # pin-one dot
        img[y][x] = WHITE
    return img


HAND = [
    "................",
    "................",
    "....XXXX........",
    "...X....X.......",
    "..X......XXXXXX.",
    "..X.............X",
    "..X......XXXXXX.",
    "..X.......X.....",
    "..X......XXX....",
    "..X.........X...",
    "..X......XXX....",
    "..X.........X...",
    "...X.....XXX....",
    "....XXXXX.......",
    "................",
    "................",
]


def hand():
    img = [[OLIVE] * 32 for _ in range(16)]
    for half, (outline, fill) in enumerate(((BLACK, YELLOW), (GREY, SILVER))):
        for y, line in enumerate(HAND):
            line = line[:16]
            for x, c in enumerate(line):
                if c == "X":
                    img[y][half * 16 + x] = outline
            # fill between the outline's first and last mark of each row
            marks = [x for x, c in enumerate(line) if c == "X"]
            if len(marks) >= 2:
                for x in range(marks[0] + 1, marks[-1]):
                    if line[x] == "." and 2 < y < 13:
                        img[y][half * 16 + x] = fill
    return img


FONT = {  # 5 x 7
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
}


def logo():
    width, height, scale = 246, 49, 5
    img = [[(0, 40 + y * 2, 110 + y * 2) for x in range(width)] for y in range(height)]
    text = "TALVERN"
    left = (width - len(text) * 6 * scale + scale) // 2
    top = (height - 7 * scale) // 2
    for i, ch in enumerate(text):
        for gy, line in enumerate(FONT[ch]):
            for gx, c in enumerate(line):
                if c == "#":
                    for dy in range(scale):
                        for dx in range(scale):
                            img[top + gy * scale + dy][left + (i * 6 + gx) * scale + dx] = (255, 255, 255)
    return img


if __name__ == "__main__":
    write_bmp4(os.path.join(OUT, "chip.bmp"), chip())
    write_bmp4(os.path.join(OUT, "hand.bmp"), hand())
    write_bmp24(os.path.join(OUT, "logo.bmp"), logo())
    write_ico4(os.path.join(OUT, "talvern.ico"), chip())
    for size in (16, 24, 32, 48, 64, 128, 256):
        rows = chip()
        scaled = [[rows[y * 32 // size][x * 32 // size] for x in range(size)] for y in range(size)]
        write_png(os.path.join(OUT, "icons", "talvern-download-%d.png" % size), scaled)
