// The main ball leaving the board or reaching the escape box; extras just leave play.
#include <gtest/gtest.h>

#include "rules/collisions.h"

using namespace glimmora;

namespace {

struct Balls {
    Ball b[NUM_BALLS] = {};
    Balls()
    {
        serve_balls(b, NUM_BALLS, 1.5f);
    }
};

}  // namespace

TEST(BallExits, BoundsAreStrict)
{
    // The board's bounds belong to the board, the escape box's border does not belong to the box.
    using ExitTest = bool (*)(Ball*, unsigned);
    struct Case {
        ExitTest test;
        float x, y;
        bool reported;
    } cases[] = {
        {out_of_board, -10.0f, 300.0f, false}, {out_of_board, -10.01f, 300.0f, true},
        {out_of_board, 810.0f, 300.0f, false}, {out_of_board, 810.01f, 300.0f, true},
        {out_of_board, 400.0f, 0.0f, false},   {out_of_board, 400.0f, -0.01f, true},
        {out_of_board, 400.0f, 600.0f, false}, {out_of_board, 400.0f, 600.01f, true},
        {hit_escape, 370.0f, 300.0f, false},   {hit_escape, 430.0f, 300.0f, false},
        {hit_escape, 400.0f, 290.0f, false},   {hit_escape, 400.0f, 310.0f, false},
        {hit_escape, 370.01f, 300.0f, true},   {hit_escape, 400.0f, 309.99f, true},
        {hit_escape, 369.0f, 300.0f, false},  // the ball's box does not count, only its centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.test == out_of_board ? "off board " : "escape ") << c.x << "," << c.y);
        Balls balls;
        balls.b[0].x = c.x;
        balls.b[0].y = c.y;
        EXPECT_EQ(c.test(balls.b, NUM_BALLS), c.reported);
    }
}

TEST(BallExits, ExtraBallsLeavePlayQuietlyUnlessTheMainBallReports)
{
    using ExitTest = bool (*)(Ball*, unsigned);
    struct Case {
        const char* what;
        ExitTest test;
        float x, y;
    } cases[] = {
        {"off board", out_of_board, 400.0f, 700.0f},
        {"in the escape box", hit_escape, 400.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Balls balls;
        balls.b[2].active = 1;
        balls.b[2].x = c.x;
        balls.b[2].y = c.y;
        EXPECT_EQ(c.test(balls.b, NUM_BALLS), 0);  // no life lost, no level won
        EXPECT_EQ(balls.b[2].active, 0);
        EXPECT_EQ(balls.b[2].x, c.x);  // keeps its place

        // Main and extra out together: the main ball reports first, the extra stays.
        balls.b[2].active = 1;
        balls.b[0].x = c.x;
        balls.b[0].y = c.y;
        EXPECT_EQ(c.test(balls.b, NUM_BALLS), 1);
        EXPECT_EQ(balls.b[2].active, 1);

        // An inactive main ball is never reported; the extras still are looked at.
        balls.b[0].active = 0;
        EXPECT_EQ(c.test(balls.b, NUM_BALLS), 0);
        EXPECT_EQ(balls.b[2].active, 0);
    }
}
