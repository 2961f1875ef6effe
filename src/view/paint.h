// paint.h — the few primitives every picture of the game is drawn with, and
// the palette. What is drawn is written once, in the draw_ functions; each
// platform implements these primitives once: on Allegro for the desktop
// (desktop/paint_allegro.cpp), on the Canvas 2D API for the browser
// (browser/paint_canvas.cpp), and as a record of the calls on the headless
// platform (headless/paint_headless.cpp). Coordinates are window pixels, as
// in world.h.
#pragma once

#include <cstdint>

namespace glimmora {

// Every colour the game shows.
enum Colour : int32_t {
    BLACK,
    WHITE,
    DARK_RED,
    RED,
    LIGHT_RED,
    GREEN,
    ORANGE,
    YELLOW,
    GREY,
    BROWN,
    MENU_BLUE,       // the title screen's background
    GAME_OVER_GREY,  // the game-over screen's background
    NUM_COLOURS
};

struct Rgb {
    uint8_t r, g, b;
};
extern const Rgb PALETTE[NUM_COLOURS];

// The sizes, in pixels, at which the font digital.ttf is drawn.
enum TextSize : int32_t { TEXT_SMALL = 18, TEXT_MEDIUM = 36, TEXT_LARGE = 72 };
// Left: text starts at x. Centre: text is centred on x. y is the top of the
// line: the baseline lies the font's ascender at that size below it (the
// ascent the font file states, whole pixels, as Allegro's TTF add-on takes it;
// the page takes a digit's fontBoundingBoxAscent, rounded up).
enum TextAlign : int32_t { ALIGN_LEFT, ALIGN_CENTRE };

// The whole picture in one colour.
void paint_clear(Colour colour);
void paint_filled_rectangle(float x1, float y1, float x2, float y2, Colour colour);
void paint_rectangle(float x1, float y1, float x2, float y2, Colour colour, float thickness);
void paint_line(float x1, float y1, float x2, float y2, Colour colour, float thickness);
void paint_filled_circle(float cx, float cy, float radius, Colour colour);
void paint_text(TextSize size, Colour colour, float x, float y, TextAlign align, const char* text);

}  // namespace glimmora
