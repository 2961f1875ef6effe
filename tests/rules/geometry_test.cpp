// Segment crossing, distances and the bounce chain, down to the float32 bits.
#include <gtest/gtest.h>

#include "rules/physics.h"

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

TEST(Isect, CrossingsAreStrictlyInsideBothSegments)
{
    struct Case {
        const char* what;
        float x1, y1, x2, y2, x3, y3, x4, y4;
        int crosses;
    } cases[] = {
        {"square diagonals", 0, 0, 10, 10, 0, 10, 10, 0, 1},
        {"square diagonals, swapped", 0, 10, 10, 0, 0, 0, 10, 10, 1},
        {"parallel", 0, 0, 10, 0, 0, 1, 10, 1, 0},
        {"collinear, overlapping", 0, 0, 10, 0, 5, 0, 15, 0, 0},
        {"T-touch: end point on the other segment", 0, 0, 10, 0, 5, 0, 5, 10, 0},
        {"crossing at a shared end point", 0, 0, 10, 10, 10, 10, 20, 0, 0},
        {"lines cross outside one segment", 0, 0, 10, 0, 20, -5, 20, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.crosses);
    }
}

TEST(Geometry, DistanceMapAndRadians)
{
    EXPECT_EQ(distance(0.5f, 0.5f, 3, 4), 4.3011627f);  // the float point is not truncated
    EXPECT_EQ(distance(0.0f, 0.0f, 3, 4), 5.0f);

    EXPECT_EQ(map(400, 128, 672, 150, 450), 300.0);
    EXPECT_EQ(map(128, 128, 672, 150, 450), 150.0);
    EXPECT_EQ(map(672, 128, 672, 150, 450), 450.0);
    EXPECT_GT(map(700, 128, 672, 150, 450), 450.0);  // no clamping

    EXPECT_EQ(radians(180.0f), 3.1415927f);
}

TEST(ModVectors, FollowsTheReflectionChainBitForBit)
{
    // Off a level paddle dy turns round, but only up to float32 rounding: the
    // projection factor and the projection each round, landing on a tie.
    Ball b = heading(0.3f, 0.4f);
    mod_vectors(b, 360, 540, 440, 540);
    EXPECT_EQ(b.dx, 0.3f);
    EXPECT_EQ(b.dy, -0.39999995f);
    EXPECT_NE(b.dy, -0.4f);
    // A 100 px segment happens to round to the plain negation.
    b = heading(0.3f, 0.4f);
    mod_vectors(b, 0, 100, 100, 100);
    EXPECT_EQ(b.dy, -0.4f);

    // Off a vertical one dx turns round.
    b = heading(0.3f, 0.4f);
    mod_vectors(b, 50, 0, 50, 100);
    EXPECT_FLOAT_EQ(b.dx, -0.3f);
    EXPECT_FLOAT_EQ(b.dy, 0.4f);
}

TEST(ModVectors, DiagonalsParallelsAndNormals)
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
        mod_vectors(b, c.x1, c.y1, c.x2, c.y2);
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
    EXPECT_NEAR(r.magnitude, get_magnitude(Vector{-0.1f, 0.3f, 0.0f}), 1e-7);
    EXPECT_EQ(r.magnitude, get_magnitude(r));
}
