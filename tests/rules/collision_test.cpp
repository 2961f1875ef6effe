// Bounces off paddles and arena lines, and hits on the nearest block.
#include <gtest/gtest.h>

#include "records.h"
#include "rules/collisions.h"
#include "rules/levels.h"
#include "rules/sound.h"

using namespace glimmora;

namespace {

// Four balls with only ball 0 in play, at (x, y), heading (dx, dy).
struct Balls {
    Ball b[NUM_BALLS] = {};
    Balls(float x, float y, float dx = 0.3f, float dy = 0.4f)
    {
        serve_balls(b, NUM_BALLS, 1.5f);
        b[0].x = x;
        b[0].y = y;
        b[0].dx = dx;
        b[0].dy = dy;
        b[0].dir_len = 0.5f;
    }
};

// Four paddles far off screen; tests move one where they need it.
struct Paddles {
    Paddle p[NUM_PADDLES] = {};
    Paddles()
    {
        for (Paddle& q : p) {
            q = paddle_at(-1000.0f, -1000.0f, -1040.0f, -1000.0f, -960.0f, -1000.0f);
        }
    }
    void set(int i, float cx, float cy, float x1, float y1, float x2, float y2)
    {
        p[i] = paddle_at(cx, cy, x1, y1, x2, y2);
    }
};

// The block grid with only the given cells alive (level 5 fills every cell).
struct Blocks {
    Block k[NUM_BLOCKS] = {};
    Player player = {};
    Blocks(std::initializer_list<int> alive_cells)
    {
        setup_level(k, NUM_BLOCKS, 5);
        for (Block& b : k) {
            b.alive = 0;
        }
        for (int i : alive_cells) {
            k[i].alive = 1;
        }
        reset_player(&player);
    }
};

class Collisions : public testing::Test {
protected:
    SoundOut sound{};  // the cues the passes leave, adding up
};

}  // namespace

TEST_F(Collisions, PaddleReachIsMeasuredToTheTruncatedCentre)
{
    struct Case {
        const char* what;
        float ball_y, centre_x, centre_y;
        int bounces;
    } cases[] = {
        {"exactly 50 away: not tested", 540.0f, 400.0f, 590.0f, 0},
        {"49.9 away: tested", 540.1f, 400.0f, 590.0f, 1},
        {"centre 589.9 truncates to 589", 540.0f, 400.0f, 589.9f, 1},
        {"centre 590.7 truncates to 590", 540.0f, 400.9f, 590.7f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound = SoundOut{};
        Balls balls(400.0f, c.ball_y);
        Paddles ps;
        ps.set(2, c.centre_x, c.centre_y, 360.0f, 540.5f, 440.0f, 540.5f);
        collide_paddles(balls.b, ps.p, sound);
        EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), c.bounces);
        EXPECT_EQ(balls.b[0].on_paddle, c.bounces);
        if (c.bounces) {
            EXPECT_EQ(balls.b[0].last_paddle, 2);
        }
    }
}

TEST_F(Collisions, BallBoxReachesOnePixelFurtherRightAndDown)
{
    struct Case {
        float x, y;
        float x1, y1, x2, y2;
        int bounces;
    } cases[] = {
        {357.5f, 540.5f, 360, 540, 440, 540, 1},  // right side at 360.5 crosses
        {442.5f, 540.5f, 360, 540, 440, 540, 0},  // left side at 440.5 misses
        {100.5f, 297.5f, 100, 300, 100, 380, 1},  // bottom side at 300.5 crosses
        {100.5f, 382.5f, 100, 300, 100, 380, 0},
        {363.0f, 542.0f, 360, 540, 440, 540, 0},  // top side lies along it, right side ends on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        sound = SoundOut{};
        Balls balls(c.x, c.y);
        Paddles ps;
        ps.set(0, (c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2, c.x1, c.y1, c.x2, c.y2);
        const Ball before = balls.b[0];
        collide_paddles(balls.b, ps.p, sound);
        EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), c.bounces);
        EXPECT_EQ(balls.b[0].dx != before.dx || balls.b[0].dy != before.dy, c.bounces == 1);
        // A bounce turns the heading only.
        EXPECT_EQ(balls.b[0].x, before.x);
        EXPECT_EQ(balls.b[0].y, before.y);
        EXPECT_EQ(balls.b[0].speed, before.speed);
        EXPECT_EQ(balls.b[0].dir_len, before.dir_len);
    }
}

