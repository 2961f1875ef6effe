// rules_fuzzer.cpp — a libFuzzer target for the rules: the input drives a
// fresh game the way the event loop does, and after every event and tick the
// world is held to what a reader of its records would expect.
//
// Input, byte by byte (a byte that needs an argument takes the next one):
//   0x00-0x3f  run 1..64 ticks           0x40-0x5f  run 32..1024 ticks
//   0x60-0x9f  key down, 0xa0-0xdf key up: KEYS[(byte - base) % NUM_KEYS]
//   0xe0-0xee  the window loses focus    0xef       the window is closed
//   0xf0-0xf7  key down, the next byte as the key number
//   0xf8-0xff  key up, the next byte as the key number
// After every event the rates are updated, as in the loop. An input stops at
// MAX_TICKS, or when ESCAPE ends the game.
//
// An input starts on the title screen, as a player does, unless its first
// byte is CHOSEN_START: then the next five bytes choose a game that keys
// rarely lead to, set up as the game sets one up: the level (LAST_LEVEL the
// last, whatever their number; any other byte counted round them), the
// serve speed (any step up to the cap), the lives (1..3), how much of the
// board stands (none to nearly all), and the state (the board served and
// waiting, in play (with MULTI's extras out as its cooldown ends, or not), or
// its cash-in begun).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rules/game.h"
#include "rules/keys.h"
#include "rules/levels.h"
#include "rules/skills.h"

using namespace glimmora;

