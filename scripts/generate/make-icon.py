#!/usr/bin/python3
"""Draws the game's icon, and turns a rendering of it into the window icon.

    make-icon.py svg OUTPUT.svg         the icon: the octagonal arena with its red
                                        bands, a block pattern, the escape box,
                                        the four paddles and a ball
    make-icon.py maskable OUTPUT.svg    the same on a full black square, shrunk into
                                        the safe circle that app launchers may crop to
    make-icon.py embed ICON.png OUT.cpp  a C++ source with the PNG's pixels, for
                                        al_set_display_icon before any add-on is up

The PNGs of the hicolor theme are rendered from the SVG with rsvg-convert.
"""
import struct
import sys
import zlib

SIZE = 256
# The game's palette.
BLACK, WHITE, RED, GREEN = "#000000", "#ffffff", "#880015", "#22b14c"
KINDS = ["#400000", "#880015", "#ff6a6f", "#ff7f27", "#fff200", "#22b14c", "#555555"]
# A ring of blocks around the escape box, by kind (0 empty), 7 x 5 cells.
PATTERN = [
    [0, 1, 2, 3, 2, 1, 0],
    [1, 4, 5, 5, 5, 4, 1],
    [2, 6, 0, 0, 0, 6, 2],
    [1, 4, 5, 5, 5, 4, 1],
    [0, 1, 2, 3, 2, 1, 0],
]


def svg():
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
           f'viewBox="0 0 {SIZE} {SIZE}">',
           f'<rect x="8" y="8" width="240" height="240" rx="28" fill="{BLACK}"/>',
           # The red bands with their white lines, as at the top and bottom of the window.
           f'<rect x="8" y="8" width="240" height="36" rx="28" fill="{RED}"/>',
           f'<rect x="8" y="30" width="240" height="14" fill="{RED}"/>',
           f'<rect x="8" y="212" width="240" height="36" rx="28" fill="{RED}"/>',
           f'<rect x="8" y="212" width="240" height="14" fill="{RED}"/>',
           f'<path d="M8 44H248M8 212H248" stroke="{WHITE}" stroke-width="4"/>',
           # The four corner walls close the octagon.
           f'<path d="M8 88L52 44M204 44L248 88M8 168L52 212M204 212L248 168" '
           f'stroke="{WHITE}" stroke-width="6" stroke-linecap="round"/>']
    cell_w, cell_h, left, top = 22, 18, 128 - 7 * 22 // 2, 128 - 5 * 18 // 2
    for row, kinds in enumerate(PATTERN):
        for col, kind in enumerate(kinds):
            if kind:
                out.append(f'<rect x="{left + col * cell_w}" y="{top + row * cell_h}" '
                           f'width="{cell_w}" height="{cell_h}" fill="{KINDS[kind - 1]}" '
                           f'stroke="{BLACK}" stroke-width="2"/>')
    out += [f'<rect x="107" y="120" width="42" height="16" fill="none" stroke="{WHITE}" stroke-width="3"/>',
            # Paddles: bottom, top, left, right, each with its green end points.
            f'<path d="M100 196H156M100 60H156M24 100V156M232 100V156" stroke="{WHITE}" '
            f'stroke-width="6" stroke-linecap="round"/>']
    for x, y in [(100, 196), (156, 196), (100, 60), (156, 60), (24, 100), (24, 156), (232, 100), (232, 156)]:
        out.append(f'<circle cx="{x}" cy="{y}" r="5" fill="{GREEN}"/>')
    out += [f'<circle cx="176" cy="182" r="11" fill="{WHITE}"/>', '</svg>', '']
    return "\n".join(out)


def maskable():
    # Launchers may cut a maskable icon to any shape inside the central circle
    # of 80 % of its width: the whole icon goes inside it, on black to the edges.
    inner = svg().split("\n", 1)[1].rsplit("</svg>", 1)[0]
    shrink = 0.7  # the 240 px arena, corners included, well inside the 80 % circle
    offset = SIZE * (1 - shrink) / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n'
            f'<rect width="{SIZE}" height="{SIZE}" fill="{BLACK}"/>\n'
            f'<g transform="translate({offset:g} {offset:g}) scale({shrink:g})">\n{inner}</g>\n</svg>\n')


def read_png(path):
    """Width, height and RGBA rows of an 8-bit RGBA, non-interlaced PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace:
        raise SystemExit(f"{path}: only 8-bit RGBA, non-interlaced PNGs are handled")
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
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
        rows.append(line)
        prev = line
    return width, height, rows


def embed(png, output):
    width, height, rows = read_png(png)
    pixels = b"".join(rows)
    lines = [", ".join(str(v) for v in pixels[i:i + 24]) for i in range(0, len(pixels), 24)]
    with open(output, "w") as f:
        f.write(f"// Made by scripts/generate/make-icon.py from {png.rsplit('/', 1)[-1]}; do not edit.\n"
                '#include "desktop/window_icon.h"\n\n'
                f"const int WINDOW_ICON_SIZE = {width};\n"
                f"const unsigned char WINDOW_ICON_RGBA[{width * height * 4}] = {{\n    "
                + ",\n    ".join(lines) + "\n};\n")
    if width != height:
        raise SystemExit(f"{png}: the window icon must be square")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "svg":
        open(sys.argv[2], "w").write(svg())
    elif len(sys.argv) == 3 and sys.argv[1] == "maskable":
        open(sys.argv[2], "w").write(maskable())
    elif len(sys.argv) == 4 and sys.argv[1] == "embed":
        embed(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)
