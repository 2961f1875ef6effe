// player.cpp — the player record and the board resets.
#include "rules/skills.h"
#include "rules/world.h"

namespace glimmora {

void reset_player(Player* player)
{
    player->score = 0;
    player->lives = 3;
    player->level = 1;
    player->start_requested = 0;
    reset_skills(*player);
}

void new_game(Player* player, Ball* balls, Line* lines, Paddle* paddles, int ball_count, int paddle_count)
{
    // Always at this speed, whatever the serve has grown to in the last game.
    serve_balls(balls, ball_count, NEW_GAME_SPEED);
    reset_player(player);
    rest_paddles(paddles, paddle_count);
    reset_lines(lines);
}

void init_board(Player* player, Ball* balls, Line* lines, Paddle* paddles, int ball_count, int paddle_count,
                float speed)
{
    serve_balls(balls, ball_count, speed);
    rest_paddles(paddles, paddle_count);
    reset_lines(lines);
    reset_skills(*player);
}

}  // namespace glimmora
