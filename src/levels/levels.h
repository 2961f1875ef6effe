// levels.h — the ten built-in layouts and the 15 x 12 block grid.
//
// Cell i lies in column i % 15 and row i / 15; its block fills the 32 x 26 px
// cell whose top-left corner is (160 + 32 * column, 144 + 26 * row).
#pragma once

#include "world/world.h"

constexpr int NUM_LEVELS = 10;
constexpr int GRID_COLUMNS = 15;
constexpr int GRID_ROWS = 12;
constexpr int GRID_LEFT = 160;
constexpr int GRID_TOP = 144;
constexpr int BLOCK_W = 32;
constexpr int BLOCK_H = 26;

// The layouts, cell by cell: 0 empty, 1..7 the block's kind (7 the hard block).
extern const int32_t level01[NUM_BLOCKS], level02[NUM_BLOCKS], level03[NUM_BLOCKS],
    level04[NUM_BLOCKS], level05[NUM_BLOCKS], level06[NUM_BLOCKS], level07[NUM_BLOCKS],
    level08[NUM_BLOCKS], level09[NUM_BLOCKS], level10[NUM_BLOCKS];

// Clears position, life and kind of the first count blocks; nothing is shown until a level is laid.
void ini_blocks(Block* blocks, unsigned count);
// Lays out level 1..10 in all cells: positions, edges, kinds, points and hits.
// Any other level still writes positions and edges and leaves the rest alone.
void setup_level(Block* blocks, unsigned count, int level);
