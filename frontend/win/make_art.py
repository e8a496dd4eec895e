#!/usr/bin/env python3
"""Draws the Windows front end's icon (grimhal.ico: a stair going down into
the dark under a dusk sky) and the 8 x 8 pattern of the block character
(grimhal.bmp: rough masonry). Run it from anywhere; it writes beside itself.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def icon_pixels(size):
    """RGBA rows, top row first."""
    s = size / 32.0
    sky_top, sky_low = (40, 24, 72), (236, 120, 52)
    stone, stone_dark, void = (118, 104, 96), (70, 60, 58), (6, 4, 10)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            fx, fy = (x + 0.5) / s, (y + 0.5) / s  # in 32-pixel units
            colour = lerp(sky_top, sky_low, min(fy / 20.0, 1.0))
            # The hillside.
            if fy > 20 - 2 * abs(fx - 16) / 16.0 * 2:
                colour = (34, 30, 36)
            # The arch: a stone ring with a dark opening.
            dx, dy = fx - 16, fy - 16
            r = (dx * dx + max(dy, 0) * 0 + min(dy, 0) ** 2) ** 0.5
            inside_frame = abs(dx) <= 9 and fy >= 9 and (dy >= 0 or r <= 9)
            inside_door = abs(dx) <= 6 and fy >= 12 and (dy >= 0 or r <= 6)
            if inside_frame and fy <= 30:
                colour = stone if (int(fx) + int(fy) // 3) % 5 else stone_dark
            if inside_door and fy <= 30:
                colour = void
                # Steps going down, each narrower and darker.
                for step in range(4):
                    top = 18 + step * 3
                    half = 6 - step * 1.2
                    if top <= fy < top + 1.2 and abs(dx) <= half:
                        colour = lerp((150, 130, 110), void, step / 4.0)
            # A lamp above the door.
            if (fx - 16) ** 2 + (fy - 6.5) ** 2 <= 2.2:
                colour = (255, 226, 120)
            alpha = 255
            if fy > 30.5:
                alpha = 0
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def icon_image(size):
    rows = icon_pixels(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = b''
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + xor + mask


def write_icon(path, sizes):
    images = [icon_image(n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, img in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


# Masonry, drawn with 1 for stone and 0 for a joint. In the file stone is
# bit 0, which a pattern brush paints in the text colour; joints are bit 1,
# painted in the background colour (black).
PATTERN = [
    "01111111",
    "01111111",
    "01111111",
    "00000000",
    "11110111",
    "11110111",
    "11110111",
    "00000000",
]


def write_pattern(path):
    rows = b''
    for line in reversed(PATTERN):
        value = int(''.join('0' if c == '1' else '1' for c in line), 2)
        rows += bytes((value, 0, 0, 0))
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    info = struct.pack('<IiiHHIIiiII', 40, 8, 8, 1, 1, 0, len(rows), 2835, 2835, 2, 2)
    offset = 14 + len(info) + len(palette)
    head = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(head + info + palette + rows)


if __name__ == '__main__':
    write_icon(os.path.join(HERE, 'grimhal.ico'), [16, 32, 48])
    write_pattern(os.path.join(HERE, 'grimhal.bmp'))
