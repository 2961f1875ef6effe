// The corner walls and the net.
#include <gtest/gtest.h>

#include "rules/world.h"

using namespace glimmora;

TEST(Lines, WallsAlwaysLiveNetOnlyWhenRaised)
{
    Line lines[NUM_LINES] = {};
    reset_lines(lines);
    EXPECT_EQ(lines[7].x1, 800.0f);  // the right net stands on 800, not 799
    EXPECT_EQ(lines[6].x1, 1.0f);
    EXPECT_EQ(lines[4].x1, 95.0f);
    EXPECT_EQ(lines[4].x2, 705.0f);
    for (int32_t live : {1, 0, 7}) {
        set_net_up(lines, live);
        for (int i = 0; i < NUM_LINES; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i].live, i < 4 ? 1 : live);
        }
    }
}
