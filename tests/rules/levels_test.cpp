// The ten layouts and the grid they are laid on.
#include <gtest/gtest.h>

#include <array>
#include <iterator>

#include "rules/levels.h"

using namespace glimmora;

namespace {

// Lays levels on a zeroed grid of 180 cells and checks what setup_level leaves in the blocks. The
// tests go from tallies over the whole grid to chosen cells and their edges, then lay a level over
// used blocks and clear a full one. Each test, and each level within a loop, gets its own Board,
// so no state carries over.
struct Board {
    Block k[NUM_BLOCKS] = {};
};

}  // namespace

TEST(Levels, BlockCountsKindsAndHitsPerLevel)
{
    struct Case {
        int level;
        int blocks;
        // Each row adds up to 180 cells, and blocks is that sum without kind 0: level 1 has 4 + 4
        // + 14 = 22.
        std::array<int, 8> per_kind;  // kinds 0..7
        int normal_hits, hard_hits;
    } cases[] = {
        {1, 22, {158, 4, 4, 14, 0, 0, 0, 0}, 1, 4},    {2, 40, {140, 2, 2, 22, 12, 0, 0, 2}, 1, 4},
        {3, 36, {144, 0, 0, 10, 8, 4, 6, 8}, 1, 4},    {4, 60, {120, 16, 14, 16, 0, 0, 0, 14}, 1, 4},
        {5, 180, {0, 50, 42, 34, 26, 18, 4, 6}, 1, 4}, {6, 138, {42, 1, 22, 22, 22, 22, 0, 49}, 1, 8},
        {7, 96, {84, 34, 30, 26, 0, 0, 6, 0}, 2, 4},   {8, 144, {36, 46, 38, 30, 0, 0, 0, 30}, 1, 4},
        {9, 114, {66, 12, 12, 0, 0, 0, 0, 90}, 1, 10}, {10, 100, {80, 2, 2, 2, 0, 0, 0, 94}, 1, 10},
    };
    static_assert(std::size(cases) == NUM_LEVELS, "a case for every level");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Board b;
        setup_level(b.k, NUM_BLOCKS, c.level);
        int alive = 0;
        std::array<int, 8> per_kind{};
        for (const Block& k : b.k) {
            alive += k.alive;
            per_kind[k.kind]++;
            EXPECT_EQ(k.alive, k.kind >= 1 ? 1 : 0);
            EXPECT_EQ(k.points, 10 * k.kind);
            EXPECT_EQ(k.hits, k.kind == 7 ? c.hard_hits : c.normal_hits);  // empty cells too
        }
        EXPECT_EQ(alive, c.blocks);
        EXPECT_EQ(per_kind, c.per_kind);
    }
}

TEST(Levels, CentreCellsOverTheEscapeBox)
{
    // Rows 5 and 6, columns 6 to 8.
    const int expect[] = {0, 0, 0, 7, 7, 5, 6, 7, 0, 0};
    static_assert(std::size(expect) == NUM_LEVELS, "a kind for every level");
    for (int level = 1; level <= NUM_LEVELS; level++) {
        SCOPED_TRACE(level);
        Board b;
        setup_level(b.k, NUM_BLOCKS, level);
        for (int row = 5; row <= 6; row++) {
            for (int col = 6; col <= 8; col++) {
                // Cells run row by row, 15 to a row, so row 5, column 6 is cell 81 and row 6,
                // column 6 is cell 96.
                EXPECT_EQ(b.k[row * GRID_COLUMNS + col].kind, expect[level - 1]);
            }
        }
    }
}

TEST(Levels, GridPositionsAndEdges)
{
    Board b;
    setup_level(b.k, NUM_BLOCKS, 1);
    struct Case {
        // Cells step 32 across and 26 down from 160, 144. Cell 179 is row 11, column 14: 160 + 14
        // * 32 = 608 and 144 + 11 * 26 = 430.
        int cell;
        float x, y;
    } cases[] = {
        {0, 160, 144},
        {14, 608, 144},
        {15, 160, 170},
        {179, 608, 430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(b.k[c.cell].x, c.x);
        EXPECT_EQ(b.k[c.cell].y, c.y);
    }
    // An empty cell still gets its place and four live edges: top, bottom, left, right,
    // the side edges running bottom to top.
    const Block& last = b.k[179];
    EXPECT_EQ(last.alive, 0);
    const Line want[4] = {
        {608, 430, 640, 430, 1}, {608, 456, 640, 456, 1}, {608, 456, 608, 430, 1}, {640, 456, 640, 430, 1}};
    for (int e = 0; e < 4; e++) {
        SCOPED_TRACE(e);
        EXPECT_EQ(0, memcmp(&last.edges[e], &want[e], sizeof(Line)));
    }
}

TEST(Levels, RelayingRestoresAndOutOfRangeKeepsTheBlocks)
{
    Board fresh, played;
    setup_level(fresh.k, NUM_BLOCKS, 3);
    setup_level(played.k, NUM_BLOCKS, 3);
    played.k[64].alive = 0;
    played.k[64].hits = -2;
    setup_level(played.k, NUM_BLOCKS, 3);
    // Comparing all the bytes catches any field the second layout fails to restore, not just the
    // two changed above.
    EXPECT_EQ(0, memcmp(fresh.k, played.k, sizeof fresh.k));

    // A level outside 1..NUM_LEVELS writes places and edges only.
    Board odd;
    // This sets alive 0 and kind 1 as markers, which survive only if the layout for level 11
    // leaves both alone.
    empty_blocks(odd.k, NUM_BLOCKS);
    setup_level(odd.k, NUM_BLOCKS, NUM_LEVELS + 1);
    EXPECT_EQ(odd.k[20].alive, 0);
    EXPECT_EQ(odd.k[20].kind, 1);
    EXPECT_EQ(odd.k[20].x, 320.0f);
    EXPECT_EQ(odd.k[20].edges[EDGE_RIGHT].x1, 352.0f);
}

TEST(Levels, IniBlocksHidesEverything)
{
    Board b;
    // Level 5 fills all 180 cells, so each block starts alive and the zeros below must come from
    // empty_blocks.
    setup_level(b.k, NUM_BLOCKS, 5);
    empty_blocks(b.k, NUM_BLOCKS);
    for (const Block& k : b.k) {
        EXPECT_EQ(k.alive, 0);
        EXPECT_EQ(k.kind, 1);
        EXPECT_EQ(k.x, 0.0f);
    }
}
