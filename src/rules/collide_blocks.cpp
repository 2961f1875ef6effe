// collide_blocks.cpp — balls against the nearest block: hit, wear down, break, score.
#include "rules/collisions.h"
#include "rules/sound.h"

namespace glimmora {

namespace {

// Crossing of an edge by either of two sides, the first tried first.
bool crosses(const Side& a, const Side& b, const Line& edge)
{
    return side_crosses(a, edge.x1, edge.y1, edge.x2, edge.y2) || side_crosses(b, edge.x1, edge.y1, edge.x2, edge.y2);
}

// The edge of the block the ball strikes in its direction of travel, or -1.
int struck_edge(const Ball& b, const Block& block)
{
    // The box for blocks: the left side stands one pixel inside it.
    const float left = float(double(b.x) - b.half_w);
    const float right = float(double(b.x) + b.half_w);
    const float inner_left = float(double(b.x) - b.half_w + 1.0);
    const float top = float(double(b.y) - b.half_h);
    const float bottom = float(double(b.y) + b.half_h);
    const Side left_side{inner_left, top, inner_left, bottom};
    const Side right_side{right, top, right, bottom};
    const Side top_side{left, top, right, top};
    const Side bottom_side{left, bottom, right, bottom};

    if (b.dy < 0.0f && crosses(left_side, right_side, block.edges[EDGE_TOP])) {
        return EDGE_TOP;
    }
    if (b.dy > 0.0f && crosses(left_side, right_side, block.edges[EDGE_BOTTOM])) {
        return EDGE_BOTTOM;
    }
    if (b.dx < 0.0f && crosses(top_side, bottom_side, block.edges[EDGE_RIGHT])) {
        return EDGE_RIGHT;
    }
    if (b.dx > 0.0f && crosses(top_side, bottom_side, block.edges[EDGE_LEFT])) {
        return EDGE_LEFT;
    }
    return -1;
}

// Puts the ball just outside the struck edge.
void put_back(Ball& b, const Line& edge, int which)
{
    switch (which) {
    case EDGE_TOP: b.y = float(edge.y1 - (double(b.half_h) + 1.0)); break;
    case EDGE_BOTTOM: b.y = float(edge.y1 + double(b.half_h) + 1.0); break;
    case EDGE_RIGHT: b.x = float(edge.x1 + double(b.half_w) + 1.0); break;
    case EDGE_LEFT: b.x = float(edge.x1 - (double(b.half_w) + 1.0)); break;
    }
}

}  // namespace

int closest_block(float x, float y, const Block* blocks, unsigned count)
{
    float best = 10000.0f;
    int index = 0;
    for (unsigned i = 0; i < count; i++) {
        const Block& k = blocks[i];
        if (!k.alive) {
            continue;
        }
        const int32_t cx = int32_t(float(k.x + BLOCK_W / 2.0));
        const int32_t cy = int32_t(float(k.y + BLOCK_H / 2.0));
        const float dist = distance(x, y, cx, cy);
        if (dist < best) {
            best = dist;
            index = int(i);
        }
    }
    return index;
}

void collide_blocks(Ball* balls, Block* blocks, Player* player, unsigned ball_count, unsigned block_count,
                    SoundOut& sound)
{
    for (unsigned i = 0; i < ball_count; i++) {
        Ball& b = balls[i];
        if (!b.active) {
            continue;
        }
        Block& block = blocks[closest_block(b.x, b.y, blocks, block_count)];
        if (!block.alive) {
            continue;  // no block left on the board
        }
        const int which = struck_edge(b, block);
        if (which < 0) {
            continue;
        }
        add_cue(sound, SOUND_BLOCK);
        block.hits = block.hits - 1;
        if (block.hits < 1) {
            block.alive = 0;
            player->score += player->boost_timer >= 1 ? 2 * block.points : block.points;
        }
        const Line& edge = block.edges[which];
        put_back(b, edge, which);
        bounce_off(b, edge.x1, edge.y1, edge.x2, edge.y2);
    }
}

}  // namespace glimmora
