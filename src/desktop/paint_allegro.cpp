// paint_allegro.cpp — desktop (Allegro primitives and TTF add-ons): the paint
// primitives of view/paint.h, one Allegro call each.
#include "desktop/paint_allegro.h"

#include <initializer_list>

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

using namespace glimmora;

namespace {

// Loaded once by load_allegro_fonts.
ALLEGRO_FONT *FONT18, *FONT36, *FONT72;
ALLEGRO_COLOR COLOURS[NUM_COLOURS];  // PALETTE, mapped by map_allegro_colours

}  // namespace

bool start_allegro_addons()
{
    const bool primitives = al_init_primitives_addon();
    const bool font = al_init_font_addon();
    const bool ttf = al_init_ttf_addon();
    const bool image = al_init_image_addon();
    return primitives && font && ttf && image;
}

void map_allegro_colours()
{
    for (int i = 0; i < NUM_COLOURS; i++) {
        COLOURS[i] = al_map_rgb(PALETTE[i].r, PALETTE[i].g, PALETTE[i].b);
    }
}

bool load_allegro_fonts()
{
    FONT18 = al_load_font(FONT_FILE, TEXT_SMALL, 0);
    FONT36 = al_load_font(FONT_FILE, TEXT_MEDIUM, 0);
    FONT72 = al_load_font(FONT_FILE, TEXT_LARGE, 0);
    return FONT18 && FONT36 && FONT72;
}

bool fonts_usable()
{
    // Every letter, digit and sign the game's texts are made of.
    constexpr const char* DRAWN = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:/";
    for (TextSize size : {TEXT_SMALL, TEXT_MEDIUM, TEXT_LARGE}) {
        const ALLEGRO_FONT* font = font_of(size);
        const int line = al_get_font_line_height(font);
        if (line < size / 2 || line > 3 * size) {
            return false;
        }
        for (const char* c = DRAWN; *c; c++) {
            int x, y, w, h;
            if (!al_get_glyph_dimensions(font, *c, &x, &y, &w, &h) || w <= 0 || h <= 0 || w > 2 * size ||
                h > 2 * size || x < -size || x > size || y < -size || y > 2 * size) {
                return false;
            }
        }
    }
    return true;
}

void destroy_fonts()
{
    for (ALLEGRO_FONT** font : {&FONT18, &FONT36, &FONT72}) {
        if (*font) {
            al_destroy_font(*font);
            *font = nullptr;
        }
    }
}

ALLEGRO_FONT* font_of(TextSize size)
{
    switch (size) {
    case TEXT_SMALL: return FONT18;
    case TEXT_MEDIUM: return FONT36;
    case TEXT_LARGE: return FONT72;
    }
    return FONT36;
}

void glimmora::paint_clear(Colour colour)
{
    al_clear_to_color(COLOURS[colour]);
}

void glimmora::paint_filled_rectangle(float x1, float y1, float x2, float y2, Colour colour)
{
    al_draw_filled_rectangle(x1, y1, x2, y2, COLOURS[colour]);
}

void glimmora::paint_rectangle(float x1, float y1, float x2, float y2, Colour colour, float thickness)
{
    al_draw_rectangle(x1, y1, x2, y2, COLOURS[colour], thickness);
}

void glimmora::paint_line(float x1, float y1, float x2, float y2, Colour colour, float thickness)
{
    al_draw_line(x1, y1, x2, y2, COLOURS[colour], thickness);
}

void glimmora::paint_filled_circle(float cx, float cy, float radius, Colour colour)
{
    al_draw_filled_circle(cx, cy, radius, COLOURS[colour]);
}

void glimmora::paint_text(TextSize size, Colour colour, float x, float y, TextAlign align, const char* text)
{
    al_draw_text(font_of(size), COLOURS[colour], x, y,
                 align == ALIGN_CENTRE ? ALLEGRO_ALIGN_CENTRE : ALLEGRO_ALIGN_LEFT, text);
}
