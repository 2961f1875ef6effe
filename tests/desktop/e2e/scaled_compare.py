"""The game's window at some size set against an 800 x 600 picture of the same
game, as a player would check it: the picture placed where the window says
(the largest whole picture that fits, centred), black around it, and every
pixel that the 800 x 600 picture shows in a flat area of one of the game's
colours (its 3 x 3 neighbourhood alike, no smoothed pixel of a text, circle or
slanted line within 2 px) in exactly that colour at the new size. With
--column X Y0 Y1, a column of device pixels through the game's x from Y0 to Y1
(through the rim and the blocks) holds the game's colours alone: no edge along
an axis is smoothed or stretched. With --exact, every pixel of the picture is
the 800 x 600 one's.

    scaled_compare.py REFERENCE.png SHOT.png LEFT TOP WIDTH HEIGHT [--column X Y0 Y1] [--exact]
"""
import subprocess
import sys

# The game's colours (view/screens.cpp's palette).
PALETTE = {(0, 0, 0), (255, 255, 255), (64, 0, 0), (136, 0, 21), (255, 106, 111), (34, 177, 76), (255, 127, 39),
           (255, 242, 0), (85, 85, 85), (185, 122, 87), (112, 146, 190), (195, 195, 195)}


def read(path):
    """A picture's width, height and rows of (r, g, b), through ImageMagick."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    width, height = int(fields[1]), int(fields[2])
    rows = []
    for y in range(height):
        row = data[at + y * width * 3:at + (y + 1) * width * 3]
        rows.append([tuple(row[i:i + 3]) for i in range(0, width * 3, 3)])
    return width, height, rows


def smoothed(rows):
    """Which pixels of the 800 x 600 picture lie within 2 px of one that only an
    edge along an axis does not make: a smoothed one (a text's or a circle's
    edge, not one of the game's colours) or a step of a staircase (a slanted
    line's or a circle's: a colour unlike a neighbour across and one down)."""
    height, width = len(rows), len(rows[0])
    near = [[False] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            c = rows[y][x]
            across = (x > 0 and rows[y][x - 1] != c) or (x + 1 < width and rows[y][x + 1] != c)
            down = (y > 0 and rows[y - 1][x] != c) or (y + 1 < height and rows[y + 1][x] != c)
            if c not in PALETTE or (across and down):
                for sy in range(max(0, y - 2), min(height, y + 3)):
                    for sx in range(max(0, x - 2), min(width, x + 3)):
                        near[sy][sx] = True
    return near


def runs(rows):
    """For each pixel, how many pixels from it rightwards have its colour."""
    out = []
    for row in rows:
        run = [1] * len(row)
        for x in range(len(row) - 2, -1, -1):
            if row[x] == row[x + 1]:
                run[x] = run[x + 1] + 1
        out.append(run)
    return out


def reach(size, device, scale):
    """For each device pixel along an axis, the two game pixels whose centres
    lie either side of its own centre. Each picture shows at a pixel the game's
    colour at the pixel's centre (the window lights a pixel whose centre a shape
    covers, at every scale), and no shape of the game is narrower than a pixel:
    where those two show one colour, so does everything between their centres.
    None for the picture's outermost pixels: the rim's bottom line lies half
    outside the picture, where the 800 x 600 picture's pixels hold no part of
    it and a larger picture's, or a smaller one's by the thin-band rule, do.
    An edge is so held to the 800 x 600 picture's own pixels: one that lies on
    their centres (a 1 px line on a whole pixel) to the half pixel before it."""
    out = []
    for d in range(device):
        first = int((d + 0.5) / scale - 0.5 + 1) - 1  # floor, also for the half pixel before the first centre
        out.append((first, first + 1) if 0 < first and first + 2 < size else None)
    return out


def main(argv):
    ref_path, shot_path = argv[0], argv[1]
    left, top, width, height = (int(v) for v in argv[2:6])
    rest = argv[6:]
    exact = "--exact" in rest
    column = None
    if "--column" in rest:
        i = rest.index("--column")
        column = tuple(float(v) for v in rest[i + 1:i + 4])
    ref_w, ref_h, ref = read(ref_path)
    shot_w, shot_h, shot = read(shot_path)
    faults = []
    sx, sy = width / ref_w, height / ref_h
    # Black around the picture.
    around = sum(1 for y in range(shot_h) for x in range(shot_w)
                 if not (left <= x < left + width and top <= y < top + height) and shot[y][x] != (0, 0, 0))
    if around:
        faults.append(f"{around} pixels around the picture are not black")
    near, run = smoothed(ref), runs(ref)
    along_x, along_y = reach(ref_w, width, sx), reach(ref_h, height, sy)
    compared = differ = exact_differ = 0
    first = None
    for y in range(height):
        shot_row = shot[top + y]
        if exact:
            ref_row = ref[int((y + 0.5) / sy)]
            exact_differ += sum(1 for x in range(width) if shot_row[left + x] != ref_row[int((x + 0.5) / sx)])
        if not along_y[y]:
            continue
        gy0, gy1 = along_y[y]
        band = range(gy0, gy1 + 1)
        for x in range(width):
            if not along_x[x]:
                continue
            gx0, gx1 = along_x[x]
            seen = shot_row[left + x]
            colour = ref[gy0][gx0]
            if colour in PALETTE and all(ref[gy][gx0] == colour and run[gy][gx0] > gx1 - gx0 and
                                         not near[gy][gx0] and not near[gy][gx1] for gy in band):
                compared += 1
                if seen != colour:
                    differ += 1
                    if first is None:
                        first = f"device ({left + x}, {top + y}) is {seen}, game pixels ({gx0}..{gx1}, {gy0}..{gy1}) {colour}"
    print(f"  {shot_path}: picture {width} x {height} at ({left}, {top}), scale {sx:.4f} x {sy:.4f}: "
          f"{compared} pixels in flat areas compared, {differ} differ")
    if differ:
        faults.append(f"{differ} pixels of flat areas differ, first {first}")
    if compared < width * height // 4:
        faults.append(f"only {compared} pixels compared")
    if exact:
        print(f"  {exact_differ} of the picture's {width * height} pixels differ from the 800 x 600 one's")
        if exact_differ:
            faults.append(f"{exact_differ} pixels differ from the 800 x 600 picture")
    if column:
        gx, y0, y1 = column
        x = left + int(gx * sx)
        colours = [shot[y][x] for y in range(top + int(y0 * sy), top + int(y1 * sy))]
        strange = [c for c in colours if c not in PALETTE]
        print(f"  column {x} from game y {y0:g} to {y1:g}: {len(colours)} pixels, {len(set(colours))} colours, "
              f"{len(strange)} outside the palette")
        if strange:
            faults.append(f"the column at device x {x} holds {len(strange)} pixels outside the palette, "
                          f"first {strange[0]}")
        if len(set(colours)) < 4:
            faults.append(f"the column at device x {x} crosses only {sorted(set(colours))}")
    for fault in faults:
        print("  " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
