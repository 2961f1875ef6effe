// The skill countdowns and the board resets.
#include <gtest/gtest.h>

#include <iterator>

#include "records.h"
#include "rules/keys.h"
#include "rules/skills.h"
#include "rules/world.h"

using namespace glimmora;

namespace {

// Drives the skill timers tick by tick and checks the resets that clear them. use_skill starts a
// timer and its effect, update_skills counts the timers down and ends lasting effects on the way,
// and init_board and new_game put the board back. The timer tests work on a whole Game, while the
// reset test uses this smaller Board because those functions take the parts separately. Timers are
// reached through the member pointers in SKILLS, so loops over that table cover each skill.
struct Board {
    Ball balls[NUM_BALLS] = {};
    Paddle paddles[NUM_PADDLES] = {};
    Line lines[NUM_LINES] = {};
    Player player = {};
};

}  // namespace

TEST(SkillTimers, CountDownToZeroAndStop)
{
    Game b{};
    reset_player(&b.player);
    for (int i = 0; i < NUM_SKILLS; i++) {
        // The four timers start at 1, 2, 1, 2, so one tick leaves 0, 1, 0, 1, which adds up to 2.
        b.player.*SKILLS[i].timer = 1 + i % 2;
    }
    update_skills(b);
    EXPECT_EQ(skill_timers_sum(b.player), NUM_SKILLS / 2);
    // The first of these ticks brings the last timers to 0; the second would take them below it if
    // they did not stop.
    for (int t = 0; t < 2; t++) {
        update_skills(b);
    }
    EXPECT_EQ(skill_timers_sum(b.player), 0);
}

TEST(SkillTimers, EachKeyStartsItsSkillOnceReady)
{
    struct Case {
        int key;
        PlayerTimer timer;
        int32_t cooldown;
    } cases[] = {{KEY_1, &Player::slow_timer, SLOW_COOLDOWN},
                 {KEY_2, &Player::boost_timer, BOOST_TICKS},
                 {KEY_3, &Player::multi_timer, MULTI_COOLDOWN},
                 {KEY_4, &Player::net_timer, NET_COOLDOWN}};
    static_assert(std::size(cases) == NUM_SKILLS, "a case for every skill");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A zeroed Game has all its timers at 0, so every skill is ready, and no effect carries
        // over from the previous key.
        Game g{};
        serve_balls(g.balls, NUM_BALLS, 2.0f);
        reset_lines(g.lines);
        use_skill(g, c.key);
        EXPECT_EQ(g.player.*c.timer, c.cooldown);
        EXPECT_EQ(skill_timers_sum(g.player), c.cooldown);  // and no other
        EXPECT_EQ(g.balls[0].speed, c.key == KEY_1 ? SLOW_SPEED : 2.0f);
        EXPECT_EQ(g.balls[1].active, c.key == KEY_3 ? 1 : 0);
        EXPECT_EQ(g.lines[4].live, c.key == KEY_4 ? 1 : 0);
        update_skills(g);
        use_skill(g, c.key);  // cooling down: no second start
        // One tick has passed, so a second start would show as the full cooldown again instead of
        // one less.
        EXPECT_EQ(g.player.*c.timer, c.cooldown - 1);
    }
}

TEST(SkillTimers, AnEffectThatLastsHasItsEndAndNoOtherHasOne)
{
    for (const Skill& skill : SKILLS) {
        SCOPED_TRACE(skill.key);
        // The two must agree in both directions: a duration without an end would never be undone,
        // and an end without a duration would have no tick to run at.
        EXPECT_EQ(skill.lasts > 0, skill.end != nullptr);
    }
}

TEST(SkillTimers, NetDropsAndSpeedReturnsOnlyAtTheirExactTicks)
{
    Game b{};
    serve_balls(b.balls, NUM_BALLS, 2.0f);
    reset_lines(b.lines);
    set_net_up(b.lines, 1);
    b.player.net_timer = 3000;
    b.player.slow_timer = 500;
    b.balls[1].active = 1;
    set_ball_speed(b.balls, NUM_BALLS, 0.5f);
    b.balls[1].active = 0;  // left play while slowed
    b.balls[2].active = 1;  // came into play during SLOW at its old speed
    // The checks come before each update, so the last pass still sees the effects with the timers
    // at 2901 and 401. The hundredth update then brings them to 2900 and 400, where both effects
    // end.
    for (int t = 1; t <= 100; t++) {
        SCOPED_TRACE(t);
        EXPECT_EQ(b.lines[4].live, 1);
        EXPECT_EQ(b.balls[0].speed, 0.5f);
        update_skills(b);
    }
    EXPECT_EQ(b.player.net_timer, 2900);
    EXPECT_EQ(b.lines[4].live, 0);
    EXPECT_EQ(b.lines[0].live, 1);
    EXPECT_EQ(b.balls[0].speed, 2.0f);
    EXPECT_EQ(b.balls[2].speed, 2.0f);  // every ball in play gets the base speed
    EXPECT_EQ(b.balls[1].speed, 0.5f);  // out of play: still slow

    // Reset timers never pass the thresholds: raising the net by hand stays.
    set_net_up(b.lines, 1);
    // Ending an effect depends on a timer counting down to its threshold, and a timer already at 0
    // does not get there.
    b.player.net_timer = 0;
    update_skills(b);
    EXPECT_EQ(b.lines[4].live, 1);
}

TEST(BoardResets, NewGameAndFreshServe)
{
    Board b;
    reset_player(&b.player);
    b.player.score = 1234;
    b.player.lives = 1;
    b.player.level = 7;
    b.player.start_requested = 1;
    for (const Skill& skill : SKILLS) {
        b.player.*skill.timer = 10;
    }
    set_net_up(b.lines, 1);
    // init_board clears the timers and the net but keeps score, lives, level and the start
    // request, and serves at the speed passed in.
    init_board(&b.player, b.balls, b.lines, b.paddles, NUM_BALLS, NUM_PADDLES, 4.0f);
    EXPECT_EQ(b.player.score, 1234);
    EXPECT_EQ(b.player.lives, 1);
    EXPECT_EQ(b.player.level, 7);
    EXPECT_EQ(b.player.start_requested, 1);
    EXPECT_EQ(skill_timers_sum(b.player), 0);
    EXPECT_EQ(b.balls[0].speed, 4.0f);
    EXPECT_EQ(b.lines[4].live, 0);
    EXPECT_EQ(b.paddles[0].x, 400.0f);

    // The timers are filled again because init_board has just cleared them; otherwise the next
    // check would prove nothing about new_game.
    for (const Skill& skill : SKILLS) {
        b.player.*skill.timer = 10;
    }
    new_game(&b.player, b.balls, b.lines, b.paddles, NUM_BALLS, NUM_PADDLES);
    EXPECT_EQ(skill_timers_sum(b.player), 0);
    EXPECT_EQ(b.player.score, 0);
    EXPECT_EQ(b.player.lives, 3);
    EXPECT_EQ(b.player.level, 1);
    EXPECT_EQ(b.player.start_requested, 0);
    EXPECT_EQ(b.balls[0].base_speed, 1.5f);  // a new game always serves at 1.5
}
