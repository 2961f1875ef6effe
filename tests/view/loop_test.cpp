// The loop as every platform runs it, on the headless platform: which frames
// are drawn, on what, with what in them, and what the speakers are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "rules/key_script.h"
#include "rules/keys.h"
#include "view/announce.h"

using namespace glimmora;

namespace {

struct Seen {
    std::vector<HeadlessFrame> frames;
    std::vector<Recording> recordings;  // frame by frame
};

void keep(const HeadlessFrame& frame, void* user)
{
    auto& seen = *static_cast<Seen*>(user);
    seen.frames.push_back(frame);
    seen.recordings.push_back(recording());
}

std::vector<Event> ticks(int n)
{
    return std::vector<Event>(n, Event{EventKind::TICK, 0});
}

std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Event> SPACE = {{EventKind::KEY_DOWN, KEY_SPACE}, {EventKind::KEY_UP, KEY_SPACE}};

class Loops : public testing::Test {
protected:
    Loop loop;
    Seen seen;
    long tick_count = 0;

    void SetUp() override
    {
        clear_recording();
        start_loop(loop);
    }

    void run(const std::vector<Event>& events)
    {
        run_events(loop, events, &tick_count, keep, &seen);
    }
};

}  // namespace

TEST_F(Loops, EachFrameIsDrawnOnTheColourTheLastShownFrameLeft)
{
    run(ticks(2) + SPACE + ticks(3));
    ASSERT_EQ(seen.frames.size(), 6u);  // the start's, and one a tick
    struct Expect {
        long tick;
        GameState state;
        Colour background;
    } expected[] = {
        {0, MENU, MENU_BLUE},  // the very first frame, on its own state's colour
        {1, MENU, MENU_BLUE},  {2, MENU, MENU_BLUE},
        {3, READY, MENU_BLUE},  // the first board is drawn on the title's blue
        {4, READY, BLACK},     {5, READY, BLACK},
    };
    for (size_t i = 0; i < seen.frames.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.frames[i].tick, expected[i].tick);
        EXPECT_EQ(seen.frames[i].state, expected[i].state);
        EXPECT_EQ(seen.frames[i].background, expected[i].background);
        const PaintCall& first = seen.recordings[i].paints.front();
        EXPECT_EQ(first.kind, PaintCall::CLEAR);
        EXPECT_EQ(first.colour, expected[i].background);
    }
}

TEST_F(Loops, ABoardDrawsItsRimLinesAndItsBlocksLast)
{
    run(SPACE + ticks(1));
    const std::vector<PaintCall>& paints = seen.recordings.back().paints;
    std::vector<float> rim;
    for (const PaintCall& p : paints) {
        if (p.kind == PaintCall::LINE && p.colour == WHITE && p.x1 == 0 && p.x2 == SCREEN_W) {
            rim.push_back(p.y1);
        }
    }
    EXPECT_EQ(rim, (std::vector<float>{1, TOP_BAND_BOTTOM, BOTTOM_BAND_TOP, SCREEN_H}));
    // The escape box comes before the blocks: a block on the centre cells hides it.
    const auto box = std::find_if(paints.begin(), paints.end(), [](const PaintCall& p) {
        return p.kind == PaintCall::RECTANGLE && p.colour == WHITE && p.x1 == ESCAPE_LEFT;
    });
    ASSERT_NE(box, paints.end());
    const auto first_block = std::find_if(paints.begin(), paints.end(), [](const PaintCall& p) {
        return p.kind == PaintCall::FILLED_RECTANGLE && p.x1 == GRID_LEFT && p.y1 == GRID_TOP;
    });
    EXPECT_LT(box - paints.begin(), first_block - paints.begin());
    EXPECT_EQ(paints.back().kind, PaintCall::RECTANGLE);  // the last block's outline
    EXPECT_EQ(paints.back().colour, BLACK);
}

