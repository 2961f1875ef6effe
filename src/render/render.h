// render.h — the palette, the fonts, the text screens and the drawing of the
// world. Every draw_ function draws onto Allegro's current target bitmap (the
// display's back buffer in the game) and keeps nothing between frames.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "world/world.h"

// Made once at start-up by ini_allegro_colors, read-only afterwards.
extern ALLEGRO_COLOR BLACK, WHITE, DARK_RED, RED, LIGHT_RED, GREEN, ORANGE, YELLOW, GREY, BROWN;
// Loaded once by ini_allegro_fonts from "digital.ttf" in the working directory.
extern ALLEGRO_FONT *FONT18, *FONT36, *FONT72;

// The font file every text is drawn with, relative to the working directory.
constexpr const char* FONT_FILE = "digital.ttf";

// screens.cpp
int ini_allegro_addon();   // primitives, font, TTF and image add-ons; 1 when all started
void ini_allegro_colors();
int ini_allegro_fonts();   // 1 when all three sizes loaded
void destroy_fonts();      // for programs that load the fonts more than once (tests)
int rd(float x);           // to a whole pixel: x + 0.5 truncated toward zero
void draw_menu(int hi_score);
void draw_gameover();
void draw_player_stats(const Player* player);   // score, lives, level in the top band
void draw_player_skills(const Player* player);  // the four skill labels, grey while cooling down
void draw_escape();
void draw_rim();                                 // the two red bands and their white lines

// world_draw.cpp
void draw_balls(const Ball* balls, unsigned count);
void draw_paddles(const Paddle* paddles, unsigned count);
void draw_lines(const Line* lines, unsigned count);
void draw_blocks(const Block* blocks, unsigned count);
