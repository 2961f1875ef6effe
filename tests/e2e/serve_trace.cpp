// serve_trace — plays level 1 from a fresh game with no keys held, on the real
// rules, and prints what the end-to-end sound test listens for: the tick of
// the first block hit and of the first lost ball, counted from the SPACE that
// starts play.
#include <cstdio>

#include <allegro5/keycodes.h>

#include "audio/audio.h"
#include "shell/game.h"

namespace {
int block_hits;
}

// The cues are only counted here.
void ply_sound(int32_t cue) { block_hits += cue == SOUND_BLOCK; }
int32_t song_playing() { return 1; }
void stop_song() {}

int main()
{
    static Game g;
    ini_game(g);
    ini_world(g);
    key_down(g, ALLEGRO_KEY_SPACE);
    tick(g);
    key_down(g, ALLEGRO_KEY_SPACE);
    int first_hit = -1;
    for (int t = 1; t <= 60 * 60; t++) {
        tick(g);
        update_rates(g);
        if (first_hit < 0 && block_hits > 0) {
            first_hit = t;
        }
        if (g.state == BALL_LOST) {
            printf("first_block_hit %d\nball_lost %d\n", first_hit, t);
            return 0;
        }
    }
    fprintf(stderr, "serve_trace: the ball was not lost within a minute\n");
    return 1;
}
