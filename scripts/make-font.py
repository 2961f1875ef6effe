#!/usr/bin/python3
"""Makes the game's digital.ttf from DSEG14 Classic Regular (Debian's fonts-dseg).

The segmented face is kept, but narrowed to 60 % and lowered inside its line,
so that every text of the game fits the window at the sizes it is drawn at
(the heads-up line at x 661 and the "4: NET" label at x 705 run off a full-width
face, and a face whose ink starts at the top of its line is cut off at y -5).
The font is under the SIL Open Font License 1.1, whose reserved name "DSEG" a
modified version may not carry: it is renamed "Glimmora Digital".

    make-font.py SOURCE.ttf OUTPUT.ttf
"""
import sys

from fontTools.ttLib import TTFont

WIDTH = 0.60    # horizontal scale of every glyph and advance
HEIGHT = 0.82   # vertical scale of every glyph
ASCENT = 1040   # font units above the baseline; the ink ends 820 below it
DESCENT = 160
FAMILY = "Glimmora Digital"


def main(source, output):
    font = TTFont(source)
    glyf, hmtx = font["glyf"], font["hmtx"]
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

    head, hhea, os2 = font["head"], font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ASCENT, -DESCENT, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ASCENT, -DESCENT, 0
    os2.usWinAscent, os2.usWinDescent = ASCENT, DESCENT
    os2.xAvgCharWidth = round(os2.xAvgCharWidth * WIDTH)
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
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
