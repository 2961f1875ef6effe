// The linked paddles: tilt with wrap and limits, end points, sliding.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rules/world.h"

using namespace glimmora;

namespace {

struct Paddles {
    Paddle p[NUM_PADDLES] = {};
    Paddles()
    {
        rest_paddles(p, NUM_PADDLES);
    }

    // The angles of paddle 0 and 2 after each of the given tilt steps.
    std::vector<std::pair<float, float>> tilt(const std::vector<float>& rates)
    {
        std::vector<std::pair<float, float>> seen;
        for (float rate : rates) {
            update_angle(p, rate, NUM_PADDLES);
            seen.push_back({p[0].angle, p[2].angle});
        }
        return seen;
    }
};

}  // namespace

TEST(Paddles, RestPlacesGuardTheFourOpenSidesSymmetrically)
{
    Paddles ps;
    const Paddle &bottom = ps.p[0], &top = ps.p[1], &left = ps.p[2], &right = ps.p[3];
    // Bottom and top: level, in the middle of their track, mirror images about y = 300.
    for (const Paddle* p : {&bottom, &top}) {
        EXPECT_EQ(p->angle, 0.0f);
        EXPECT_EQ(p->x, (TRACK_LEFT + TRACK_RIGHT) / 2);
    }
    EXPECT_EQ(bottom.y + top.y, SCREEN_H);
    EXPECT_GT(bottom.y, 300.0f);
    // Left and right: upright, mirror images about x = 400, at one height.
    for (const Paddle* p : {&left, &right}) {
        EXPECT_EQ(p->angle, UPRIGHT);
    }
    EXPECT_EQ(left.x + right.x, SCREEN_W);
    EXPECT_EQ(left.y, right.y);
    EXPECT_LT(left.x, 400.0f);
    // Every paddle stands on the board, clear of the bands and the block grid.
    for (const Paddle& p : ps.p) {
        EXPECT_EQ(p.half_len, 40.0f);
        EXPECT_GT(p.y, TOP_BAND_BOTTOM);
        EXPECT_LT(p.y, BOTTOM_BAND_TOP);
        const bool beside_grid = p.x < GRID_LEFT || p.x > GRID_LEFT + GRID_COLUMNS * BLOCK_W;
        const bool beyond_grid = p.y < GRID_TOP || p.y > GRID_TOP + GRID_ROWS * BLOCK_H;
        EXPECT_TRUE(beside_grid || beyond_grid) << p.x << "," << p.y;
    }
    // The serve starts just above the bottom paddle, within its reach.
    Ball balls[NUM_BALLS] = {};
    serve_balls(balls, NUM_BALLS, 1.5f);
    EXPECT_LT(balls[0].y, bottom.y);
    EXPECT_LT(std::abs(balls[0].x - bottom.x), bottom.half_len);
}

TEST(Paddles, LevelPairWrapsAndUprightPairDoesNot)
{
    Paddles ps;
    // Rate 0 at 0: s = 0 counts as <= 0, so level becomes 360.
    EXPECT_EQ(ps.tilt({0.0f}), (std::vector<std::pair<float, float>>{{360.0f, 270.0f}}));

    // Up through level: 359.5 -> 360 -> 0.5.
    ps.p[0].angle = 359.5f;
    ps.p[2].angle = 270.0f;
    EXPECT_EQ(ps.tilt({0.5f, 0.5f}), (std::vector<std::pair<float, float>>{{360.0f, 270.5f}, {0.5f, 271.0f}}));

    // Down from 0.5: s = 0 wraps to 360 first, a 1 degree turn in one tick.
    EXPECT_EQ(ps.tilt({-0.5f}), (std::vector<std::pair<float, float>>{{359.5f, 270.5f}}));
}

TEST(Paddles, TiltLimitsHoldWhileTheKeyIsHeld)
{
    struct Case {
        float level_from, upright_from, rate, level_want, upright_want;
    } cases[] = {
        {40.0f, 310.0f, 0.5f, 40.0f, 310.0f},     // 40.5 -> 40, 310.5 -> 310
        {320.0f, 230.0f, -0.5f, 320.0f, 230.0f},  // 319.5 -> 320, 229.5 -> 230
        {39.5f, 309.5f, 0.5f, 40.0f, 310.0f},     // reaching a limit exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level_from);
        Paddles ps;
        ps.p[0].angle = ps.p[1].angle = c.level_from;
        ps.p[2].angle = ps.p[3].angle = c.upright_from;
        for (int t = 0; t < 3; t++) {
            update_angle(ps.p, c.rate, NUM_PADDLES);
            EXPECT_EQ(ps.p[1].angle, c.level_want);
            EXPECT_EQ(ps.p[3].angle, c.upright_want);
        }
    }
}

TEST(Paddles, EndPointsFollowTheAngle)
{
    Paddles ps;
    update_positions(ps.p, NUM_PADDLES);
    EXPECT_EQ(ps.p[0].x1, 440.0f);  // at 0 end 1 is the right-hand end
    EXPECT_EQ(ps.p[0].y1, 532.0f);
    EXPECT_EQ(ps.p[0].x2, 360.0f);
    EXPECT_NEAR(ps.p[2].y1, 240.0f, 1e-4);  // at 270 end 1 is the upper end
    EXPECT_NEAR(ps.p[2].y2, 320.0f, 1e-4);
    EXPECT_NEAR(ps.p[2].x1, 28.0f, 1e-4);

    ps.p[0].angle = 30.0f;  // clockwise on screen: the right end goes down
    update_positions(ps.p, 1);
    EXPECT_GT(ps.p[0].y1, 532.0f);
    EXPECT_LT(ps.p[0].y2, 532.0f);
}

TEST(Paddles, SlideTogetherAlongTheirTracks)
{
    Paddles ps;
    move_paddles(ps.p, 0.0f);
    EXPECT_EQ(ps.p[2].y, 300.0f);  // x 400 is the middle of the side tracks
    EXPECT_EQ(ps.p[3].y, 300.0f);
    move_paddles(ps.p, 1.0f);
    EXPECT_EQ(ps.p[0].x, 401.0f);
    EXPECT_EQ(ps.p[1].x, 401.0f);
    EXPECT_GT(ps.p[2].y, 300.0f);  // right moves the left paddle down...
    EXPECT_LT(ps.p[3].y, 300.0f);  // ...and the right one up
}

TEST(Paddles, TrackEndsOvershootByOnePixelForTheFollowers)
{
    struct Case {
        float from, rate;
        float top_x, left_y, right_y;     // while the key is held
        float rest_left_y, rest_right_y;  // after it is released
    } cases[] = {
        {672.0f, 1.0f, 673.0f, 450.551483f, 149.448517f, 450.0f, 150.0f},
        {128.0f, -1.0f, 127.0f, 149.448532f, 450.551453f, 150.0f, 450.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Paddles ps;
        ps.p[0].x = c.from;
        for (int t = 0; t < 3; t++) {
            move_paddles(ps.p, c.rate);
            EXPECT_EQ(ps.p[0].x, c.from);  // went one past and back
            EXPECT_EQ(ps.p[1].x, c.top_x);
            EXPECT_EQ(ps.p[2].y, c.left_y);
            EXPECT_EQ(ps.p[3].y, c.right_y);
        }
        move_paddles(ps.p, 0.0f);
        EXPECT_EQ(ps.p[1].x, c.from);
        EXPECT_EQ(ps.p[2].y, c.rest_left_y);
        EXPECT_EQ(ps.p[3].y, c.rest_right_y);
    }
}
