// frame.h — what one frame of the game shows, state by state.
#pragma once

#include "rules/game.h"
#include "view/paint.h"

namespace glimmora {

// Draws the current state's frame through the paint primitives.
void draw_frame(const Game& g);
// The colour the picture is cleared to after it is shown in this state.
Colour background_colour(GameState state);

}  // namespace glimmora
