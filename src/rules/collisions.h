// collisions.h — the bounce of a ball's direction, and the collision and exit
// passes run once per PLAYING tick. The plain geometry is in geometry.h;
// rounding follows the same rules as there.
#pragma once

#include "rules/geometry.h"
#include "rules/sound.h"
#include "rules/world.h"

namespace glimmora {

// One side of a ball's collision box, as a segment.
struct Side {
    float x1, y1, x2, y2;
};

// bounce.cpp
// Whether isect finds the box side (as the first segment) crossing the other.
bool side_crosses(const Side& side, float x1, float y1, float x2, float y2);
void get_surface_normal(const Vector& s, Vector& n);         // fills n, magnitude included
double dot(const Ball& ball, const Vector& v);               // ball direction . v, unrounded
void project(const Ball& ball, const Vector& n, Vector& p);  // fills p.x, p.y
void scale(Vector& v, float factor);
void reflect(const Ball& ball, const Vector& s, Vector& r);  // mirror about s; fills r
// Replaces the ball's direction by its mirror image about the segment.
void bounce_off(Ball& ball, float x1, float y1, float x2, float y2);

// collide_arena.cpp — bounces off paddles and the live arena lines, a SOUND_BOUNCE each.
void collide_paddles(Ball* balls, const Paddle* paddles, SoundOut& sound);
void collide_lines(Ball* balls, const Line* lines, SoundOut& sound);

// collide_blocks.cpp
// Index of the alive block whose centre is nearest (x, y); 0 when none is alive.
int closest_block(float x, float y, const Block* blocks, unsigned count);
// Each active ball against its nearest block: hit, wear down, break, score, bounce.
// A SOUND_BLOCK for every block hit.
void collide_blocks(Ball* balls, Block* blocks, Player* player, unsigned ball_count, unsigned block_count,
                    SoundOut& sound);

// exits.cpp — both report on the main ball and take extra balls out of play.
bool out_of_board(Ball* balls, unsigned count);  // true when the main ball left the board
bool hit_escape(Ball* balls, unsigned count);    // true when the main ball is in the escape box

}  // namespace glimmora
