// levels.h — the built-in layouts, laid out on the block grid of world.h. A
// new level is its table and its row in LEVELS (levels.cpp), and this count;
// the build refuses a count without its row.
#pragma once

#include "rules/world.h"

namespace glimmora {

constexpr int NUM_LEVELS = 10;

// Empties the first count blocks: position cleared, not alive, kind 1; nothing is shown until a level is laid.
void empty_blocks(Block* blocks, unsigned count);
// Lays out level 1..NUM_LEVELS in all cells: positions, edges, kinds, points and hits.
// Any other level still writes positions and edges and leaves the rest alone.
void setup_level(Block* blocks, unsigned count, int level);

}  // namespace glimmora
