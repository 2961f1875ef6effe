// paint_allegro.h — the drawing primitives on Allegro, for the desktop: the
// add-ons, the palette mapped to Allegro colours and the three font sizes.
// The primitives draw onto Allegro's current target bitmap (the display's
// back buffer in the game).
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "render/paint.h"

// Loaded once by ini_allegro_fonts from "digital.ttf" in the working directory.
extern ALLEGRO_FONT *FONT18, *FONT36, *FONT72;

// The font file every text is drawn with, relative to the working directory.
constexpr const char* FONT_FILE = "digital.ttf";

int ini_allegro_addon();   // primitives, font, TTF and image add-ons; 1 when all started
void ini_allegro_colors(); // the palette as Allegro colours, once
int ini_allegro_fonts();   // 1 when all three sizes loaded
void destroy_fonts();      // for programs that load the fonts more than once (tests)
ALLEGRO_FONT* font_of(TextSize size);
