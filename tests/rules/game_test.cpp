// The game states, their ticks, the keys, the skills and the cues they ask for,
// driven the way the event loop drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "records.h"
#include "rules/game.h"
#include "rules/keys.h"
#include "rules/levels.h"
#include "rules/skills.h"
#include "rules/sound.h"

using namespace glimmora;

namespace {

// Numbers of keys the game has no use for, as a desktop hands them over (the
// keypad's digits must not pass for the skill keys, nor the digit after the
// last skill's).
constexpr int OTHER_A = 1, OTHER_DIGIT = KEY_1 + NUM_SKILLS, OTHER_PAD_1 = 38, OTHER_PAD_3 = 40, OTHER_PAD_4 = 41,
              OTHER_ENTER = 67, OTHER_LSHIFT = 215, OTHER_MAX = 227;

class GameTest : public testing::Test {
protected:
    Game g;
    // What the events left to be heard, read from the outbox after each one.
    std::vector<int32_t> heard;  // every cue, in order
    int song_starts = 0;         // times the song went on
    int song_stops = 0;          // times it went off

    void SetUp() override
    {
        start_program(g);
    }

    // One event as every loop hands it over, and what it left to be heard.
    void event(Event e)
    {
        const int32_t song_was = g.sound.song_on;
        handle_event(g, e);
        heard.insert(heard.end(), g.sound.cues, g.sound.cues + g.sound.count);
        song_starts += !song_was && g.sound.song_on;
        song_stops += song_was && !g.sound.song_on;
    }
    void press(int key)
    {
        event({EventKind::KEY_DOWN, key});
    }
    void release(int key)
    {
        event({EventKind::KEY_UP, key});
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; i++) {
            event({EventKind::TICK, 0});
        }
    }
    int heard_count(int32_t cue) const
    {
        return int(std::count(heard.begin(), heard.end(), cue));
    }
    void forget_sounds()
    {
        heard.clear();
        song_starts = song_stops = 0;
    }

    // Title screen -> served level 1 -> play.
    void start_play()
    {
        press(KEY_SPACE);
        ticks(1);
        press(KEY_SPACE);
        ASSERT_EQ(g.state, PLAYING);
    }

    // Keeps the main ball still, somewhere nothing touches it.
    void park_ball()
    {
        g.balls[0].x = 250.0f;
        g.balls[0].y = 300.0f;
        g.balls[0].speed = 0.0f;
    }

    void clear_blocks()
    {
        for (Block& b : g.blocks) {
            b.alive = 0;
        }
    }

    // Puts the main ball where its next move breaks block 0 through its top edge.
    void aim_at_block_zero()
    {
        g.blocks[0].alive = 1;
        g.blocks[0].hits = 1;
        g.blocks[0].points = 10;
        g.balls[0] = ball_at(170.0f, 141.0f, 0.0f, -0.3f);
    }

    void lose_ball()
    {
        g.balls[0].y = 700.0f;
        ticks(1);
        ASSERT_EQ(g.state, BALL_LOST);
        ticks(100);
    }

    void escape()
    {
        g.balls[0].x = 400.0f;
        g.balls[0].y = 300.0f;
        ticks(1);
        ASSERT_EQ(g.state, ESCAPED);
        ticks(180);
    }
};

}  // namespace

TEST_F(GameTest, StartsOnTheMenuWithAnEmptyBoard)
{
    EXPECT_EQ(g.state, MENU);
    EXPECT_EQ(g.game_speed, 1.5f);
    EXPECT_EQ(g.hi_score, 0);
    EXPECT_EQ(g.done, 0);
    for (const Block& b : g.blocks) {
        EXPECT_EQ(b.alive, 0);
    }
    ticks(10);  // menu ticks do nothing
    EXPECT_EQ(g.state, MENU);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(song_starts, 0);
}

