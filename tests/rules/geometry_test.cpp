// Segment crossing, distances, mapping and radians, down to the float32 bits.
#include <gtest/gtest.h>

#include "rules/geometry.h"

using namespace glimmora;

// Feeds fixed inputs to the geometry functions and compares nearly every result exactly, so a
// change in float rounding fails too. Crossings run from one table; the other functions get single
// calls.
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
    // The offsets are 2.5 and 3.5, giving the root of 18.5; a start cut to 0, 0 would give 5.
    EXPECT_EQ(distance(0.5f, 0.5f, 3, 4), 4.3011627f);  // the float point is not truncated
    EXPECT_EQ(distance(0.0f, 0.0f, 3, 4), 5.0f);

    // 400 lies 272 into a range 544 wide, exactly half, so it maps halfway from 150 to 450.
    EXPECT_EQ(map(400, 128, 672, 150, 450), 300.0);
    EXPECT_EQ(map(128, 128, 672, 150, 450), 150.0);
    EXPECT_EQ(map(672, 128, 672, 150, 450), 450.0);
    EXPECT_GT(map(700, 128, 672, 150, 450), 450.0);  // no clamping

    EXPECT_EQ(radians(180.0f), 3.1415927f);
}
