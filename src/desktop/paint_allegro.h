// paint_allegro.h — desktop (Allegro): the drawing primitives of view/paint.h,
// with the add-ons, the palette mapped to Allegro colours and the three font
// sizes. The primitives draw onto Allegro's current target bitmap (the display's
// back buffer in the game), the 800 x 600 picture scaled to fit the window.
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
ALLEGRO_FONT* font_of(glimmora::TextSize size);  // the loaded font of one size, as drawn at a scale of 1

// Where the picture stands in a target of some size, in device pixels: the
// largest whole 800 x 600 picture that fits, its shape kept, centred; the rest
// is black. At 800 x 600 it is the whole target at a scale of 1.
struct PictureView {
    int left, top, width, height;  // the picture's device pixels
    double sx, sy;                 // device pixels per game pixel: width / 800, height / 600
};
PictureView fit_picture(int target_w, int target_h);
// The picture drawn from now on into a target of this size (the window's, after
// a resize). The fonts of the new scale are loaded the first time it is
// needed; false when they could not be (the texts are then drawn from the
// nearest size loaded).
bool set_picture_view(int target_w, int target_h);
const PictureView& picture_view();
