// player.cpp — the player record, the four skill countdowns and the board resets.
#include "rules/world.h"

namespace glimmora {

void reset_player(Player* player)
{
    player->score = 0;
    player->lives = 3;
    player->level = 1;
    player->start_requested = 0;
    player->multi_timer = 0;
    player->net_timer = 0;
    player->slow_timer = 0;
    player->boost_timer = 0;
}

// One tick off a skill timer, which stops at 0.
static void count_down(int32_t& timer)
{
    timer = timer - 1;
    if (timer <= 0) {
        timer = 0;
    }
}

void update_multi_skill(Player* player)
{
    count_down(player->multi_timer);
}

void update_net_skill(Player* player, Line* lines)
{
    player->net_timer = player->net_timer - 1;
    if (player->net_timer == NET_COOLDOWN - NET_TICKS) {
        set_net_up(lines, 0);  // the net has stood its time
    }
    if (player->net_timer <= 0) {
        player->net_timer = 0;
    }
}

void update_slow_skill(Player* player, Ball* balls, int count)
{
    player->slow_timer = player->slow_timer - 1;
    if (player->slow_timer == SLOW_COOLDOWN - SLOW_TICKS) {
        set_ball_speed(balls, count, balls[0].base_speed);  // the slow ticks are over
    }
    if (player->slow_timer <= 0) {
        player->slow_timer = 0;
    }
}

void update_boost_skill(Player* player)
{
    count_down(player->boost_timer);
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
    player->multi_timer = 0;
    player->net_timer = 0;
    player->slow_timer = 0;
    player->boost_timer = 0;
}

}  // namespace glimmora
