// paint_allegro.cpp — desktop (Allegro primitives and TTF add-ons): the paint
// primitives of view/paint.h, the 800 x 600 picture drawn at the window's
// scale.
//
// At a scale of 1 each primitive is the one Allegro call it always was, and
// the window shows the pixels it always showed. At any other scale nothing is
// drawn small and stretched: every edge that runs along an axis (the rim, the
// blocks, the escape box, the walls at rest, the lines of one pixel) is filled
// as whole device pixels, those whose centres the shape covers, taken by the
// rule OpenGL applies at a scale of 1 (a centre on a left or bottom edge in, on
// a right or top edge out), as the page does; circles and slanted lines are
// drawn at their device size; each text from the font loaded at the size it is
// shown, its glyphs where the scale puts those of the 800 x 600 picture. Below
// a scale of 1, a band too thin to hold a centre keeps the pixel under its
// middle, a circle the pixel under its centre, and a slanted line one device
// pixel of thickness, so that no paddle, line or ball vanishes.
#include "desktop/paint_allegro.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include "rules/world.h"

using namespace glimmora;

namespace {

// Loaded once by load_allegro_fonts: the picture's own sizes.
ALLEGRO_FONT *FONT18, *FONT36, *FONT72;
// Indexed directly by Colour value. Static storage leaves every entry zero until
// map_allegro_colours has run, so that call comes before any painting.
ALLEGRO_COLOR COLOURS[NUM_COLOURS];  // PALETTE, mapped by map_allegro_colours

constexpr TextSize TEXT_SIZES[] = {TEXT_SMALL, TEXT_MEDIUM, TEXT_LARGE};

// The fonts of the scales shown lately, by pixel size: a window resized back
// and forth, or in and out of fullscreen, does not load them again each time.
struct ScaledFont {
    ALLEGRO_FONT* font;
    int pixels;
    unsigned used;  // when it was last asked for, by set_picture_view's count
};
constexpr int KEPT_FONTS = 12;
ScaledFont scaled_fonts[KEPT_FONTS];
unsigned views_set;

PictureView view = {0, 0, int(SCREEN_W), int(SCREEN_H), 1.0, 1.0};
bool at_scale_1 = true;
ALLEGRO_FONT* shown_fonts[3];  // the fonts of view's scale, in TEXT_SIZES order; null at a scale of 1

int index_of(TextSize size)
{
    return size == TEXT_SMALL ? 0 : size == TEXT_MEDIUM ? 1 : 2;
}

ALLEGRO_FONT* font_at(int pixels)
{
    ScaledFont* oldest = &scaled_fonts[0];
    for (ScaledFont& kept : scaled_fonts) {
        if (kept.font && kept.pixels == pixels) {
            kept.used = views_set;
            return kept.font;
        }
        if (!kept.font || (oldest->font && kept.used < oldest->used)) {
            oldest = &kept;
        }
    }
    ALLEGRO_FONT* font = al_load_font(FONT_FILE, pixels, 0);
    if (font) {
        if (oldest->font) {
            al_destroy_font(oldest->font);
        }
        *oldest = {font, pixels, views_set};
    }
    return font;
}

// The device pixels [first, end) whose centres lie in [a, b) scaled, across
// the picture; down it, in (a, b] (OpenGL counts y upwards from the window's
// bottom, so its left-and-bottom rule takes the lower of two rows). Below a
// scale of 1, a band that holds no centre keeps the pixel under its middle.
void span(double a, double b, double scale, int size, bool down, int& first, int& end)
{
    const double low = std::max(0.0, std::min(a, b) * scale);
    const double high = std::min(double(size), std::max(a, b) * scale);
    first = down ? int(std::floor(low - 0.5)) + 1 : int(std::ceil(low - 0.5));
    end = down ? int(std::floor(high - 0.5)) + 1 : int(std::ceil(high - 0.5));
    if (end == first && high > low && scale < 1) {
        first = int(std::floor((low + high) / 2));
        end = first + 1;
    }
}

// The device pixels a rectangle of the game covers, filled: whole pixels in full colour.
void snapped(double x1, double y1, double x2, double y2, Colour colour)
{
    int left, right, top, bottom;
    span(x1, x2, view.sx, view.width, false, left, right);
    span(y1, y2, view.sy, view.height, true, top, bottom);
    if (right > left && bottom > top) {
        al_draw_filled_rectangle(float(view.left + left), float(view.top + top), float(view.left + right),
                                 float(view.top + bottom), COLOURS[colour]);
    }
}

float device_x(float x)
{
    return float(view.left + view.sx * x);
}

float device_y(float y)
{
    return float(view.top + view.sy * y);
}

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
    for (TextSize size : TEXT_SIZES) {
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
    for (ScaledFont& kept : scaled_fonts) {
        if (kept.font) {
            al_destroy_font(kept.font);
        }
        kept = {};
    }
    for (ALLEGRO_FONT*& font : shown_fonts) {
        font = nullptr;
    }
}

ALLEGRO_FONT* font_of(TextSize size)
{
    switch (size) {
    case TEXT_SMALL: return FONT18;
    case TEXT_MEDIUM: return FONT36;
    case TEXT_LARGE: return FONT72;
    }
    // Reached only by a value outside the three sizes, which gets the middle font.
    return FONT36;
}

PictureView fit_picture(int target_w, int target_h)
{
    const double scale = std::min(target_w / double(SCREEN_W), target_h / double(SCREEN_H));
    PictureView v;
    v.width = std::clamp(int(std::lround(SCREEN_W * scale)), 1, std::max(1, target_w));
    v.height = std::clamp(int(std::lround(SCREEN_H * scale)), 1, std::max(1, target_h));
    v.left = std::max(0, (target_w - v.width) / 2);
    v.top = std::max(0, (target_h - v.height) / 2);
    v.sx = v.width / double(SCREEN_W);
    v.sy = v.height / double(SCREEN_H);
    return v;
}

bool set_picture_view(int target_w, int target_h)
{
    view = fit_picture(target_w, target_h);
    at_scale_1 = view.width == int(SCREEN_W) && view.height == int(SCREEN_H);
    views_set++;
    bool loaded = true;
    for (TextSize size : TEXT_SIZES) {
        ALLEGRO_FONT*& shown = shown_fonts[index_of(size)];
        shown = nullptr;
        if (!at_scale_1) {
            shown = font_at(std::max(1, int(std::lround(int(size) * view.sy))));
            loaded = loaded && shown;
        }
    }
    return loaded;
}

const PictureView& picture_view()
{
    return view;
}

void glimmora::paint_clear(Colour colour)
{
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    const int w = al_get_bitmap_width(target), h = al_get_bitmap_height(target);
    if (view.left > 0 || view.top > 0 || view.width < w || view.height < h) {
        al_set_clipping_rectangle(0, 0, w, h);
        al_clear_to_color(COLOURS[BLACK]);  // the window around the picture
    }
    // Nothing drawn spills out of the picture, as nothing spills out of an 800 x 600 window.
    al_set_clipping_rectangle(view.left, view.top, view.width, view.height);
    al_clear_to_color(COLOURS[colour]);
}

void glimmora::paint_filled_rectangle(float x1, float y1, float x2, float y2, Colour colour)
{
    if (at_scale_1) {
        al_draw_filled_rectangle(device_x(x1), device_y(y1), device_x(x2), device_y(y2), COLOURS[colour]);
        return;
    }
    snapped(x1, y1, x2, y2, colour);
}

void glimmora::paint_rectangle(float x1, float y1, float x2, float y2, Colour colour, float thickness)
{
    if (at_scale_1) {
        al_draw_rectangle(device_x(x1), device_y(y1), device_x(x2), device_y(y2), COLOURS[colour], thickness);
        return;
    }
    // As Allegro draws an outline: the band between the rectangle grown and
    // shrunk by half the thickness, as its four sides.
    const double h = thickness / 2.0;
    const double left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    snapped(left - h, top - h, right + h, top + h, colour);
    snapped(left - h, bottom - h, right + h, bottom + h, colour);
    snapped(left - h, top + h, left + h, bottom - h, colour);
    snapped(right - h, top + h, right + h, bottom - h, colour);
}

void glimmora::paint_line(float x1, float y1, float x2, float y2, Colour colour, float thickness)
{
    if (at_scale_1) {
        al_draw_line(device_x(x1), device_y(y1), device_x(x2), device_y(y2), COLOURS[colour], thickness);
        return;
    }
    // A band of the thickness from one end point to the other, with no caps.
    const double h = thickness / 2.0;
    if (y1 == y2) {
        snapped(x1, y1 - h, x2, y1 + h, colour);
    } else if (x1 == x2) {
        snapped(x1 - h, y1, x1 + h, y2, colour);
    } else {
        const double wide = std::max(thickness * (view.sx + view.sy) / 2, 1.0);
        al_draw_line(device_x(x1), device_y(y1), device_x(x2), device_y(y2), COLOURS[colour], float(wide));
    }
}

void glimmora::paint_filled_circle(float cx, float cy, float radius, Colour colour)
{
    const float x = device_x(cx), y = device_y(cy);
    if (at_scale_1) {
        al_draw_filled_circle(x, y, radius, COLOURS[colour]);
        return;
    }
    al_draw_filled_circle(x, y, float(radius * (view.sx + view.sy) / 2), COLOURS[colour]);
    if (view.sx < 1 || view.sy < 1) {
        const float px = std::clamp(std::floor(x), float(view.left), float(view.left + view.width - 1));
        const float py = std::clamp(std::floor(y), float(view.top), float(view.top + view.height - 1));
        al_draw_filled_rectangle(px, py, px + 1, py + 1, COLOURS[colour]);
    }
}

void glimmora::paint_text(TextSize size, Colour colour, float x, float y, TextAlign align, const char* text)
{
    ALLEGRO_FONT* laid_out = font_of(size);
    ALLEGRO_FONT* shown = shown_fonts[index_of(size)];
    if (at_scale_1 || !shown) {
        const int flags = align == ALIGN_CENTRE ? ALLEGRO_ALIGN_CENTRE : ALLEGRO_ALIGN_LEFT;
        al_draw_text(laid_out, COLOURS[colour], device_x(x), device_y(y), flags, text);
        return;
    }
    // The glyphs stand where the scale puts those of the 800 x 600 picture,
    // each on a whole device pixel, on the baseline scaled: the text keeps
    // its width and place at every size, drawn sharp from the larger font.
    float pen = x;
    if (align == ALIGN_CENTRE) {
        const int half_width = al_get_text_width(laid_out, text) / 2;  // as Allegro centres, by whole pixels
        pen -= float(half_width);
    }
    const double baseline = std::round(view.top + view.sy * (y + al_get_font_ascent(laid_out)));
    const float top = float(baseline - al_get_font_ascent(shown));
    al_hold_bitmap_drawing(true);
    for (const char* c = text; *c; c++) {
        const int code = (unsigned char)*c;
        al_draw_glyph(shown, COLOURS[colour], float(std::round(view.left + view.sx * pen)), top, code);
        pen += float(al_get_glyph_advance(laid_out, code, c[1] ? int((unsigned char)c[1]) : int(ALLEGRO_NO_KERNING)));
    }
    al_hold_bitmap_drawing(false);
}
