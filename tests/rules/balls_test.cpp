// The serve, the move, MULTI's release and SLOW's speed change.
#include <gtest/gtest.h>

#include <cmath>

#include "rules/world.h"

using namespace glimmora;

namespace {

struct Balls {
    Ball b[NUM_BALLS] = {};
    explicit Balls(float speed = 1.5f)
    {
        serve_balls(b, NUM_BALLS, speed);
    }
};

}  // namespace

TEST(Balls, ServeParksTheExtrasAndAimsTheMainBall)
{
    Balls balls(2.5f);
    const Ball& m = balls.b[0];
    EXPECT_EQ(m.x, 390.0f);
    EXPECT_EQ(m.y, 528.0f);
    EXPECT_EQ(m.dx, -0.1f);
    EXPECT_EQ(m.dy, 0.3f);
    EXPECT_EQ(m.active, 1);
    EXPECT_EQ(m.extra, 0);
    for (int i = 0; i < NUM_BALLS; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(balls.b[i].speed, 2.5f);
        EXPECT_EQ(balls.b[i].base_speed, 2.5f);
        EXPECT_EQ(balls.b[i].half_w, 2.0f);
        EXPECT_EQ(balls.b[i].on_paddle, 0);
        if (i > 0) {
            EXPECT_EQ(balls.b[i].active, 0);
            EXPECT_EQ(balls.b[i].extra, 1);
            EXPECT_EQ(balls.b[i].x, 0.0f);
            EXPECT_EQ(balls.b[i].dx, 0.0f);
        }
    }
}

TEST(Balls, FirstMoveOfTheServe)
{
    Balls balls;
    update_balls(balls.b, NUM_BALLS);
    const Ball& m = balls.b[0];
    EXPECT_EQ(m.dir_len, 0.31622776f);
    // The move is (-0.474342, -1.423025); stored beside 390 and 528 (float32
    // steps of 1/32768) it becomes exactly (-0.4743347, -1.4230347).
    EXPECT_EQ(double(m.x) - 390.0, -0.474334716796875);
    EXPECT_EQ(double(m.y) - 528.0, -1.42303466796875);
    // Inactive balls stay parked.
    EXPECT_EQ(balls.b[1].x, 0.0f);
    EXPECT_EQ(balls.b[1].y, 0.0f);
}

TEST(Balls, MultiRightAfterTheServeFansOutInFloat32)
{
    Balls balls;
    balls.b[0].x = 300.0f;
    balls.b[0].y = 200.0f;
    spawn_multi_ball(balls.b, NUM_BALLS);

    // Each extra ball turns the main heading by 0.1 on both axes, added in
    // double and rounded to float32, and no two go the same way.
    const Ball& m = balls.b[0];
    for (int i = 1; i < NUM_BALLS; i++) {
        SCOPED_TRACE(i);
        const Ball& b = balls.b[i];
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(b.x, 300.0f);
        EXPECT_EQ(b.y, 200.0f);
        const double turn_x = double(b.dx) - m.dx, turn_y = double(b.dy) - m.dy;
        EXPECT_NEAR(std::abs(turn_x), 0.1, 1e-7);
        EXPECT_NEAR(std::abs(turn_y), 0.1, 1e-7);
        EXPECT_EQ(b.dx, float(m.dx + (turn_x < 0 ? -0.1 : 0.1)));
        EXPECT_EQ(b.dy, float(m.dy + (turn_y < 0 ? -0.1 : 0.1)));
        for (int j = 1; j < i; j++) {
            EXPECT_FALSE(b.dx == balls.b[j].dx && b.dy == balls.b[j].dy) << "same heading as " << j;
        }
    }
    // The rounding shows: float32 -0.1 plus double 0.1 is not exactly 0, and
    // 0.3f - 0.1 rounds to just above 0.2.
    EXPECT_NEAR(balls.b[1].dx, -1.49e-9, 0.01e-9);
    EXPECT_EQ(balls.b[3].dy, 0.20000002f);
}

TEST(Balls, MultiSkipsBallsInPlayAndKeepsTheirSpeed)
{
    Balls balls;
    spawn_multi_ball(balls.b, NUM_BALLS);
    Balls before = balls;
    spawn_multi_ball(balls.b, NUM_BALLS);  // all three out: nothing changes
    EXPECT_EQ(0, memcmp(&before, &balls, sizeof balls));

    // A ball slowed and then lost comes back at its slow speed.
    set_ball_speed(balls.b, NUM_BALLS, 0.5f);
    balls.b[2].active = 0;
    balls.b[2].on_paddle = 1;
    set_ball_speed(balls.b, NUM_BALLS, 1.5f);
    spawn_multi_ball(balls.b, NUM_BALLS);
    EXPECT_EQ(balls.b[2].speed, 0.5f);
    EXPECT_EQ(balls.b[2].on_paddle, 1);
    EXPECT_EQ(balls.b[1].speed, 1.5f);
    EXPECT_EQ(balls.b[2].base_speed, 1.5f);
}

TEST(Balls, SpeedChangesOnlyActiveBallsAndNeverTheBase)
{
    Balls balls;
    set_ball_speed(balls.b, NUM_BALLS, 0.5f);
    EXPECT_EQ(balls.b[0].speed, 0.5f);
    EXPECT_EQ(balls.b[0].base_speed, 1.5f);
    EXPECT_EQ(balls.b[1].speed, 1.5f);
    serve_balls(balls.b, NUM_BALLS, 1.5f);
    EXPECT_EQ(balls.b[0].speed, 1.5f);
}

TEST(Balls, MovesSpeedPixelsWhateverTheHeadingLength)
{
    Balls balls;
    Ball& m = balls.b[0];
    m.x = 400.0f;
    m.y = 300.0f;
    m.dx = 3.0f;
    m.dy = 0.0f;
    update_balls(balls.b, NUM_BALLS);
    EXPECT_EQ(m.x, 401.5f);
    EXPECT_EQ(m.y, 300.0f);
    m.dx = 0.0f;
    m.dy = 0.25f;  // y points up: the ball rises
    update_balls(balls.b, NUM_BALLS);
    EXPECT_EQ(m.y, 298.5f);
}
