"""Reads a browser's screenshot with Pillow: finds the block that differs
from the page's colour at the top-left, prints its width and height, and
for each cell named "ROW,COL" of an 80 x 25 grid laid over that block, the
cell's most common colour (its background) and the colour in it farthest
from that one (the darkest or brightest ink of its glyph).

usage: screenshot_cells.py FILE PAGE_COLOUR ROW,COL...
"""
import sys

from PIL import Image


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb[:3]


def distance(a, b):
    return sum((x - y) * (x - y) for x, y in zip(a, b))


def main():
    image = Image.open(sys.argv[1]).convert("RGB")
    page = tuple(int(sys.argv[2][i:i + 2], 16) for i in (1, 3, 5))
    width, height = image.size
    columns = [x for x in range(width) if image.getpixel((x, 2)) != page]
    rows = [y for y in range(height) if image.getpixel((2, y)) != page]
    left, right, top, bottom = columns[0], columns[-1] + 1, rows[0], rows[-1] + 1
    print("block %d %d" % (right - left, bottom - top))
    cell_width = (right - left) / 80.0
    cell_height = (bottom - top) / 25.0
    for cell in sys.argv[3:]:
        row, col = (int(part) for part in cell.split(","))
        x0 = int(left + (col - 1) * cell_width + 0.5)
        x1 = int(left + col * cell_width)
        y0 = int(top + (row - 1) * cell_height + 0.5)
        y1 = int(top + row * cell_height)
        counts = {}
        for y in range(y0, y1):
            for x in range(x0, x1):
                pixel = image.getpixel((x, y))
                counts[pixel] = counts.get(pixel, 0) + 1
        background = max(counts, key=lambda colour: counts[colour])
        ink = max(counts, key=lambda colour: distance(colour, background))
        print("cell %d,%d bg %s ink %s" % (row, col, hex_colour(background), hex_colour(ink)))


main()
