// levels.h — the ten built-in layouts, laid out on the block grid of world.h.
#pragma once

#include "rules/world.h"

namespace glimmora {

constexpr int NUM_LEVELS = 10;

// The layouts, cell by cell: 0 empty, 1..7 the block's kind (7 the hard block).
extern const int32_t level01[NUM_BLOCKS], level02[NUM_BLOCKS], level03[NUM_BLOCKS], level04[NUM_BLOCKS],
    level05[NUM_BLOCKS], level06[NUM_BLOCKS], level07[NUM_BLOCKS], level08[NUM_BLOCKS], level09[NUM_BLOCKS],
    level10[NUM_BLOCKS];

// Empties the first count blocks: position cleared, not alive, kind 1; nothing is shown until a level is laid.
void empty_blocks(Block* blocks, unsigned count);
// Lays out level 1..10 in all cells: positions, edges, kinds, points and hits.
// Any other level still writes positions and edges and leaves the rest alone.
void setup_level(Block* blocks, unsigned count, int level);

}  // namespace glimmora
