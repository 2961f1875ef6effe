// world.h — the records every subsystem works on, and the world's operations.
//
// Positions are screen pixels of the 800 x 600 window (origin top-left, y down);
// speeds are pixels per tick of the 60 Hz timer; angles are degrees. A ball's
// direction (dx, dy) points y UP: it moves by speed * (dx, -dy) / dir_len.
//
// Every record is a flat run of 32-bit fields. Values are stored as float32 and
// worked out in double; each operation says where a result is rounded back.
#pragma once

#include <cstdint>

constexpr float SCREEN_W = 800.0f;
constexpr float SCREEN_H = 600.0f;

constexpr int NUM_BALLS = 4;      // 0 is the main ball, 1..3 the MULTI balls
constexpr int NUM_PADDLES = 4;    // bottom, top, left, right
constexpr int NUM_LINES = 8;      // 0..3 corner walls, 4..7 the net
constexpr int NUM_BLOCKS = 180;   // 15 columns x 12 rows, row-major

struct Ball {
    float x, y;            // centre
    float base_speed;      // serve speed of this board
    float speed;           // current speed; SLOW lowers it for 100 ticks
    float half_w, half_h;  // half the collision box; half_w is also the drawn radius
    int32_t active;        // in play: moved, tested and drawn
    int32_t extra;         // a MULTI ball (drawn orange)
    int32_t on_paddle;     // latched after a paddle bounce until 20 px away
    int32_t last_paddle;   // paddle of the last bounce; read only while latched
    float dx, dy;          // direction, y up; not unit length
    float dir_len;         // length of (dx, dy), refreshed before each move
};
static_assert(sizeof(Ball) == 13 * 4, "flat record of 32-bit fields");

struct Paddle {
    float x, y;            // centre
    float angle;           // tilt; 0 / 360 level, 270 upright, growing clockwise
    float half_len;
    float x1, y1;          // end 1: centre + half_len * (cos, sin)
    float x2, y2;          // end 2: centre - half_len * (cos, sin)
};
static_assert(sizeof(Paddle) == 8 * 4, "flat record of 32-bit fields");

struct Line {
    float x1, y1, x2, y2;
    int32_t live;          // takes part in collisions and is drawn
};
static_assert(sizeof(Line) == 5 * 4, "flat record of 32-bit fields");

enum BlockEdge { EDGE_TOP = 0, EDGE_BOTTOM = 1, EDGE_LEFT = 2, EDGE_RIGHT = 3 };

struct Block {
    float x, y;            // top-left corner of its 32 x 26 cell
    int32_t alive;
    int32_t points;        // 10 * kind; doubled while BOOST runs
    int32_t kind;          // 0 empty, 1..7 colour and value class, 7 the hard block
    int32_t hits;          // hits left before it breaks
    Line edges[4];         // top, bottom, left, right
};
static_assert(sizeof(Block) == 6 * 4 + 4 * sizeof(Line), "flat record of 32-bit fields");

struct Player {
    int32_t score;
    int32_t lives;
    int32_t level;             // 1..10
    int32_t start_requested;   // SPACE on the title screen; the next READY tick starts the game
    int32_t multi_timer;       // ticks of cooldown left; a skill is ready at 0
    int32_t net_timer;         // the net stands while above 2900
    int32_t slow_timer;        // the balls are slow while above 400
    int32_t boost_timer;       // points count double while above 0
};
static_assert(sizeof(Player) == 8 * 4, "flat record of 32-bit fields");

// balls.cpp
void ini_balls(Ball* balls, int count, float speed);       // serve: ball 0 at (390, 528), extras parked
void update_balls(Ball* balls, int count);                 // one straight move of every active ball
void spawn_multi_ball(Ball* balls, int count);             // release the inactive extras at ball 0
void set_ball_speed(Ball* balls, int count, float speed);  // active balls only

// paddles.cpp
void ini_paddles(Paddle* paddles, int count);
void update_angle(Paddle* paddles, float rate, int count);  // tilt within 40 degrees of rest
void update_positions(Paddle* paddles, int count);          // end points from centre and angle
void move_paddles(Paddle* paddles, float rate);              // slide all four along their tracks

// lines.cpp
void ini_lines(Line* lines);                 // corner walls live, net down
void set_live(Line* lines, int32_t live);    // raise or lower the four net lines

// player.cpp
void ini_player(Player* player);
void update_multi_skill(Player* player);
void update_net_skill(Player* player, Line* lines);               // lowers the net at 2900
void update_slow_skill(Player* player, Ball* balls, int count);   // restores the speed at 400
void update_boost_skill(Player* player);
void new_game(Player* player, Ball* balls, Line* lines, Paddle* paddles,
              int ball_count, int paddle_count);                  // serves at 1.5, score 0, 3 lives
void init_board(Player* player, Ball* balls, Line* lines, Paddle* paddles,
                int ball_count, int paddle_count, float speed);   // fresh serve on the same blocks
