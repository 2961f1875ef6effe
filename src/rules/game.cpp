// game.cpp — the six game states, their ticks, the keys, and the state hash; the skills are skills.cpp's.
#include "rules/game.h"

#include <cstddef>

#include "rules/collisions.h"
#include "rules/keys.h"
#include "rules/levels.h"
#include "rules/skills.h"
#include "rules/sound.h"
#include "rules/world.h"

namespace glimmora {

namespace {

void serve_board(Game& g)
{
    init_board(&g.player, g.balls, g.lines, g.paddles, NUM_BALLS, NUM_PADDLES, g.game_speed);
}

void move_paddle_rig(Game& g)
{
    update_angle(g.paddles, g.tilt_rate, NUM_PADDLES);
    update_positions(g.paddles, NUM_PADDLES);
    move_paddles(g.paddles, g.move_rate);
}

void tick_ready(Game& g)
{
    // The new game asked for on the title screen starts here, not at the key.
    if (g.player.start_requested) {
        new_game(&g.player, g.balls, g.lines, g.paddles, NUM_BALLS, NUM_PADDLES);
        g.player.start_requested = 0;
        setup_level(g.blocks, NUM_BLOCKS, g.player.level);
    }
    move_paddle_rig(g);
    g.sound.song_on = 1;
}

void tick_playing(Game& g)
{
    update_balls(g.balls, NUM_BALLS);
    move_paddle_rig(g);
    update_skills(g);
    collide_paddles(g.balls, g.paddles, g.sound);
    collide_lines(g.balls, g.lines, g.sound);
    collide_blocks(g.balls, g.blocks, &g.player, NUM_BALLS, NUM_BLOCKS, g.sound);
    if (out_of_board(g.balls, NUM_BALLS)) {
        g.lost_delay = LOST_TICKS;
        g.state = BALL_LOST;
    }
    // Tested whatever the first test gave: an escape in the same tick wins.
    if (hit_escape(g.balls, NUM_BALLS)) {
        g.cash_in_index = NUM_BLOCKS;
        g.state = ESCAPED;
    }
}

void tick_ball_lost(Game& g)
{
    g.sound.song_on = 0;
    g.lost_delay = g.lost_delay - 1;
    if (g.lost_delay > 0) {
        return;
    }
    g.player.lives = g.player.lives - 1;
    if (g.player.lives > 0) {
        serve_board(g);
        g.state = READY;
    } else {
        if (g.player.score > g.hi_score) {
            g.hi_score = g.player.score;
        }
        g.state = GAME_OVER;
    }
}

void tick_escaped(Game& g)
{
    g.sound.song_on = 0;
    // One slot per tick, from the last cell back to the first; empty slots take their tick too.
    g.cash_in_index = g.cash_in_index - 1;
    Block& b = g.blocks[g.cash_in_index];
    if (b.alive) {
        b.alive = 0;
        g.player.score += b.kind;  // the kind, not the points, and never boosted
        add_cue(g.sound, SOUND_CASH_IN);
    }
    if (g.cash_in_index > 0) {
        return;
    }
    g.player.level = g.player.level + 1;
    if (g.player.level > NUM_LEVELS) {
        g.player.level = 1;
        g.game_speed = float(double(g.game_speed) + SPEED_STEP);
        if (g.game_speed > MAX_SPEED) {
            g.game_speed = MAX_SPEED;
        }
    }
    setup_level(g.blocks, NUM_BLOCKS, g.player.level);
    serve_board(g);
    g.state = READY;
}

// The held flag a key sets and clears, or -1.
int held_slot(int keycode)
{
    switch (keycode) {
    case KEY_UP: return HELD_UP;
    case KEY_DOWN: return HELD_DOWN;
    case KEY_LEFT: return HELD_LEFT;
    case KEY_RIGHT: return HELD_RIGHT;
    default: return -1;
    }
}

// The game's own figures, on the title screen; the world zero-filled.
void reset_game(Game& g)
{
    g = Game{};
    g.state = MENU;
    g.game_speed = NEW_GAME_SPEED;
}

// The world of a fresh program: serve, player, paddles, arena lines, no blocks.
void reset_world(Game& g)
{
    serve_balls(g.balls, NUM_BALLS, g.game_speed);
    reset_player(&g.player);
    rest_paddles(g.paddles, NUM_PADDLES);
    reset_lines(g.lines);
    empty_blocks(g.blocks, NUM_BLOCKS);
}

}  // namespace

void handle_event(Game& g, Event event)
{
    clear_cues(g.sound);
    switch (event.kind) {
    case EventKind::KEY_DOWN: key_down(g, event.key); break;
    case EventKind::KEY_UP: key_up(g, event.key); break;
    // Keys let go while another window has focus never come back up here.
    case EventKind::FOCUS_LOST: release_held_keys(g); break;
    case EventKind::TICK: tick(g); break;
    case EventKind::CLOSE: g.done = 1; break;
    }
    update_rates(g);
}

void start_program(Game& g)
{
    reset_game(g);
    reset_world(g);
}

void tick(Game& g)
{
    switch (g.state) {
    case READY: tick_ready(g); break;
    case PLAYING: tick_playing(g); break;
    case BALL_LOST: tick_ball_lost(g); break;
    case ESCAPED: tick_escaped(g); break;
    case MENU:
    case GAME_OVER: break;
    }
}

void key_down(Game& g, int keycode)
{
    const int held = held_slot(keycode);
    if (held >= 0) {
        g.held_keys[held] = 1;
        return;
    }
    switch (keycode) {
    case KEY_ESCAPE:
        // Quits at once, but never during the lost-ball pause or the cash-in.
        if (g.state != BALL_LOST && g.state != ESCAPED) {
            g.done = 1;
        }
        break;
    case KEY_SPACE:
        if (g.state == MENU) {
            g.player.start_requested = 1;
            g.state = READY;
        } else if (g.state == READY && !g.player.start_requested) {
            // Not before the READY tick has set up the new game asked for:
            // a second SPACE in the same tick would play on the old board.
            g.state = PLAYING;
        } else if (g.state == GAME_OVER) {
            g.state = MENU;
        }
        break;
    default:
        if (g.state == PLAYING) {
            use_skill(g, keycode);
        }
        break;
    }
}

void key_up(Game& g, int keycode)
{
    const int held = held_slot(keycode);
    if (held >= 0) {
        g.held_keys[held] = 0;
    }
}

void release_held_keys(Game& g)
{
    for (int32_t& held : g.held_keys) {
        held = 0;
    }
}

void update_rates(Game& g)
{
    // Later tests win: DOWN over UP, RIGHT over LEFT. Outside PLAYING a rate
    // only keeps what it had, while a key of its pair stays held.
    const int32_t* held = g.held_keys;
    const bool playing = g.state == PLAYING;
    if (held[HELD_UP] && playing) {
        g.tilt_rate = -TILT_STEP;
    }
    if (held[HELD_DOWN] && playing) {
        g.tilt_rate = TILT_STEP;
    }
    if (!held[HELD_UP] && !held[HELD_DOWN]) {
        g.tilt_rate = 0.0f;
    }
    if (held[HELD_LEFT] && playing) {
        g.move_rate = -PADDLE_SPEED;
    }
    if (held[HELD_RIGHT] && playing) {
        g.move_rate = PADDLE_SPEED;
    }
    if (!held[HELD_LEFT] && !held[HELD_RIGHT]) {
        g.move_rate = 0.0f;
    }
}

uint64_t hash_game(const Game& g)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&g);
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < sizeof g; i++) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

}  // namespace glimmora