TEST_F(Collisions, LatchedBallPassesEveryPaddleUntilReleased)
{
    Balls balls(400.0f, 540.0f);
    Paddles ps;
    ps.set(0, 400.0f, 520.0f, 360.0f, 540.5f, 440.0f, 540.5f);  // centre 20 px away
    balls.b[0].on_paddle = 1;
    balls.b[0].last_paddle = 0;
    collide_paddles(balls.b, ps.p, sound);
    EXPECT_EQ(balls.b[0].on_paddle, 1);  // exactly 20: stays latched
    EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), 0);

    balls.b[0].y = 540.01f;  // 20.01 away: released, but no bounce in the same tick
    collide_paddles(balls.b, ps.p, sound);
    EXPECT_EQ(balls.b[0].on_paddle, 0);
    EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), 0);
    collide_paddles(balls.b, ps.p, sound);
    EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), 1);

    // An inactive ball is neither bounced nor released.
    Balls idle(400.0f, 540.0f);
    idle.b[0].active = 0;
    idle.b[0].on_paddle = 1;
    idle.b[0].last_paddle = 3;
    collide_paddles(idle.b, ps.p, sound);
    EXPECT_EQ(idle.b[0].on_paddle, 1);
    EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), 1);
}

TEST_F(Collisions, TwoPaddlesInOneTickBounceTwice)
{
    Balls balls(400.0f, 540.0f);
    Paddles ps;
    ps.set(1, 400.0f, 540.0f, 360.0f, 540.5f, 440.0f, 540.5f);
    ps.set(3, 400.0f, 540.0f, 400.5f, 500.0f, 400.5f, 580.0f);
    collide_paddles(balls.b, ps.p, sound);
    EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), 2);
    EXPECT_EQ(balls.b[0].last_paddle, 3);
    EXPECT_FLOAT_EQ(balls.b[0].dx, -0.3f);
    EXPECT_FLOAT_EQ(balls.b[0].dy, -0.4f);
}

TEST_F(Collisions, LinesBounceOncePerLiveLineInLineOrder)
{
    Line lines[NUM_LINES] = {};
    lines[0] = {60.0f, 100.0f, 140.0f, 100.0f, 1};  // horizontal through the ball
    lines[5] = {100.0f, 0.0f, 100.0f, 200.0f, 1};   // vertical through the ball
    lines[6] = {0.0f, 101.0f, 200.0f, 101.0f, 0};   // a lowered net line lets it pass
    Balls balls(100.5f, 100.5f);
    balls.b[0].on_paddle = 1;  // a latched ball still bounces off lines
    collide_lines(balls.b, lines, sound);
    EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), 2);
    EXPECT_EQ(balls.b[0].dy, -0.39999995f);  // horizontal first...
    EXPECT_FLOAT_EQ(balls.b[0].dx, -0.3f);   // ...then vertical
    collide_lines(balls.b, lines, sound);    // no latch: bounces again
    EXPECT_EQ(cues_of(sound, SOUND_BOUNCE), 4);
}

TEST_F(Collisions, NearestBlockByTruncatedCentreLowerIndexOnTies)
{
    Blocks blocks({0, 1, 16});
    // Cell 0 centres on (176, 157), cell 1 on (208, 157): equal from x 192.
    EXPECT_EQ(closest_block(192.0f, 157.0f, blocks.k, NUM_BLOCKS), 0);
    EXPECT_EQ(closest_block(192.5f, 157.0f, blocks.k, NUM_BLOCKS), 1);
    EXPECT_EQ(closest_block(210.0f, 190.0f, blocks.k, NUM_BLOCKS), 16);
    Blocks none({});
    EXPECT_EQ(closest_block(600.0f, 400.0f, none.k, NUM_BLOCKS), 0);
}

