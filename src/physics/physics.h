// physics.h — segment geometry, the bounce of a ball's direction, and the
// collision and exit passes run once per PLAYING tick.
//
// Sums and products are carried in double (never wider: see the build's
// -ffp-contract=off and the check below) and rounded to float32 exactly where
// each function says, so every machine computes the same bits.
#pragma once

#include <cfloat>

#include "world/world.h"

static_assert(FLT_EVAL_METHOD == 0, "float and double arithmetic must not be carried wider");

// A two-dimensional vector; a ball's (dx, dy, dir_len) has the same layout.
struct Vector {
    float x, y;
    float magnitude;  // as last computed by get_magnitude
};

// One side of a ball's collision box, as a segment.
struct Side {
    float x1, y1, x2, y2;
};

// geometry.cpp
// 1 when segment (x1,y1)-(x2,y2) and segment (x3,y3)-(x4,y4) cross at interior
// points of both; touching an end point, parallel or collinear gives 0.
int isect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
// isect with a box side as the first segment.
int side_crosses(const Side& side, float x1, float y1, float x2, float y2);
// Euclidean distance, rounded to float32; callers truncate the second point.
float distance(float x1, float y1, int32_t x2, int32_t y2);
// value mapped linearly from [in_min, in_max] to [out_min, out_max], unclamped, unrounded.
double map(float value, float in_min, float in_max, float out_min, float out_max);
float radians(float degrees);
float get_magnitude(const Vector& v);
void get_surface_normal(const Vector& s, Vector& n);  // fills n, magnitude included
double dot(const Ball& ball, const Vector& v);       // ball direction . v, unrounded
void project(const Ball& ball, const Vector& n, Vector& p);  // fills p.x, p.y
void scale(Vector& v, float factor);
void reflect(const Ball& ball, const Vector& s, Vector& r);  // mirror about s; fills r
// Replaces the ball's direction by its mirror image about the segment.
void mod_vectors(Ball& ball, float x1, float y1, float x2, float y2);

// col_arena.cpp — bounces off paddles and the live arena lines, SOUND_BOUNCE each.
void col_paddles(Ball* balls, const Paddle* paddles);
void col_lines(Ball* balls, const Line* lines);

// col_blocks.cpp
// Index of the alive block whose centre is nearest (x, y); 0 when none is alive.
int closest_block(float x, float y, const Block* blocks, unsigned count);
// Each active ball against its nearest block: hit, wear down, break, score, bounce.
void col_blocks(Ball* balls, Block* blocks, Player* player, unsigned ball_count,
                unsigned block_count);

// exits.cpp — both report on the main ball and take extra balls out of play.
int out_of_board(Ball* balls, unsigned count);  // 1 when the main ball left the board
int hit_escape(Ball* balls, unsigned count);    // 1 when the main ball is in the escape box

// The escape box around the screen centre; the border is outside it.
constexpr int ESCAPE_LEFT = 800 / 2 - 30;
constexpr int ESCAPE_RIGHT = 800 / 2 + 30;
constexpr int ESCAPE_TOP = 600 / 2 - 10;
constexpr int ESCAPE_BOTTOM = 600 / 2 + 10;
