// frame.cpp — the title screen, the board or the game-over screen.
#include "view/frame.h"

#include "view/draw.h"

namespace glimmora {

void draw_frame(const Game& g)
{
    switch (g.state) {
    case MENU: draw_menu(g.hi_score); break;
    case GAME_OVER: draw_gameover(); break;
    case READY:
    case PLAYING:
    case BALL_LOST:
    case ESCAPED:
        // Blocks last: a block on the centre cells hides the escape box.
        draw_balls(g.balls, NUM_BALLS);
        draw_paddles(g.paddles, NUM_PADDLES);
        draw_lines(g.lines, NUM_LINES);
        draw_rim();
        draw_player_stats(&g.player);
        draw_player_skills(&g.player);
        draw_escape();
        draw_blocks(g.blocks, NUM_BLOCKS);
        break;
    }
}

Colour background_colour(GameState state)
{
    switch (state) {
    case MENU: return MENU_BLUE;
    case GAME_OVER: return GAME_OVER_GREY;
    default: return BLACK;
    }
}

}  // namespace glimmora