TEST_F(Collisions, BlockHitsAndPutBacks)
{
    // Block 0 stands at (160, 144) - (192, 170).
    struct Case {
        const char* what;
        float x, y, dx, dy;
        int hit;
        float want_x, want_y;  // after the put-back; a hit then negates dy or dx
    } cases[] = {
        {"right side at 160.5 crosses the top", 158.5f, 144.5f, 0.0f, -0.3f, 1, 158.5f, 141.0f},
        {"right side at 160.0 only touches", 158.0f, 144.5f, 0.0f, -0.3f, 0, 158.0f, 144.5f},
        {"inner left side at 191.5 crosses", 192.5f, 144.5f, 0.0f, -0.3f, 1, 192.5f, 141.0f},
        {"inner left side at 192.0 only touches", 193.0f, 144.5f, 0.0f, -0.3f, 0, 193.0f, 144.5f},
        {"down-left: the right edge instead", 193.0f, 144.5f, -0.1f, -0.3f, 1, 195.0f, 144.5f},
        {"up through the bottom edge", 170.0f, 170.5f, 0.0f, 0.3f, 1, 170.0f, 173.0f},
        {"rightwards into the left edge", 159.0f, 150.0f, 0.3f, 0.0f, 1, 157.0f, 150.0f},
        {"centre exactly half_h above the top", 170.0f, 142.0f, 0.0f, -0.3f, 0, 170.0f, 142.0f},
        {"no heading never hits", 170.0f, 144.5f, 0.0f, 0.0f, 0, 170.0f, 144.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound = SoundOut{};
        Blocks blocks({0});
        Balls balls(c.x, c.y, c.dx, c.dy);
        collide_blocks(balls.b, blocks.k, &blocks.player, NUM_BALLS, NUM_BLOCKS, sound);
        EXPECT_EQ(cues_of(sound, SOUND_BLOCK), c.hit);
        EXPECT_EQ(blocks.k[0].alive, c.hit ? 0 : 1);
        EXPECT_EQ(blocks.player.score, c.hit ? 10 : 0);
        EXPECT_EQ(balls.b[0].x, c.want_x);
        EXPECT_EQ(balls.b[0].y, c.want_y);
        const bool side_edge = c.want_x != c.x;
        EXPECT_EQ(balls.b[0].dx, c.hit && side_edge ? -c.dx : c.dx);
        EXPECT_EQ(balls.b[0].dy, c.hit && !side_edge ? -c.dy : c.dy);
    }
}

TEST_F(Collisions, HardBlockTakesItsHitsAndBoostDoubles)
{
    Blocks blocks({0});
    blocks.k[0].hits = 4;
    blocks.k[0].points = 70;
    for (int hit = 1; hit <= 4; hit++) {
        SCOPED_TRACE(hit);
        Balls balls(170.0f, 144.5f, 0.0f, -0.3f);
        blocks.player.boost_timer = hit == 4 ? 1 : 0;
        collide_blocks(balls.b, blocks.k, &blocks.player, NUM_BALLS, NUM_BLOCKS, sound);
        EXPECT_EQ(cues_of(sound, SOUND_BLOCK), hit);
        EXPECT_EQ(blocks.k[0].alive, hit < 4 ? 1 : 0);
        EXPECT_EQ(blocks.player.score, hit < 4 ? 0 : 140);
    }
    // With no block left the grid is open: no sound, no score.
    Balls balls(170.0f, 144.5f, 0.0f, -0.3f);
    collide_blocks(balls.b, blocks.k, &blocks.player, NUM_BALLS, NUM_BLOCKS, sound);
    EXPECT_EQ(cues_of(sound, SOUND_BLOCK), 4);
    EXPECT_EQ(balls.b[0].y, 144.5f);
}

TEST_F(Collisions, OnlyTheNearestBlockIsTested)
{
    // The ball's box reaches into cell 0 but cell 15 (below it) is nearer.
    Blocks blocks({0, 15});
    Balls balls(176.0f, 171.0f, 0.0f, 0.3f);
    collide_blocks(balls.b, blocks.k, &blocks.player, NUM_BALLS, NUM_BLOCKS, sound);
    EXPECT_EQ(cues_of(sound, SOUND_BLOCK), 0);
    EXPECT_EQ(blocks.k[0].alive, 1);
}

TEST_F(Collisions, LaterBallsLookForTheNearestBlockAfresh)
{
    Blocks blocks({0, 2});
    Balls balls(170.0f, 144.5f, 0.0f, -0.3f);
    balls.b[1] = balls.b[0];
    balls.b[1].x = 175.0f;
    collide_blocks(balls.b, blocks.k, &blocks.player, NUM_BALLS, NUM_BLOCKS, sound);
    // Ball 0 broke cell 0; ball 1's nearest is then cell 2, which it does not reach.
    EXPECT_EQ(blocks.k[0].alive, 0);
    EXPECT_EQ(blocks.k[2].alive, 1);
    EXPECT_EQ(cues_of(sound, SOUND_BLOCK), 1);
    EXPECT_EQ(blocks.player.score, 10);
}
