// draw.h — the title and game-over screens, the heads-up display, the escape
// box, the rim and the world, drawn through the primitives of paint.h. Nothing
// here knows the platform, and nothing is kept between frames.
#pragma once

#include "rules/world.h"
#include "view/paint.h"

namespace glimmora {

// screens.cpp
int to_pixel(float x);  // to a whole pixel: x + 0.5 truncated toward zero
void draw_menu(int hi_score);
void draw_gameover();
void draw_player_stats(const Player* player);   // score, lives, level in the top band
void draw_player_skills(const Player* player);  // a label a skill, grey while cooling down
float skill_label_left(int skill);              // where a skill's label starts, in SKILLS order
void draw_escape();
void draw_rim();  // the two red bands and their white lines

// world_draw.cpp
void draw_balls(const Ball* balls, unsigned count);
void draw_paddles(const Paddle* paddles, unsigned count);
void draw_lines(const Line* lines, unsigned count);
void draw_blocks(const Block* blocks, unsigned count);

}  // namespace glimmora
