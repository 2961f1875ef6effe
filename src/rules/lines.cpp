// lines.cpp — the octagon's four corner walls and the four-sided net.
#include "rules/world.h"

namespace glimmora {

void reset_lines(Line* lines)
{
    static const Line arena[NUM_LINES] = {
        {0.0f, 118.0f, 96.0f, 40.0f, 1},      // corner wall, top left
        {800.0f, 118.0f, 704.0f, 40.0f, 1},   // corner wall, top right
        {96.0f, 560.0f, 0.0f, 482.0f, 1},     // corner wall, bottom left
        {704.0f, 560.0f, 800.0f, 482.0f, 1},  // corner wall, bottom right
        {95.0f, 559.0f, 705.0f, 559.0f, 0},   // net, bottom
        {95.0f, 41.0f, 705.0f, 41.0f, 0},     // net, top
        {1.0f, 482.0f, 1.0f, 118.0f, 0},      // net, left
        {800.0f, 482.0f, 800.0f, 118.0f, 0},  // net, right: on 800, not 799
    };
    for (int i = 0; i < NUM_LINES; i++) {
        lines[i] = arena[i];
    }
}

void set_net_up(Line* lines, int32_t live)
{
    for (int i = 4; i < NUM_LINES; i++) {
        lines[i].live = live;
    }
}

}  // namespace glimmora
