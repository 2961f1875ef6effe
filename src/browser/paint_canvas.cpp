// paint_canvas.cpp — browser (Canvas 2D): the paint primitives of view/paint.h.
// Each call hands its figures to the page's painter (page/paint_canvas.js), with the
// colour as 0xRRGGBB taken from the one palette.
#include <emscripten.h>

#include "view/paint.h"

using namespace glimmora;

// clang-format off
EM_JS(void, js_clear, (int rgb), { Module.painter.clear(rgb); });
// Module.painter is looked up anew on each call, so the page must have set it before the first
// paint. x2 and y2 are the opposite corner, not the width and height that Canvas's own fillRect
// takes.
EM_JS(void, js_fill_rect, (float x1, float y1, float x2, float y2, int rgb),
      { Module.painter.fillRect(x1, y1, x2, y2, rgb); });
EM_JS(void, js_stroke_rect, (float x1, float y1, float x2, float y2, int rgb, float thickness),
      { Module.painter.strokeRect(x1, y1, x2, y2, rgb, thickness); });
EM_JS(void, js_line, (float x1, float y1, float x2, float y2, int rgb, float thickness),
      { Module.painter.line(x1, y1, x2, y2, rgb, thickness); });
EM_JS(void, js_circle, (float cx, float cy, float radius, int rgb),
      { Module.painter.circle(cx, cy, radius, rgb); });
// The text crosses as an address in the module's memory; UTF8ToString copies it up to its NUL
// during the call, so the caller's buffer need not outlive it.
EM_JS(void, js_text, (int size, int rgb, float x, float y, int centre, const char* text),
      { Module.painter.text(size, rgb, x, y, centre, UTF8ToString(text)); });
// clang-format on

namespace {

int rgb(Colour colour)
{
    const Rgb& c = PALETTE[colour];
    // Red 0x12, green 0x34 and blue 0x56 give 0x123456; a channel above 255 would spill into its
    // neighbour.
    return c.r << 16 | c.g << 8 | c.b;
}

}  // namespace

void glimmora::paint_clear(Colour colour)
{
    js_clear(rgb(colour));
}

void glimmora::paint_filled_rectangle(float x1, float y1, float x2, float y2, Colour colour)
{
    js_fill_rect(x1, y1, x2, y2, rgb(colour));
}

void glimmora::paint_rectangle(float x1, float y1, float x2, float y2, Colour colour, float thickness)
{
    js_stroke_rect(x1, y1, x2, y2, rgb(colour), thickness);
}

void glimmora::paint_line(float x1, float y1, float x2, float y2, Colour colour, float thickness)
{
    js_line(x1, y1, x2, y2, rgb(colour), thickness);
}

void glimmora::paint_filled_circle(float cx, float cy, float radius, Colour colour)
{
    js_circle(cx, cy, radius, rgb(colour));
}

void glimmora::paint_text(TextSize size, Colour colour, float x, float y, TextAlign align, const char* text)
{
    // The size crosses as its enumerator's number, so renumbering TextSize changes what the
    // painter receives; the alignment becomes 1 for ALIGN_CENTRE, otherwise 0.
    js_text(size, rgb(colour), x, y, align == ALIGN_CENTRE, text);
}
