#!/usr/bin/python3
"""Makes the game's digital.ttf from DSEG14 Classic Regular (Debian's fonts-dseg).

The segmented face is kept, but narrowed and lowered inside its line, so that
every text of the game fits the window at the sizes it is drawn at (the
heads-up line at x 661 and the "4: NET" label at x 705 run off a full-width
face, and a face whose ink starts at the top of its line is cut off at y -5).
Texts must read as words: the space gets more than half a letter's width, the
colon stands clear of its neighbours, and V is redrawn, since the segment V
reads as "|/".
The font is under the SIL Open Font License 1.1, whose reserved name "DSEG" a
modified version may not carry: it is renamed "Glimmora Digital"; the licence
lets a modified version be marked installable (fsType 0).

    make-font.py SOURCE.ttf OUTPUT.ttf
"""
import os
import sys

from fontTools.ttLib import TTFont

# Seconds from 1904-01-01, where TrueType counts from, to 1970-01-01.
EPOCH_1904 = 2082844800

WIDTH = 0.58    # horizontal scale of every glyph and advance
HEIGHT = 0.82   # vertical scale of every glyph
ASCENT = 1040   # font units above the baseline; the ink ends 820 below it
DESCENT = 160
FAMILY = "Glimmora Digital"
SPACE = 0.55    # the space's advance, in letter advances
COLON = 0.45    # the colon's advance, in letter advances, its dots centred

# V: the two upper verticals of the segment face, then two strokes down to the
# bottom centre (font units of the source face, y up, clockwise outlines).
V_STROKES = [
    [(99, 490), (192, 490), (454, 45), (362, 45)],
    [(624, 490), (717, 490), (454, 45), (362, 45)],
]


def redraw_v(glyf):
    """V from H's upper verticals and two slanted strokes meeting at the bottom."""
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.pens.recordingPen import DecomposingRecordingPen

    h = DecomposingRecordingPen(glyf)
    glyf["H"].draw(h, glyf)
    pen = TTGlyphPen(glyf)
    contour = []
    for op, args in h.value:
        contour.append((op, args))
        if op in ("closePath", "endPath"):
            ys = [y for o, a in contour for (_, y) in a]
            xs = [x for o, a in contour for (x, _) in a]
            upright = max(xs) - min(xs) < 150 and min(ys) >= 500
            if upright:
                for o, a in contour:
                    getattr(pen, o)(*a)
            contour = []
    for stroke in V_STROKES:
        pen.moveTo(stroke[0])
        for point in stroke[1:]:
            pen.lineTo(point)
        pen.closePath()
    glyf["V"] = pen.glyph()


def main(source, output):
    font = TTFont(source)
    glyf, hmtx = font["glyf"], font["hmtx"]
    redraw_v(glyf)
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.isComposite():
            raise SystemExit(f"{source}: composite glyph {name} is not handled")
        if glyph.numberOfContours:
            glyph.coordinates.scale((WIDTH, HEIGHT))
            glyph.coordinates.toInt()
            glyph.recalcBounds(glyf)
        advance, lsb = hmtx[name]
        hmtx[name] = (round(advance * WIDTH), round(lsb * WIDTH))

    letter = hmtx["A"][0]
    hmtx["space"] = (round(letter * SPACE), 0)
    colon = glyf["colon"]
    colon_advance = round(letter * COLON)
    shift = (colon_advance - (colon.xMax - colon.xMin)) // 2 - colon.xMin
    colon.coordinates.translate((shift, 0))
    colon.recalcBounds(glyf)
    hmtx["colon"] = (colon_advance, colon.xMin)

    head, hhea, os2 = font["head"], font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ASCENT, -DESCENT, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ASCENT, -DESCENT, 0
    os2.usWinAscent, os2.usWinDescent = ASCENT, DESCENT
    os2.xAvgCharWidth = round(os2.xAvgCharWidth * WIDTH)
    os2.fsType = 0  # installable
    head.yMax = ASCENT
    hhea.advanceWidthMax = max(advance for advance, _ in hmtx.metrics.values())

    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17):
            names.removeNames(nameID=record.nameID)
    names.setName(FAMILY, 1, 3, 1, 0x409)
    names.setName("Regular", 2, 3, 1, 0x409)
    names.setName(f"{FAMILY} Regular", 3, 3, 1, 0x409)
    names.setName(f"{FAMILY} Regular", 4, 3, 1, 0x409)
    names.setName("GlimmoraDigital-Regular", 6, 3, 1, 0x409)
    names.setName("Narrowed and lowered from DSEG14 Classic Regular for the game GLIMMORA.",
                  10, 3, 1, 0x409)
    # The same bytes from every build: the "modified" stamp is the release's
    # time when the build gives one (SOURCE_DATE_EPOCH), else the source
    # font's own, never the time of the build.
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch is not None:
        head.modified = int(epoch) + EPOCH_1904
    else:
        head.modified = head.created
    font.recalcTimestamp = False
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
