// The bounce chain: a ball's heading mirrored about a segment, down to the float32 bits.
#include <gtest/gtest.h>

#include "rules/collisions.h"

using namespace glimmora;

namespace {

Ball heading(float dx, float dy)
{
    Ball b{};
    b.dx = dx;
    b.dy = dy;
    b.dir_len = 0.75f;
    return b;
}

}  // namespace

TEST(BounceOff, FollowsTheReflectionChainBitForBit)
{
    // Off a level paddle dy turns round, but only up to float32 rounding: the
    // projection factor and the projection each round, landing on a tie.
    Ball b = heading(0.3f, 0.4f);
    bounce_off(b, 360, 540, 440, 540);
    EXPECT_EQ(b.dx, 0.3f);
    EXPECT_EQ(b.dy, -0.39999995f);
    EXPECT_NE(b.dy, -0.4f);
    // A 100 px segment happens to round to the plain negation.
    b = heading(0.3f, 0.4f);
    bounce_off(b, 0, 100, 100, 100);
    EXPECT_EQ(b.dy, -0.4f);

    // Off a vertical one dx turns round.
    b = heading(0.3f, 0.4f);
    bounce_off(b, 50, 0, 50, 100);
    EXPECT_FLOAT_EQ(b.dx, -0.3f);
    EXPECT_FLOAT_EQ(b.dy, 0.4f);
}

TEST(BounceOff, DiagonalsParallelsAndNormals)
{
    struct Case {
        const char* what;
        float x1, y1, x2, y2;  // the segment, screen frame
        float dx, dy;          // heading before
        float want_dx, want_dy;
    } cases[] = {
        {"up-right segment swaps", 0, 100, 100, 0, 0.3f, 0.1f, 0.1f, 0.3f},
        {"down-right segment swaps and negates", 0, 0, 100, 100, 0.3f, 0.1f, -0.1f, -0.3f},
        {"heading along the segment is kept", 0, 0, 100, 0, 0.3f, 0.0f, 0.3f, 0.0f},
        {"heading along the normal is reversed", 0, 0, 100, 0, 0.0f, 0.3f, 0.0f, -0.3f},
        {"end points reversed: same bounce", 100, 0, 0, 100, 0.3f, 0.1f, 0.1f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ball b = heading(c.dx, c.dy);
        bounce_off(b, c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(b.dx, c.want_dx, 1e-7);
        EXPECT_NEAR(b.dy, c.want_dy, 1e-7);
        // A bounce turns the heading only: dir_len still holds the old measure.
        EXPECT_EQ(b.dir_len, 0.75f);
    }
}

TEST(Reflect, KeepsTheLengthAndFillsTheMagnitude)
{
    const Ball b = heading(-0.1f, 0.3f);
    Vector r{};
    reflect(b, Vector{96.0f, 78.0f, 0.0f}, r);
    EXPECT_NEAR(r.magnitude, vector_length(Vector{-0.1f, 0.3f, 0.0f}), 1e-7);
    EXPECT_EQ(r.magnitude, vector_length(r));
}
