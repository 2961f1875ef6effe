// frame.h — what one frame of the game shows, state by state.
#pragma once

#include <allegro5/allegro.h>

#include "shell/game.h"

// Draws the current state's frame onto the current target bitmap.
void draw_frame(const Game& g);
// The colour the back buffer is cleared to after a flip in this state.
ALLEGRO_COLOR background_colour(GameState state);