TEST_F(Loops, TheSpeakersHearTheSongFromTheReadyTickUntilTheBallIsLost)
{
    // SPACE serves, the READY tick asks for the song; SPACE plays, and the
    // serve is left alone until the ball is lost.
    run(SPACE + ticks(1) + SPACE + ticks(60 * 20));
    std::vector<std::pair<long, SpeakerCall>> heard;
    for (size_t i = 0; i < seen.frames.size(); i++) {
        for (const SpeakerCall& s : seen.recordings[i].speakers) {
            heard.push_back({seen.frames[i].tick, s});
        }
    }
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().first, 1);
    EXPECT_EQ(heard.front().second.kind, SpeakerCall::LOOP);
    EXPECT_EQ(heard.front().second.sample, SONG01);
    const auto stop =
        std::find_if(heard.begin(), heard.end(), [](const auto& h) { return h.second.kind == SpeakerCall::STOP_LOOP; });
    ASSERT_NE(stop, heard.end()) << "the song stops once the ball is lost";
    const long lost = std::find_if(seen.frames.begin(), seen.frames.end(), [](const HeadlessFrame& f) {
                          return f.state == BALL_LOST;
                      })->tick;
    EXPECT_EQ(stop->first, lost + 1);  // the pause's first tick stops it
    int notes = 0, loops = 0;
    for (const auto& [tick, s] : heard) {
        notes += s.kind == SpeakerCall::PLAY && s.sample <= PLOPP_HI_F_03;
        loops += s.kind == SpeakerCall::LOOP;
    }
    EXPECT_GT(notes, 0) << "the serve hits a block on its way";
    EXPECT_EQ(loops, 2) << "once for the first board, once for the board served after the pause";
}

TEST_F(Loops, EscapeEndsTheLoopAndNothingRunsAfter)
{
    run(ticks(1) + std::vector<Event>{{EventKind::KEY_DOWN, KEY_ESCAPE}} + ticks(5));
    EXPECT_TRUE(loop_done(loop));
    EXPECT_EQ(tick_count, 1);
    Loop closed;
    start_loop(closed);
    loop_event(closed, {EventKind::CLOSE, 0});
    EXPECT_TRUE(loop_done(closed));
}

TEST_F(Loops, AStillPictureIsLeftOutUntilTheGameOrItsColourChanges)
{
    const auto tick_and_ask = [&] {
        loop_event(loop, {EventKind::TICK, 0});
        EXPECT_TRUE(take_frame(loop));
        return frame_unchanged(loop);
    };
    ASSERT_TRUE(take_frame(loop));
    EXPECT_FALSE(frame_unchanged(loop));  // nothing drawn yet
    draw_loop_frame(loop);
    for (int t = 0; t < 3; t++) {
        EXPECT_TRUE(tick_and_ask()) << "title, tick " << t;
        frame_shown(loop);
    }
    loop_event(loop, {EventKind::KEY_DOWN, KEY_SPACE});
    EXPECT_FALSE(tick_and_ask());  // READY: a new board on the title's colour
    draw_loop_frame(loop);
    EXPECT_FALSE(tick_and_ask());  // the same board, now on READY's own colour
    draw_loop_frame(loop);
    EXPECT_TRUE(tick_and_ask());  // waiting for the serve: still
    frame_shown(loop);
    loop_event(loop, {EventKind::KEY_DOWN, KEY_LEFT});
    EXPECT_FALSE(tick_and_ask());  // the paddles move
    draw_loop_frame(loop);

    // A lost picture is drawn again as it was, on the colour it was drawn on.
    clear_recording();
    redraw_shown_frame(loop);
    ASSERT_FALSE(recording().paints.empty());
    EXPECT_EQ(recording().paints[0].kind, PaintCall::CLEAR);
    EXPECT_EQ(recording().paints[0].colour, loop.drawn_background);
    EXPECT_GT(recording().paints.size(), 1u);
}

namespace {

// One event, then what a platform that leaves out still pictures does with
// the frame it makes due.
void event_and_frame(Loop& loop, Event event)
{
    loop_event(loop, event);
    if (take_frame(loop)) {
        if (frame_unchanged(loop)) {
            frame_shown(loop);
        } else {
            draw_loop_frame(loop);
        }
    }
}

}  // namespace