TEST_F(GameTest, SpaceLeadsFromTheMenuToPlayAndTheFirstReadyTickServes)
{
    press(KEY_SPACE);
    EXPECT_EQ(g.state, READY);
    EXPECT_EQ(g.player.start_requested, 1);
    EXPECT_EQ(g.blocks[33].alive, 0);  // not laid out by the key itself

    ticks(1);
    EXPECT_EQ(g.player.start_requested, 0);
    EXPECT_EQ(g.blocks[33].alive, 1);  // level 1 is laid out
    EXPECT_EQ(g.player.lives, 3);
    EXPECT_TRUE(heard.empty());  // the first READY tick puts the song on, and asks for no cue
    EXPECT_EQ(song_starts, 1);
    EXPECT_EQ(g.sound.song_on, 1);
    ticks(5);  // the song is already on: not started again
    EXPECT_EQ(song_starts, 1);
    EXPECT_EQ(g.balls[0].x, 390.0f);  // the ball waits in READY

    press(KEY_SPACE);
    EXPECT_EQ(g.state, PLAYING);
    ticks(1);
    EXPECT_NE(g.balls[0].x, 390.0f);
}

TEST_F(GameTest, SpaceAndEscapeActOnlyInTheirStates)
{
    struct Case {
        GameState state;
        GameState after_space;
        int escape_quits;
    } cases[] = {
        {MENU, READY, 1},          {READY, PLAYING, 1},   {PLAYING, PLAYING, 1},
        {BALL_LOST, BALL_LOST, 0}, {ESCAPED, ESCAPED, 0}, {GAME_OVER, MENU, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        start_program(g);
        g.state = c.state;
        press(KEY_SPACE);
        EXPECT_EQ(g.state, c.after_space);
        g.state = c.state;
        press(KEY_ESCAPE);
        EXPECT_EQ(g.done, c.escape_quits);
        EXPECT_EQ(g.state, c.state);
    }
}

TEST_F(GameTest, BallLostLastsExactly100TicksAndThreeLivesEndTheGame)
{
    start_play();
    g.player.score = 50;
    g.balls[0].y = 700.0f;
    ticks(1);
    ASSERT_EQ(g.state, BALL_LOST);
    EXPECT_EQ(song_stops, 0);
    ticks(1);
    EXPECT_EQ(song_stops, 1);  // the song stops on the first pause tick
    ticks(98);
    EXPECT_EQ(g.state, BALL_LOST);
    EXPECT_EQ(g.player.lives, 3);
    ticks(1);
    EXPECT_EQ(g.state, READY);
    EXPECT_EQ(g.player.lives, 2);
    EXPECT_EQ(g.balls[0].x, 390.0f);  // a fresh serve

    press(KEY_SPACE);
    lose_ball();
    press(KEY_SPACE);
    lose_ball();
    EXPECT_EQ(g.state, GAME_OVER);  // no fourth serve
    EXPECT_EQ(g.player.lives, 0);
    EXPECT_EQ(g.hi_score, 50);
}

TEST_F(GameTest, HiScoreOnlyRisesOnAHigherFinalScore)
{
    for (int32_t score : {40, 40, 30, 90}) {
        SCOPED_TRACE(score);
        g.state = PLAYING;
        g.player.lives = 1;
        g.player.score = score;
        const int32_t before = g.hi_score;
        lose_ball();
        EXPECT_EQ(g.state, GAME_OVER);
        EXPECT_EQ(g.hi_score, std::max(before, score));
    }
    EXPECT_EQ(g.hi_score, 90);
}

TEST_F(GameTest, CashInTakesOneSlotPerTickFromTheLast)
{
    start_play();
    clear_blocks();
    g.blocks[179].alive = 1;
    g.blocks[179].kind = 7;  // a hard block counts its kind, not its 70 points
    g.blocks[0].alive = 1;
    g.blocks[0].kind = 3;
    g.player.score = 100;
    g.player.boost_timer = 500;  // and is never doubled
    g.balls[0].x = 400.0f;
    g.balls[0].y = 300.0f;
    ticks(1);
    ASSERT_EQ(g.state, ESCAPED);
    forget_sounds();
    ticks(1);
    EXPECT_EQ(g.player.score, 107);
    EXPECT_EQ(g.blocks[179].alive, 0);
    EXPECT_EQ(heard_count(SOUND_CASH_IN), 1);
    ticks(178);
    EXPECT_EQ(g.state, ESCAPED);
    EXPECT_EQ(g.player.score, 107);
    ticks(1);  // the 180th tick cashes in block 0 and serves level 2
    EXPECT_EQ(g.player.score, 110);
    EXPECT_EQ(heard_count(SOUND_CASH_IN), 2);
    EXPECT_EQ(g.state, READY);
    EXPECT_EQ(g.player.level, 2);
    EXPECT_EQ(g.player.boost_timer, 0);
    EXPECT_EQ(g.blocks[67].kind, 7);  // level 2's layout

    // An empty board still takes 180 silent ticks.
    press(KEY_SPACE);
    clear_blocks();
    forget_sounds();
    g.balls[0].x = 400.0f;
    g.balls[0].y = 300.0f;
    ticks(180);
    EXPECT_EQ(g.state, ESCAPED);
    ticks(1);
    EXPECT_EQ(g.state, READY);
    EXPECT_EQ(heard_count(SOUND_CASH_IN), 0);
}

TEST_F(GameTest, EscapeInTheSameTickAsALostBallWins)
{
    start_play();
    g.balls[0].x = 400.0f;
    g.balls[0].y = 300.0f;
    g.balls[0].speed = 0.0f;
    g.balls[0].on_paddle = 0;
    // Ball 0 cannot be off the board and in the box at once; the order matters
    // through an extra ball leaving while the main ball escapes.
    g.balls[1].active = 1;
    g.balls[1].y = 700.0f;
    ticks(1);
    EXPECT_EQ(g.state, ESCAPED);
    EXPECT_EQ(g.balls[1].active, 0);
    EXPECT_EQ(g.cash_in_index, NUM_BLOCKS);
}

TEST_F(GameTest, AfterTheLastLevelTheServeSpeedsUpToFour)
{
    const float want[] = {2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.0f};
    start_play();
    for (float speed : want) {
        SCOPED_TRACE(speed);
        g.player.level = NUM_LEVELS;
        escape();
        EXPECT_EQ(g.player.level, 1);
        EXPECT_EQ(g.game_speed, speed);
        EXPECT_EQ(g.balls[0].base_speed, speed);
        press(KEY_SPACE);
    }

    // A new game serves first at 1.5, then at the carried-over speed.
    g.player.lives = 1;
    lose_ball();
    ASSERT_EQ(g.state, GAME_OVER);
    press(KEY_SPACE);
    start_play();
    EXPECT_EQ(g.balls[0].base_speed, 1.5f);
    lose_ball();
    EXPECT_EQ(g.state, READY);
    EXPECT_EQ(g.balls[0].base_speed, 4.0f);
}

// Once played level 1 on an empty board (from the title) or the old board
// with no lives left (from game over): SPACE pressed again before the READY
// tick that sets up the new game.
TEST_F(GameTest, SpaceWaitsForTheNewGameToBeSetUp)
{
    struct Case {
        const char* from;
        int spaces_before;
    };
    const Case cases[] = {{"title", 0}, {"game over", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SetUp();
        if (c.spaces_before) {
            start_play();
            g.player.score = 30;
            for (int life = 0; life < 3; life++) {
                lose_ball();
                if (g.state == READY) {
                    press(KEY_SPACE);
                }
            }
            ASSERT_EQ(g.state, GAME_OVER);
            press(KEY_SPACE);  // to the title
        }
        press(KEY_SPACE);  // the title asks for a new game
        press(KEY_SPACE);  // before any READY tick: too early to serve
        EXPECT_EQ(g.state, READY);
        EXPECT_EQ(g.player.start_requested, 1);
        ticks(1);  // the READY tick sets the game up
        EXPECT_EQ(g.player.start_requested, 0);
        press(KEY_SPACE);
        EXPECT_EQ(g.state, PLAYING);
        EXPECT_EQ(g.player.lives, 3);
        EXPECT_EQ(g.player.score, 0);
        EXPECT_EQ(g.blocks[33].alive, 1);
        EXPECT_EQ(g.balls[0].active, 1);
    }
}

TEST_F(GameTest, SlowGivesExactly100SlowMoves)
{
    start_play();
    clear_blocks();
    g.balls[0] = ball_at(200.0f, 300.0f, 1.0f, 0.0f);
    press(KEY_1);
    EXPECT_EQ(g.player.slow_timer, 500);
    int slow_moves = 0;
    float x = g.balls[0].x;
    for (int t = 1; t <= 101; t++) {
        ticks(1);
        const float step = g.balls[0].x - x;
        x = g.balls[0].x;
        if (step == 0.5f) {
            slow_moves++;
        } else {
            EXPECT_EQ(t, 101);
            EXPECT_EQ(step, 1.5f);
        }
    }
    EXPECT_EQ(slow_moves, 100);

    // Pressed again before the cooldown is over: nothing.
    press(KEY_1);
    EXPECT_EQ(g.player.slow_timer, 399);
    EXPECT_EQ(g.balls[0].speed, 1.5f);
}

TEST_F(GameTest, NetStandsThroughTheCollisionPassesOf99Ticks)
{
    start_play();
    park_ball();
    press(KEY_4);
    EXPECT_EQ(g.player.net_timer, 3000);
    int live_passes = 0;
    for (int t = 1; t <= 100; t++) {
        ticks(1);
        live_passes += g.lines[4].live;  // the passes of a tick see what it leaves
    }
    EXPECT_EQ(live_passes, 99);
    EXPECT_EQ(g.lines[4].live, 0);

    press(KEY_4);  // the net is down but the cooldown runs
    EXPECT_EQ(g.lines[4].live, 0);
    ticks(2899);
    EXPECT_EQ(g.player.net_timer, 1);
    ticks(1);
    press(KEY_4);
    EXPECT_EQ(g.lines[4].live, 1);
}

TEST_F(GameTest, BoostDoublesThroughTick999AndIsReadyAtTick1000)
{
    start_play();
    clear_blocks();
    park_ball();
    press(KEY_2);
    ticks(998);
    aim_at_block_zero();
    ticks(1);  // tick 999
    EXPECT_EQ(g.player.score, 20);
    park_ball();
    aim_at_block_zero();
    press(KEY_2);  // still 1 tick left: nothing
    ticks(1);      // tick 1000
    EXPECT_EQ(g.player.score, 30);
    EXPECT_EQ(g.player.boost_timer, 0);
    press(KEY_2);
    EXPECT_EQ(g.player.boost_timer, 1000);
}

TEST_F(GameTest, MultiStartsItsCooldownEvenWithNothingToRelease)
{
    start_play();
    press(KEY_3);
    EXPECT_EQ(g.balls[3].active, 1);
    EXPECT_EQ(g.player.multi_timer, 4000);
    g.player.multi_timer = 0;
    const Ball before = g.balls[1];
    press(KEY_3);
    EXPECT_EQ(g.player.multi_timer, 4000);
    EXPECT_EQ(0, memcmp(&before, &g.balls[1], sizeof before));
}

TEST_F(GameTest, SkillKeysWorkOnlyInPlay)
{
    for (GameState s : {MENU, READY, BALL_LOST, ESCAPED, GAME_OVER}) {
        SCOPED_TRACE(s);
        start_program(g);
        g.state = s;
        for (const Skill& skill : SKILLS) {
            press(skill.key);
        }
        press(OTHER_PAD_1);
        press(OTHER_PAD_4);
        EXPECT_EQ(skill_timers_sum(g.player), 0);
        EXPECT_EQ(g.balls[1].active, 0);
    }
    // The keypad digits are not the skill keys, in play either.
    start_program(g);
    start_play();
    press(OTHER_PAD_1);
    press(OTHER_PAD_3);
    EXPECT_EQ(skill_timers_sum(g.player), 0);
}

TEST_F(GameTest, BoardResetMakesEverySkillReady)
{
    start_play();
    for (const Skill& skill : SKILLS) {
        press(skill.key);
    }
    lose_ball();
    EXPECT_EQ(g.state, READY);
    EXPECT_EQ(skill_timers_sum(g.player), 0);
    EXPECT_EQ(g.lines[5].live, 0);
    EXPECT_EQ(g.balls[0].speed, 1.5f);
    EXPECT_EQ(g.balls[2].active, 0);
}

TEST_F(GameTest, HeldKeysBecomeRatesOnlyInPlay)
{
    struct Step {
        const char* what;
        int down, up;  // a key pressed or released (0: none)
        GameState state;
        float tilt, move;
    } steps[] = {
        {"pressed on the menu: nothing", KEY_RIGHT, 0, MENU, 0.0f, 0.0f},
        {"play starts: takes effect", 0, 0, PLAYING, 0.0f, 1.0f},
        {"LEFT too: RIGHT still wins", KEY_LEFT, 0, PLAYING, 0.0f, 1.0f},
        {"RIGHT up: LEFT takes over", 0, KEY_RIGHT, PLAYING, 0.0f, -1.0f},
        {"UP", KEY_UP, 0, PLAYING, -0.5f, -1.0f},
        {"DOWN too: DOWN wins", KEY_DOWN, 0, PLAYING, 0.5f, -1.0f},
        {"DOWN up: UP again", 0, KEY_DOWN, PLAYING, -0.5f, -1.0f},
        {"ball lost: rates kept while held", 0, 0, BALL_LOST, -0.5f, -1.0f},
        {"READY: still kept", 0, 0, READY, -0.5f, -1.0f},
        {"LEFT up outside play: 0", 0, KEY_LEFT, READY, -0.5f, 0.0f},
        {"LEFT again in READY: nothing", KEY_LEFT, 0, READY, -0.5f, 0.0f},
        {"UP up: 0", 0, KEY_UP, READY, 0.0f, 0.0f},
        {"key-up without key-down", 0, KEY_DOWN, READY, 0.0f, 0.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        g.state = s.state;
        if (s.down) {
            key_down(g, s.down);
        }
        if (s.up) {
            key_up(g, s.up);
        }
        update_rates(g);
        EXPECT_EQ(g.tilt_rate, s.tilt);
        EXPECT_EQ(g.move_rate, s.move);
    }
}

TEST_F(GameTest, HeldRightKeepsThePaddlesSlidingIntoTheNextServe)
{
    start_play();
    press(KEY_RIGHT);
    lose_ball();
    ASSERT_EQ(g.state, READY);
    const float x = g.paddles[0].x;
    ticks(3);
    EXPECT_EQ(g.paddles[0].x, x + 3.0f);
    release(KEY_RIGHT);
    press(KEY_RIGHT);
    ticks(3);
    EXPECT_EQ(g.paddles[0].x, x + 3.0f);
}

TEST_F(GameTest, LosingFocusLetsGoOfEveryHeldKey)
{
    // Regression: an arrow let go in another window kept the paddles sliding.
    start_play();
    press(KEY_RIGHT);
    press(KEY_UP);
    ASSERT_EQ(g.move_rate, 1.0f);
    event({EventKind::FOCUS_LOST, 0});
    EXPECT_EQ(g.move_rate, 0.0f);
    EXPECT_EQ(g.tilt_rate, 0.0f);
    const Paddle before = g.paddles[0];
    ticks(3);
    EXPECT_EQ(g.paddles[0].x, before.x);
    EXPECT_EQ(g.paddles[0].angle, before.angle);
    // A key pressed again after focus returns works as before.
    press(KEY_LEFT);
    EXPECT_EQ(g.move_rate, -1.0f);
}

TEST_F(GameTest, BlockHitsAskForTheMelodyAndBouncesForTheBass)
{
    start_play();
    clear_blocks();
    forget_sounds();
    aim_at_block_zero();
    ticks(1);
    EXPECT_EQ(heard, std::vector<int32_t>{SOUND_BLOCK});
    // A ball just below the bottom paddle's left end, moving down into it.
    g.balls[0] = ball_at(361.0f, 530.0f, 0.0f, -0.3f);
    ticks(1);
    EXPECT_EQ(heard, (std::vector<int32_t>{SOUND_BLOCK, SOUND_BOUNCE}));
    EXPECT_EQ(g.balls[0].on_paddle, 1);
}

TEST_F(GameTest, UnknownKeysChangeNothingInAnyState)
{
    for (GameState s : {MENU, READY, PLAYING, BALL_LOST, ESCAPED, GAME_OVER}) {
        SCOPED_TRACE(s);
        start_program(g);
        g.state = s;
        update_rates(g);
        const Game before = g;
        const int unknown[] = {0, -1, 9999, OTHER_A, OTHER_ENTER, OTHER_PAD_1, OTHER_DIGIT, OTHER_LSHIFT, OTHER_MAX};
        for (int key : unknown) {
            press(key);
            release(key);
        }
        EXPECT_EQ(0, memcmp(&before, &g, sizeof g));
    }
}

// No key sequence may break the world (the fuzz target goes further, with checks of its own).
TEST_F(GameTest, AnyKeySequenceKeepsTheWorldSound)
{
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> action(0, 9), key(-5, OTHER_MAX + 5);
    std::vector<int> useful = {KEY_SPACE};
    for (const Skill& skill : SKILLS) {
        useful.push_back(skill.key);
    }
    useful.insert(useful.end(), {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN});
    std::uniform_int_distribution<int> pick(0, int(useful.size()) - 1);
    for (int step = 0; step < 200000; step++) {
        const int a = action(rng);
        if (a < 5) {
            ticks(1);
        } else if (a < 7) {
            press(useful[pick(rng)]);
        } else if (a < 8) {
            release(useful[pick(rng)]);
        } else if (a < 9) {
            press(key(rng));
        } else {
            release(key(rng));
        }
        g.done = 0;  // keep playing through ESCAPE
        for (const Ball& b : g.balls) {
            ASSERT_TRUE(std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.dx) && std::isfinite(b.dy))
                << "step " << step;
        }
        for (const Paddle& p : g.paddles) {
            ASSERT_TRUE(std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2));
        }
        ASSERT_GE(g.paddles[1].x, 127.0f);
        ASSERT_LE(g.paddles[1].x, 673.0f);
        ASSERT_GE(g.player.level, 1);
        ASSERT_LE(g.player.level, NUM_LEVELS);
        ASSERT_GE(g.game_speed, 1.5f);
        ASSERT_LE(g.game_speed, 4.0f);
        ASSERT_GE(int(g.state), int(MENU));
        ASSERT_LE(int(g.state), int(GAME_OVER));
        ASSERT_GE(g.player.lives, 0) << "step " << step;
        ASSERT_LE(g.player.lives, 3) << "step " << step;
        ASSERT_GE(g.player.score, 0) << "step " << step;
    }
}

TEST_F(GameTest, StateHashSeesEveryBitOfTheRecord)
{
    Game other;
    start_program(other);
    EXPECT_EQ(hash_game(g), hash_game(other));
    other.balls[3].dir_len = std::nextafter(other.balls[3].dir_len, 1.0f);  // one ulp
    EXPECT_NE(hash_game(g), hash_game(other));
    other = g;
    other.game_speed = -0.0f;  // equal as floats, not as bits
    g.game_speed = 0.0f;
    EXPECT_NE(hash_game(g), hash_game(other));
}
