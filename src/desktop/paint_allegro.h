// paint_allegro.h — desktop (Allegro): the drawing primitives of view/paint.h,
// with the add-ons, the palette mapped to Allegro colours and the three font
// sizes. The primitives draw onto Allegro's current target bitmap (the display's
// back buffer in the game).
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "view/paint.h"

// The font file every text is drawn with, relative to the working directory.
constexpr const char* FONT_FILE = "digital.ttf";

bool start_allegro_addons();  // primitives, font, TTF and image add-ons; true when all started
void map_allegro_colours();   // the palette as Allegro colours, once
bool load_allegro_fonts();    // loads the three sizes from FONT_FILE; true when all loaded
// Whether the loaded fonts have every glyph the game's texts use, of a sane
// size: FreeType takes some damaged fonts and then draws nothing, or garbage.
bool fonts_usable();
void destroy_fonts();                            // for programs that load the fonts more than once (tests)
ALLEGRO_FONT* font_of(glimmora::TextSize size);  // the loaded font of one size