TEST(Rest, TheLoopIsAtRestWhereNothingIsOwed)
{
    const Event tick{EventKind::TICK, 0};
    const Event left_down{EventKind::KEY_DOWN, KEY_LEFT}, left_up{EventKind::KEY_UP, KEY_LEFT};
    // The key script's seed 1 loses its three balls by then, and stays on the game-over screen.
    std::vector<Event> to_game_over = key_script_events(1, 4000);
    // Up to the last tick of the last ball's pause.
    Game g{};
    start_program(g);
    for (size_t i = 0; i < to_game_over.size(); i++) {
        handle_event(g, to_game_over[i]);
        if (g.state == GAME_OVER) {
            to_game_over.resize(i);
            break;
        }
    }
    struct Case {
        const char* what;
        std::vector<Event> events;
        GameState state;
        bool at_rest;
    } cases[] = {
        {"a fresh program, before its first tick", {}, MENU, false},
        {"the title after its first tick", ticks(1), MENU, true},
        {"a key on the title, before the next tick", ticks(1) + std::vector<Event>{left_down}, MENU, false},
        // A key held moves nothing on the title: the next tick finds the game as the key left it.
        {"the key held on the title, a tick later", ticks(1) + std::vector<Event>{left_down, tick}, MENU, true},
        {"let go, before the next tick", ticks(1) + std::vector<Event>{left_down, tick, left_up}, MENU, false},
        {"the first board, on the title's blue", ticks(1) + SPACE + ticks(1), READY, false},
        {"the first board on black", ticks(1) + SPACE + ticks(2), READY, false},
        {"the first board waiting for the serve", ticks(1) + SPACE + ticks(3), READY, true},
        {"the ball in play", ticks(1) + SPACE + ticks(1) + SPACE + ticks(30), PLAYING, false},
        {"the pause after a lost ball", to_game_over, BALL_LOST, false},
        {"the game-over screen", to_game_over + ticks(3), GAME_OVER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loop loop;
        start_loop(loop);
        for (const Event& event : c.events) {
            event_and_frame(loop, event);
        }
        ASSERT_EQ(loop.game.state, c.state);
        EXPECT_EQ(loop_at_rest(loop), c.at_rest);
    }
}

TEST(Rest, TicksAtRestChangeNothingUntilTheNextKey)
{
    // Wherever the key script's games come to rest, a second of ticks more
    // leaves the game, the picture and the speakers as they are.
    int rests = 0;
    for (uint32_t seed : {1u, 7u, 2026u}) {
        SCOPED_TRACE(seed);
        auto loop = std::make_unique<Loop>();
        start_loop(*loop);
        bool resting = false;
        for (const Event& event : key_script_events(seed, 6000)) {
            event_and_frame(*loop, event);
            const bool came_to_rest = !resting && loop_at_rest(*loop);
            resting = loop_at_rest(*loop);
            if (!came_to_rest) {
                continue;
            }
            rests++;
            auto later = std::make_unique<Loop>(*loop);
            const uint64_t hash = hash_game(later->game);
            clear_recording();
            for (int t = 0; t < FPS && !HasFailure(); t++) {
                event_and_frame(*later, {EventKind::TICK, 0});
                ASSERT_TRUE(loop_at_rest(*later)) << "tick " << t << " after coming to rest";
            }
            EXPECT_EQ(hash_game(later->game), hash);
            EXPECT_TRUE(recording().paints.empty());
            EXPECT_TRUE(recording().speakers.empty());
            if (HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(rests, 0) << "the key scripts never came to rest: nothing was checked";
}

TEST(Announcements, AGameToItsEndInWordsOnlyWhereSomethingChanged)
{
    // Seed 1 of the key script loses all three balls within 4000 ticks.
    Game g{};
    start_program(g);
    Told told;
    std::vector<std::string> said;
    const auto keep = [&said](const std::string& words) {
        if (!words.empty()) {
            said.push_back(words);
        }
    };
    keep(announcement(told, g));
    for (const Event& event : key_script_events(1, 4000)) {
        handle_event(g, event);
        keep(announcement(told, g));
        if (g.state == GAME_OVER) {
            break;
        }
    }
    ASSERT_EQ(g.state, GAME_OVER);
    const std::vector<std::string> want = {
        "GLIMMORA. Press SPACE to play.",
        "Level 1, 3 lives. Press SPACE to serve.",
        "Ball lost: 2 lives left. Press SPACE to serve.",
        "Ball lost: 1 life left. Press SPACE to serve.",
        "Game over. Score " + std::to_string(g.player.score) + "." +
            (g.player.score > 0 ? " A new best score." : " Best score 0.") + " Press SPACE to continue.",
    };
    EXPECT_EQ(said, want);
}
