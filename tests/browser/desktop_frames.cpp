// desktop_frames OUT_DIR SEED:TICKS... — the desktop's pictures of the seeded
// key script's game after TICKS ticks, each drawn into an 800 x 600 memory
// bitmap as a frame of the game is (cleared to its state's colour, then
// draw_frame), written as OUT_DIR/frame-N.ppm in the order given. Runs in the
// game's run directory, beside digital.ttf. The page draws the same games
// (web_draw_replayed) for web_frames_test.py to set side by side.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <allegro5/allegro.h>

#include "desktop/paint_allegro.h"
#include "rules/key_script.h"
#include "view/frame.h"

using namespace glimmora;

namespace {

bool write_ppm(ALLEGRO_BITMAP* bitmap, const std::string& path)
{
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) {
        return false;
    }
    const int w = al_get_bitmap_width(bitmap), h = al_get_bitmap_height(bitmap);
    fprintf(out, "P6\n%d %d\n255\n", w, h);
    al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            unsigned char rgb[3];
            al_unmap_rgb(al_get_pixel(bitmap, x, y), &rgb[0], &rgb[1], &rgb[2]);
            fwrite(rgb, 1, 3, out);
        }
    }
    al_unlock_bitmap(bitmap);
    return fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: desktop_frames OUT_DIR SEED:TICKS...\n");
        return 2;
    }
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !start_allegro_addons()) {
        fprintf(stderr, "desktop_frames: Allegro did not start\n");
        return 1;
    }
    map_allegro_colours();
    if (!load_allegro_fonts()) {
        fprintf(stderr, "desktop_frames: digital.ttf is not in the working directory\n");
        return 1;
    }
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(int(SCREEN_W), int(SCREEN_H));
    al_set_target_bitmap(bitmap);
    auto game = std::make_unique<Game>();
    for (int i = 2; i < argc; i++) {
        unsigned seed = 0;
        int ticks = 0;
        if (sscanf(argv[i], "%u:%d", &seed, &ticks) != 2) {
            fprintf(stderr, "desktop_frames: %s is not SEED:TICKS\n", argv[i]);
            return 2;
        }
        const auto each = [](int, uint64_t, void*) {};
        play_key_script(*game, seed, ticks, each, nullptr);
        paint_clear(background_colour(game->state));
        draw_frame(*game);
        const std::string path = std::string(argv[1]) + "/frame-" + std::to_string(i - 2) + ".ppm";
        if (!write_ppm(bitmap, path)) {
            fprintf(stderr, "desktop_frames: cannot write %s\n", path.c_str());
            return 1;
        }
        printf("%s state %d\n", argv[i], int(game->state));
    }
    al_destroy_bitmap(bitmap);
    destroy_fonts();
    return 0;
}