namespace {

constexpr long MAX_TICKS = 20000;  // per input: about five and a half minutes of play

// The game's keys, then numbers it has no use for (a keypad digit, a letter,
// 0, negatives, large). A key new to the game goes at the end, after those,
// so that the seed corpus's bytes go on naming the keys they were written for.
const int KEYS[] = {KEY_LEFT, KEY_RIGHT,  KEY_UP, KEY_DOWN, KEY_SPACE, KEY_1, KEY_2, KEY_3,
                    KEY_4,    KEY_ESCAPE, 38,     1,        0,         -1,    9999};
constexpr int NUM_KEYS = sizeof KEYS / sizeof KEYS[0];

unsigned long long ticks_run;  // over the whole fuzzing run, said at exit

constexpr uint8_t CHOSEN_START = 0xfe;
constexpr size_t CHOSEN_BYTES = 5;
constexpr uint8_t LAST_LEVEL = 0xff;  // the chosen start's level byte for the last level

[[noreturn]] void broken(const char* what, const Game& g)
{
    fprintf(stderr, "rules_fuzzer: %s (state %d, level %d, lives %d, score %d)\n", what, int(g.state),
            int(g.player.level), int(g.player.lives), int(g.player.score));
    abort();
}

#define EXPECT(cond)                     \
    do {                                 \
        if (!(cond))                     \
            broken("broken: " #cond, g); \
    } while (0)

bool finite(float v)
{
    return std::isfinite(v);
}

bool serve_speed(float v)
{
    for (float s = NEW_GAME_SPEED; s <= MAX_SPEED; s += SPEED_STEP) {
        if (v == s) {
            return true;
        }
    }
    return false;
}

bool on_board(const Ball& b)
{
    return b.x >= BOARD_LEFT && b.x <= BOARD_RIGHT && b.y >= BOARD_TOP && b.y <= BOARD_BOTTOM;
}

// What holds after any event or tick.
void check_world(const Game& g)
{
    EXPECT(g.state >= MENU && g.state <= GAME_OVER);
    EXPECT(serve_speed(g.game_speed));
    EXPECT(g.balls[0].active == 1);
    for (const Ball& b : g.balls) {
        EXPECT(finite(b.x) && finite(b.y) && finite(b.dx) && finite(b.dy) && finite(b.dir_len));
        EXPECT(serve_speed(b.base_speed));
        EXPECT(b.speed == b.base_speed || b.speed == SLOW_SPEED);
        if (b.active) {
            EXPECT(b.dx != 0.0f || b.dy != 0.0f);
        }
    }
    // Tracks: the bottom paddle is held to its own; the others follow it and
    // may overshoot by the one pixel of the last move.
    EXPECT(g.paddles[0].x >= TRACK_LEFT && g.paddles[0].x <= TRACK_RIGHT);
    EXPECT(g.paddles[1].x >= TRACK_LEFT - PADDLE_SPEED && g.paddles[1].x <= TRACK_RIGHT + PADDLE_SPEED);
    for (int i = 2; i < NUM_PADDLES; i++) {
        EXPECT(g.paddles[i].y >= SIDE_TRACK_TOP - 1.0f && g.paddles[i].y <= SIDE_TRACK_BOTTOM + 1.0f);
    }
    for (int i = 0; i < NUM_PADDLES; i++) {
        const Paddle& p = g.paddles[i];
        EXPECT(finite(p.x1) && finite(p.y1) && finite(p.x2) && finite(p.y2));
        if (i < 2) {
            EXPECT((p.angle >= 0.0f && p.angle <= MAX_TILT) || (p.angle >= 360.0f - MAX_TILT && p.angle <= 360.0f));
        } else {
            EXPECT(p.angle >= UPRIGHT - MAX_TILT && p.angle <= UPRIGHT + MAX_TILT);
        }
    }
    const Player& pl = g.player;
    for (int i = 4; i < NUM_LINES; i++) {
        EXPECT(g.lines[i].live == (pl.net_timer > NET_COOLDOWN - NET_TICKS ? 1 : 0));
    }
    for (const Skill& skill : SKILLS) {
        EXPECT(pl.*skill.timer >= 0 && pl.*skill.timer <= skill.cooldown);
    }
    EXPECT(pl.lives >= 0 && pl.lives <= 3);
    EXPECT(pl.level >= 1 && pl.level <= NUM_LEVELS);
    EXPECT(pl.score >= 0);
    EXPECT(g.hi_score >= 0);
    // A new game asked for on the title is set up by the next READY tick, before any play.
    EXPECT(!pl.start_requested || g.state == READY);
    EXPECT(g.state != BALL_LOST || (g.lost_delay >= 1 && g.lost_delay <= LOST_TICKS));
    EXPECT(g.state != ESCAPED || (g.cash_in_index >= 1 && g.cash_in_index <= NUM_BLOCKS));
}

// What one tick may change, seen from before and after it (and the rate update after it).
void check_tick(const Game& before, const Game& g)
{
    // The sound outbox: known cues, never more than four balls can ask for in
    // one tick (a bounce off every paddle and line, a block each), so the
    // outbox never fills; the song on from a READY tick, off from a pause.
    EXPECT(g.sound.count >= 0 && g.sound.count <= NUM_BALLS * (NUM_PADDLES + NUM_LINES + 1));
    for (int32_t i = 0; i < g.sound.count; i++) {
        EXPECT(g.sound.cues[i] >= SOUND_BLOCK && g.sound.cues[i] < SOUND_CUES_END);
    }
    EXPECT(before.state != READY || g.sound.song_on == 1);
    EXPECT((before.state != BALL_LOST && before.state != ESCAPED) || g.sound.song_on == 0);

    if (before.state == MENU || before.state == GAME_OVER) {
        EXPECT(std::memcmp(&before, &g, sizeof g) == 0 && hash_game(before) == hash_game(g));
        return;
    }
    if (before.state == PLAYING && g.state == PLAYING) {
        for (const Ball& b : g.balls) {
            EXPECT(!b.active || on_board(b));
        }
    }
    // Blocks come back only when a level is laid out: a new game, or the next
    // level after the cash-in. The score grows by the points of the blocks
    // broken in play (doubled under BOOST), and by the kind of the slot cashed in.
    const bool new_game = before.state == READY && before.player.start_requested;
    const bool laid_out = new_game || (before.state == ESCAPED && g.state == READY);
    int32_t points = 0;
    if (before.state == ESCAPED) {
        const Block& slot = before.blocks[before.cash_in_index - 1];
        points = slot.alive ? slot.kind : 0;
    }
    for (int i = 0; i < NUM_BLOCKS && !laid_out; i++) {
        const Block& was = before.blocks[i];
        const Block& is = g.blocks[i];
        EXPECT(!(is.alive && !was.alive));
        EXPECT(is.hits <= was.hits);
        if (before.state == PLAYING && was.alive && !is.alive) {
            points += g.player.boost_timer >= 1 ? 2 * was.points : was.points;
        }
    }
    if (new_game) {
        EXPECT(g.player.score == 0 && g.player.lives == 3 && g.player.level == 1);
    } else {
        EXPECT(g.player.score == before.player.score + points);
    }
    // A lost ball takes exactly one life, at the end of its pause; nothing else takes one.
    if (!new_game) {
        const bool pause_over = before.state == BALL_LOST && g.state != BALL_LOST;
        EXPECT(g.player.lives == before.player.lives - (pause_over ? 1 : 0));
    }
}

// The serve one round of the levels faster, as the game steps it.
float next_serve_speed(float speed)
{
    const float faster = float(double(speed) + SPEED_STEP);
    return faster > MAX_SPEED ? MAX_SPEED : faster;
}

void check_tick_more(const Game& before, const Game& g)
{
    // The level after the cash-in: the next, or after the last the first
    // again with the serve a step faster, never past the cap.
    if (before.state == ESCAPED && g.state == READY) {
        const bool round_over = before.player.level == NUM_LEVELS;
        EXPECT(g.player.level == (round_over ? 1 : before.player.level + 1));
        EXPECT(g.game_speed == (round_over ? next_serve_speed(before.game_speed) : before.game_speed));
        EXPECT(g.game_speed >= NEW_GAME_SPEED && g.game_speed <= MAX_SPEED);
        for (const Ball& b : g.balls) {
            EXPECT(b.base_speed == g.game_speed);
        }
    } else if (!(before.state == READY && before.player.start_requested)) {
        EXPECT(g.player.level == before.player.level && g.game_speed == before.game_speed);
    }
}

// The chosen start (CHOSEN_START): a new game set up by its READY tick, then
// moved to the chosen level, serve speed, lives, board and state.
void start_chosen(Game& g, const uint8_t* choice)
{
    handle_event(g, {EventKind::KEY_DOWN, KEY_SPACE});
    handle_event(g, {EventKind::TICK, 0});
    int steps = 0;
    for (float s = NEW_GAME_SPEED; s < MAX_SPEED; s = next_serve_speed(s)) {
        steps++;
    }
    for (int k = choice[1] % (steps + 2); k > 0; k--) {  // one more than the cap needs: the cap holds
        g.game_speed = next_serve_speed(g.game_speed);
    }
    g.player.level = choice[0] == LAST_LEVEL ? NUM_LEVELS : 1 + choice[0] % NUM_LEVELS;
    g.player.lives = 1 + choice[2] % 3;
    setup_level(g.blocks, NUM_BLOCKS, g.player.level);
    // choice[3] of every 256 cells keep their block: 0 leaves the board bare.
    for (int i = 0; i < NUM_BLOCKS; i++) {
        if ((i * 157 + 91) % 256 >= choice[3]) {
            g.blocks[i].alive = 0;
        }
    }
    init_board(&g.player, g.balls, g.lines, g.paddles, NUM_BALLS, NUM_PADDLES, g.game_speed);
    switch (choice[4] % 3) {
    case 0: break;  // served, waiting for SPACE
    case 1:
        handle_event(g, {EventKind::KEY_DOWN, KEY_SPACE});
        if (choice[4] / 3 % 2) {
            // MULTI's extras still out as its cooldown ends, as after a long rally.
            handle_event(g, {EventKind::KEY_DOWN, KEY_3});
            g.player.multi_timer = 1;
        }
        break;
    case 2:
        g.cash_in_index = NUM_BLOCKS;  // the main ball has just reached the escape box
        g.state = ESCAPED;
        break;
    }
    update_rates(g);
}

void run_ticks(Game& g, long n, long& budget)
{
    for (; n > 0 && budget > 0; n--, budget--) {
        const Game before = g;
        handle_event(g, {EventKind::TICK, 0});
        check_tick(before, g);
        check_tick_more(before, g);
        check_world(g);
        ticks_run++;
    }
}

void say_ticks()
{
    fprintf(stderr, "rules_fuzzer: %llu ticks run\n", ticks_run);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    atexit(say_ticks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Game g;  // one record, as the program has; set afresh for every input
    start_program(g);
    size_t i = 0;
    if (size > CHOSEN_BYTES && data[0] == CHOSEN_START) {
        start_chosen(g, data + 1);
        i = 1 + CHOSEN_BYTES;
    }
    check_world(g);
    long budget = MAX_TICKS;
    for (; i < size && budget > 0 && !g.done; i++) {
        const uint8_t op = data[i];
        if (op < 0x40) {
            run_ticks(g, op + 1, budget);
            continue;
        }
        if (op < 0x60) {
            run_ticks(g, (op - 0x40 + 1) * 32L, budget);
            continue;
        }
        if (op < 0xa0) {
            handle_event(g, {EventKind::KEY_DOWN, KEYS[(op - 0x60) % NUM_KEYS]});
        } else if (op < 0xe0) {
            handle_event(g, {EventKind::KEY_UP, KEYS[(op - 0xa0) % NUM_KEYS]});
        } else if (op < 0xef) {
            handle_event(g, {EventKind::FOCUS_LOST, 0});
        } else if (op == 0xef) {
            handle_event(g, {EventKind::CLOSE, 0});
            EXPECT(g.done == 1);  // a close ends the game in every state
        } else if (i + 1 < size) {
            const int key = data[++i];
            handle_event(g, {op < 0xf8 ? EventKind::KEY_DOWN : EventKind::KEY_UP, key});
        } else {
            break;  // a key byte without its number at the end runs no event: nothing to check
        }
        EXPECT(g.sound.count == 0);  // keys ask for no sound
        check_world(g);
    }
    return 0;
}
