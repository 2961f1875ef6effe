// world_draw.cpp — balls, paddles, walls and net, and blocks.
#include "view/draw.h"

namespace glimmora {

// Centres are rounded to whole pixels for painting only: a ball at (100.5, 200.49) appears at
// (101, 200) and keeps its stored fraction.
void draw_balls(const Ball* balls, unsigned count)
{
    for (unsigned i = 0; i < count; i++) {
        const Ball& b = balls[i];
        if (b.active) {
            paint_filled_circle(to_pixel(b.x), to_pixel(b.y), b.half_w, b.extra ? ORANGE : WHITE);
        }
    }
}

// End points are read as stored, so update_positions must run after a move or tilt, or the line
// and green dots lag behind the red centre.
void draw_paddles(const Paddle* paddles, unsigned count)
{
    for (unsigned i = 0; i < count; i++) {
        const Paddle& p = paddles[i];
        paint_line(to_pixel(p.x1), to_pixel(p.y1), to_pixel(p.x2), to_pixel(p.y2), WHITE, 1.0f);
        paint_filled_circle(to_pixel(p.x), to_pixel(p.y), 2.0f, RED);
        paint_filled_circle(to_pixel(p.x1), to_pixel(p.y1), 2.0f, GREEN);
        paint_filled_circle(to_pixel(p.x2), to_pixel(p.y2), 2.0f, GREEN);
    }
}

// The index picks the style, so the array must be passed from its first wall.
void draw_lines(const Line* lines, unsigned count)
{
    for (unsigned i = 0; i < count; i++) {
        const Line& l = lines[i];
        if (!l.live) {
            continue;
        }
        // Corner walls are thin and white, the net lines thick and brown.
        if (i < 4) {
            paint_line(l.x1, l.y1, l.x2, l.y2, WHITE, 1.0f);
        } else {
            paint_line(l.x1, l.y1, l.x2, l.y2, BROWN, 2.0f);
        }
    }
}

void draw_blocks(const Block* blocks, unsigned count)
{
    static const Colour fill[8] = {BLACK, DARK_RED, RED, LIGHT_RED, ORANGE, YELLOW, GREEN, GREY};
    for (unsigned i = 0; i < count; i++) {
        const Block& b = blocks[i];
        // Kind indexes fill, so the range check also keeps the lookup inside its eight entries.
        if (!b.alive || b.kind < 1 || b.kind > 7) {
            continue;
        }
        paint_filled_rectangle(b.x, b.y, b.x + BLOCK_W, b.y + BLOCK_H, fill[b.kind]);
        // Painted after the fill, which would otherwise cover the outline.
        paint_rectangle(b.x, b.y, b.x + BLOCK_W, b.y + BLOCK_H, BLACK, 1.0f);
    }
}

}  // namespace glimmora
