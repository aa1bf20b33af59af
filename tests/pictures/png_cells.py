"""Reads a PNG with Pillow and prints its size, then for each cell named
"ROW,COL" (1-based, 8 x 16 pixels a cell) its pixels, one line a pixel row,
each pixel as the hexadecimal number of the PC colour it shows (0 black,
1 blue, ... 7 light grey, 8 dark grey, ... F white) or '?' for any other.

usage: png_cells.py FILE ROW,COL...
"""
import sys

from PIL import Image

PC_COLOURS = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]


def digit(pixel):
    if pixel in PC_COLOURS:
        return "%X" % PC_COLOURS.index(pixel)
    return "?"


def main():
    image = Image.open(sys.argv[1]).convert("RGB")
    print("size %d %d" % image.size)
    for cell in sys.argv[2:]:
        row, col = (int(part) for part in cell.split(","))
        print("cell %d,%d" % (row, col))
        for y in range(16):
            print("".join(digit(image.getpixel(((col - 1) * 8 + x, (row - 1) * 16 + y)))
                          for x in range(8)))


main()
