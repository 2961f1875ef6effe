// web_main.cpp — browser (emscripten): the game's entry points for the page (web.h).
//
// The browser platform, step by step of view/loop.h:
//   [x] 1. start: web_start, for every new program the page makes;
//   [x] 2. events: the page's play loop (page/play_loop.js) hands over keys by
//          their KeyboardEvent.code (mapped here onto the game's; none with
//          Ctrl, Alt or Meta), the window's blur as focus lost, and 60 Hz ticks
//          counted from animation frames (none while the page is hidden);
//          while loop_at_rest holds (the title, READY, the game-over screen)
//          the page asks for no animation frame and counts the ticks due as
//          played, until the next key or focus lost (web_at_rest);
//   [ ]    no close event: closing the tab simply ends the page;
//   [x] 3. frames: web_frame after each animation frame that ran a tick, on the
//          paint primitives of view/paint.h on the Canvas 2D API
//          (paint_canvas.cpp with page/paint_canvas.js), at the screen's
//          resolution; a frame that would draw the same picture is left out;
//   [x] 4. done: web_done, asked by the page after every key;
//   [x] the speaker primitives of view/speakers.h on Web Audio (sound_web.cpp
//       with page/sound_web.js), heard from the first key press or click, as
//       browsers ask; suspended while the page is hidden;
//   [ ] no mouse in the game, nothing saved.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <emscripten.h>

#include "browser/web.h"
#include "rules/game.h"
#include "rules/key_script.h"
#include "rules/keys.h"
#include "rules/skills.h"
#include "view/announce.h"
#include "view/frame.h"
#include "view/loop.h"
#include "view/sound_bank.h"

using namespace glimmora;

namespace {

Loop loop;
Told told;  // what the page's live region was last told
struct KeyName {
    const char* code;
    int key;
};

// The keys the game takes, by KeyboardEvent.code; the skills' come from their
// table (web_key), on the main-row digits, not the keypad's.
const KeyName KEYS[] = {
    {"ArrowLeft", KEY_LEFT}, {"ArrowRight", KEY_RIGHT}, {"ArrowUp", KEY_UP},
    {"ArrowDown", KEY_DOWN}, {"Space", KEY_SPACE},      {"Escape", KEY_ESCAPE},
};

std::string hex(uint64_t value)
{
    char text[17];
    snprintf(text, sizeof text, "%016llx", (unsigned long long)value);
    return text;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_start()
{
    start_loop(loop);
    told = Told{};
}

EMSCRIPTEN_KEEPALIVE int web_key(const char* code)
{
    for (const KeyName& k : KEYS) {
        if (strcmp(k.code, code) == 0) {
            return k.key;
        }
    }
    for (const Skill& skill : SKILLS) {
        const std::string digit = "Digit" + std::to_string(digit_of(skill.key));
        if (digit == code) {
            return skill.key;
        }
    }
    return -1;
}

EMSCRIPTEN_KEEPALIVE void web_key_down(int key)
{
    loop_event(loop, {EventKind::KEY_DOWN, key});
}

EMSCRIPTEN_KEEPALIVE void web_key_up(int key)
{
    loop_event(loop, {EventKind::KEY_UP, key});
}

EMSCRIPTEN_KEEPALIVE void web_focus_lost()
{
    loop_event(loop, {EventKind::FOCUS_LOST, 0});
}

EMSCRIPTEN_KEEPALIVE void web_tick()
{
    loop_event(loop, {EventKind::TICK, 0});
}

EMSCRIPTEN_KEEPALIVE void web_frame()
{
    if (!take_frame(loop)) {
        return;
    }
    // The same picture again is left out: an idle title screen costs the
    // browser no repaint sixty times a second.
    if (frame_unchanged(loop)) {
        frame_shown(loop);
        return;
    }
    draw_loop_frame(loop);
}

EMSCRIPTEN_KEEPALIVE void web_redraw()
{
    // The canvas was resized, which wiped it: the same picture again, on the
    // colour it was drawn on.
    redraw_shown_frame(loop);
}

// What changed in words, for the page's live region; "" when nothing did.
EMSCRIPTEN_KEEPALIVE const char* web_announcement()
{
    static std::string said;
    said = announcement(told, loop.game);
    return said.c_str();
}

EMSCRIPTEN_KEEPALIVE int web_at_rest()
{
    return loop_at_rest(loop);
}

EMSCRIPTEN_KEEPALIVE int web_done()
{
    return loop_done(loop);
}

EMSCRIPTEN_KEEPALIVE int web_sample_count()
{
    return NUM_SAMPLES;
}

EMSCRIPTEN_KEEPALIVE const char* web_sample_file(int sample)
{
    return sample >= 0 && sample < NUM_SAMPLES ? SAMPLES[sample].file : "";
}

EMSCRIPTEN_KEEPALIVE const char* web_sample_role(int sample)
{
    return sample >= 0 && sample < NUM_SAMPLES ? SAMPLES[sample].role : "";
}

EMSCRIPTEN_KEEPALIVE int web_screen_width()
{
    return int(SCREEN_W);
}

EMSCRIPTEN_KEEPALIVE int web_screen_height()
{
    return int(SCREEN_H);
}

EMSCRIPTEN_KEEPALIVE int web_ticks_per_second()
{
    return FPS;
}

EMSCRIPTEN_KEEPALIVE const char* web_state_hash()
{
    static std::string text;
    text = hex(hash_game(loop.game));
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* web_replay(uint32_t seed, int ticks)
{
    static std::string lines;
    lines.clear();
    lines.reserve(size_t(ticks) * 17);
    // On a game of its own, through the rules alone: the live game is left
    // alone, and nothing is heard.
    auto replayed = std::make_unique<Game>();
    const auto each = [](int, uint64_t hash, void*) { lines += hex(hash) + "\n"; };
    play_key_script(*replayed, seed, ticks, each, nullptr);
    return lines.c_str();
}

EMSCRIPTEN_KEEPALIVE void web_draw_replayed(uint32_t seed, int ticks)
{
    // The key script's game after ticks ticks, drawn as the desktop draws a
    // frame into a bitmap; the live game is left alone (and, on the title
    // screen, does not draw over it until something changes).
    auto replayed = std::make_unique<Game>();
    const auto each = [](int, uint64_t, void*) {};
    play_key_script(*replayed, seed, ticks, each, nullptr);
    paint_clear(background_colour(replayed->state));
    draw_frame(*replayed);
}

}  // extern "C"
