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

namespace glimmora {

constexpr float SCREEN_W = 800.0f;
constexpr float SCREEN_H = 600.0f;

constexpr int NUM_BALLS = 4;     // 0 is the main ball, 1..3 the MULTI balls
constexpr int NUM_PADDLES = 4;   // bottom, top, left, right
constexpr int NUM_LINES = 8;     // 0..3 corner walls, 4..7 the net
constexpr int NUM_BLOCKS = 180;  // 15 columns x 12 rows, row-major

// Arena geometry, in screen pixels. -------------------------------------------

// The red bands across the top (the heads-up line) and the bottom (the skill labels).
constexpr int TOP_BAND_BOTTOM = 40;
constexpr int BOTTOM_BAND_TOP = 560;

// The escape box around the screen centre; its border is outside it.
constexpr int ESCAPE_LEFT = int(SCREEN_W) / 2 - 30;
constexpr int ESCAPE_RIGHT = int(SCREEN_W) / 2 + 30;
constexpr int ESCAPE_TOP = int(SCREEN_H) / 2 - 10;
constexpr int ESCAPE_BOTTOM = int(SCREEN_H) / 2 + 10;

// The block grid: cell i lies in column i % GRID_COLUMNS and row i / GRID_COLUMNS,
// and its block fills the BLOCK_W x BLOCK_H cell whose top-left corner is
// (GRID_LEFT + BLOCK_W * column, GRID_TOP + BLOCK_H * row).
constexpr int GRID_COLUMNS = 15;
constexpr int GRID_ROWS = 12;
constexpr int GRID_LEFT = 160;
constexpr int GRID_TOP = 144;
constexpr int BLOCK_W = 32;
constexpr int BLOCK_H = 26;
static_assert(GRID_COLUMNS * GRID_ROWS == NUM_BLOCKS, "one block record per cell");

// The bottom paddle's track (the top paddle follows it); the side paddles'
// centres follow along theirs, the left one top to bottom.
constexpr float TRACK_LEFT = 128.0f;
constexpr float TRACK_RIGHT = 672.0f;
constexpr float SIDE_TRACK_TOP = 150.0f;
constexpr float SIDE_TRACK_BOTTOM = 450.0f;

// A ball whose centre is beyond these has left the board.
constexpr float BOARD_LEFT = -10.0f;
constexpr float BOARD_RIGHT = 810.0f;
constexpr float BOARD_TOP = 0.0f;
constexpr float BOARD_BOTTOM = 600.0f;

// The serve and the paddles at rest. -------------------------------------------

// Ball 0 is served just above the bottom paddle, heading up and to the left.
constexpr float SERVE_X = 390.0f;
constexpr float SERVE_Y = 528.0f;
constexpr float SERVE_DX = -0.1f;
constexpr float SERVE_DY = 0.3f;
constexpr float BALL_HALF_SIZE = 2.0f;  // half the collision box, and the drawn radius

// Rest place (x, y, angle) of each paddle: bottom, top, left, right.
constexpr float PADDLE_REST[NUM_PADDLES][3] = {
    {400.0f, 532.0f, 0.0f}, {400.0f, 68.0f, 0.0f}, {28.0f, 280.0f, 270.0f}, {772.0f, 280.0f, 270.0f}};
constexpr float PADDLE_HALF_LEN = 40.0f;
constexpr float PADDLE_SPEED = 1.0f;  // pixels per tick while LEFT or RIGHT is held

// MULTI: each extra ball fans out from the main ball's heading by this change
// of (dx, dy), added in double.
constexpr double MULTI_FAN[NUM_BALLS][2] = {{0.0, 0.0}, {0.1, 0.1}, {-0.1, 0.1}, {-0.1, -0.1}};

// Skills, states and serve speeds, in ticks and pixels per tick. -------------

constexpr int32_t LOST_TICKS = 100;  // the pause after a lost ball

constexpr int32_t SLOW_COOLDOWN = 500;  // from use until SLOW is ready again
constexpr int32_t SLOW_TICKS = 100;     // how long the balls stay slow
constexpr float SLOW_SPEED = 0.5f;
constexpr int32_t BOOST_TICKS = 1000;  // points count double, and BOOST cools down, this long
constexpr int32_t MULTI_COOLDOWN = 4000;
constexpr int32_t NET_COOLDOWN = 3000;
constexpr int32_t NET_TICKS = 100;  // how long the net stands
static_assert(SLOW_TICKS < SLOW_COOLDOWN && NET_TICKS < NET_COOLDOWN, "a skill ends before it is ready again");

constexpr float NEW_GAME_SPEED = 1.5f;  // the serve of a new game
constexpr float SPEED_STEP = 0.5f;      // added to the serve after each round of all the levels
constexpr float MAX_SPEED = 4.0f;

// Paddle tilt, in degrees.
constexpr float TILT_STEP = 0.5f;  // per tick while UP or DOWN is held
constexpr float MAX_TILT = 40.0f;  // either way from rest
constexpr float UPRIGHT = 270.0f;  // rest angle of the side paddles; the others rest at 0
static_assert(PADDLE_REST[2][2] == UPRIGHT && PADDLE_REST[3][2] == UPRIGHT, "the side paddles rest upright");
// The limits catch an angle that has gone at most one degree past them.
static_assert(TILT_STEP <= 1.0f, "a tilt step must not jump past a limit's catch");

struct Ball {
    float x, y;            // centre
    float base_speed;      // serve speed of this board
    float speed;           // current speed; SLOW lowers it for SLOW_TICKS
    float half_w, half_h;  // half the collision box; half_w is also the drawn radius
    int32_t active;        // in play: moved, tested and drawn
    int32_t extra;         // a MULTI ball (drawn orange)
    int32_t on_paddle;     // latched after a paddle bounce until LATCH_RADIUS away (collide_arena.cpp)
    int32_t last_paddle;   // paddle of the last bounce; read only while latched
    float dx, dy;          // direction, y up; not unit length
    float dir_len;         // length of (dx, dy), refreshed before each move
};
static_assert(sizeof(Ball) == 13 * sizeof(int32_t), "flat record of 32-bit fields");

struct Paddle {
    float x, y;   // centre
    float angle;  // tilt; 0 / 360 level, 270 upright, growing clockwise
    float half_len;
    float x1, y1;  // end 1: centre + half_len * (cos, sin)
    float x2, y2;  // end 2: centre - half_len * (cos, sin)
};
static_assert(sizeof(Paddle) == 8 * sizeof(int32_t), "flat record of 32-bit fields");

struct Line {
    float x1, y1, x2, y2;
    int32_t live;  // takes part in collisions and is drawn
};
static_assert(sizeof(Line) == 5 * sizeof(int32_t), "flat record of 32-bit fields");

enum BlockEdge { EDGE_TOP = 0, EDGE_BOTTOM = 1, EDGE_LEFT = 2, EDGE_RIGHT = 3 };

struct Block {
    float x, y;  // top-left corner of its BLOCK_W x BLOCK_H cell
    int32_t alive;
    int32_t points;  // 10 * kind; while BOOST runs, the score takes them twice
    int32_t kind;    // 0 empty, 1..7 colour and value class, 7 the hard block
    int32_t hits;    // hits left before it breaks
    Line edges[4];   // top, bottom, left, right
};
static_assert(sizeof(Block) == 6 * sizeof(int32_t) + 4 * sizeof(Line), "flat record of 32-bit fields");

// Player's fields before the skills' timers; one timer a skill follows them
// (rules/skills.h checks that every timer has its skill).
constexpr int PLAYER_FIELDS = 4;

struct Player {
    int32_t score;
    int32_t lives;
    int32_t level;            // 1 up to NUM_LEVELS (rules/levels.h)
    int32_t start_requested;  // SPACE on the title screen; the next READY tick starts the game
    int32_t multi_timer;      // ticks of cooldown left; a skill is ready at 0
    int32_t net_timer;        // the net stands while above NET_COOLDOWN - NET_TICKS
    int32_t slow_timer;       // the balls are slow while above SLOW_COOLDOWN - SLOW_TICKS
    int32_t boost_timer;      // points count double while above 0
};
static_assert(sizeof(Player) % 4 == 0 && alignof(Player) == 4, "flat record of 32-bit fields");

// One skill's timer in the Player record (rules/skills.h), as tables hold it.
using PlayerTimer = int32_t Player::*;

// balls.cpp
void serve_balls(Ball* balls, int count, float speed);     // serve: ball 0 at SERVE_X, SERVE_Y; extras parked
void update_balls(Ball* balls, int count);                 // one straight move of every active ball
void spawn_multi_ball(Ball* balls, int count);             // release the inactive extras at ball 0
void set_ball_speed(Ball* balls, int count, float speed);  // active balls only

// paddles.cpp
void rest_paddles(Paddle* paddles, int count);
void update_angle(Paddle* paddles, float rate, int count);  // tilt within MAX_TILT of rest
void update_positions(Paddle* paddles, int count);          // end points from centre and angle
void move_paddles(Paddle* paddles, float rate);             // slide all four along their tracks

// lines.cpp
void reset_lines(Line* lines);               // corner walls live, net down
void set_net_up(Line* lines, int32_t live);  // raise or lower the four net lines

// player.cpp
void reset_player(Player* player);
void new_game(Player* player, Ball* balls, Line* lines, Paddle* paddles, int ball_count,
              int paddle_count);  // serves at NEW_GAME_SPEED, score 0, 3 lives
void init_board(Player* player, Ball* balls, Line* lines, Paddle* paddles, int ball_count, int paddle_count,
                float speed);  // fresh serve on the same blocks

}  // namespace glimmora
