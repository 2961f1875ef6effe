// game.h — the whole game's data in one record, and the events that change
// it. An event loop hands every event to handle_event, which runs it (a tick,
// a key down or up, focus lost, a close) and then turns the held keys into
// paddle rates; what is to be heard is left in the record's sound outbox.
// Nothing here touches a window or a sound device.
#pragma once

#include "rules/sound.h"
#include "rules/world.h"

namespace glimmora {

constexpr int FPS = 60;  // ticks per second

enum GameState : int32_t {
    MENU = 0,       // title screen
    PLAYING = 1,    // balls move, skills usable
    READY = 2,      // board served, waiting for SPACE
    BALL_LOST = 3,  // LOST_TICKS of pause, then a life is taken
    ESCAPED = 4,    // cash-in, one block slot per tick
    GAME_OVER = 5,  // waiting for SPACE
};

enum HeldKey { HELD_UP = 0, HELD_DOWN = 1, HELD_LEFT = 2, HELD_RIGHT = 3 };

// Made once at start-up and never reallocated; the event loop owns it.
struct Game {
    Ball balls[NUM_BALLS];
    Paddle paddles[NUM_PADDLES];
    Line lines[NUM_LINES];
    Block blocks[NUM_BLOCKS];
    Player player;
    SoundOut sound;  // the cues of the last event handled, and the song's on/off

    GameState state;
    int32_t done;           // leave the loop
    int32_t hi_score;       // best final score since start; never saved
    int32_t lost_delay;     // ticks left in BALL_LOST
    int32_t cash_in_index;  // next block slot to cash in during ESCAPED
    int32_t held_keys[4];   // UP, DOWN, LEFT, RIGHT
    float tilt_rate;        // degrees per tick
    float move_rate;        // pixels per tick
    float game_speed;       // serve speed of new boards: NEW_GAME_SPEED, SPEED_STEP more a round, MAX_SPEED at most
};

// Every field is 32 bits wide, so the record has no padding and its bytes are its state.
static_assert(sizeof(Game) == NUM_BALLS * sizeof(Ball) + NUM_PADDLES * sizeof(Paddle) + NUM_LINES * sizeof(Line) +
                                  NUM_BLOCKS * sizeof(Block) + sizeof(Player) + sizeof(SoundOut) + 12 * sizeof(int32_t),
              "the game record has no padding");

// What reaches the game from outside: a key by the game's key names
// (rules/keys.h), the window's focus lost, a 60 Hz timer tick, or a close.
enum class EventKind : int32_t { KEY_DOWN, KEY_UP, FOCUS_LOST, TICK, CLOSE };
struct Event {
    EventKind kind;
    int key;  // for KEY_DOWN and KEY_UP
};

// The one way an event loop changes the game: the sound outbox is emptied,
// the event is run, and the held keys become paddle rates. The outbox then
// holds this event's cues alone.
void handle_event(Game& g, Event event);

// The game of a fresh program: the title screen, with the world of a fresh
// program behind it (the serve, player, paddles, arena lines, no blocks).
void start_program(Game& g);
// The parts of handle_event, for the rule tests. Cues add up in the outbox
// until handle_event empties it.
// One 60 Hz tick of the current state.
void tick(Game& g);
// Key handling by the game's key names (rules/keys.h); unknown numbers do nothing.
void key_down(Game& g, int keycode);
void key_up(Game& g, int keycode);
// Lets go of every held key, as if each key-up had arrived (the window lost focus).
void release_held_keys(Game& g);
// Held keys to tilt_rate and move_rate; run after every event.
void update_rates(Game& g);
// A 64-bit FNV-1a hash of the whole record, byte by byte: equal hashes on two
// builds (desktop, browser) mean the same game to the bit.
uint64_t hash_game(const Game& g);

}  // namespace glimmora
