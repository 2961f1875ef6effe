// desktop_frames OUT_DIR SEED:TICKS... — screenshots of the desktop game's
// window showing the seeded key script's game after TICKS ticks, in the order
// given, as OUT_DIR/frame-N.png. The window is the game's own: an 800 x 600
// Allegro display (OpenGL) with the fonts loaded after it, as the game loads
// them; each frame is cleared to its state's colour, drawn with draw_frame and
// flipped, then read back from the X server (XGetImage on the window), so
// what is kept is what a player's screen shows. Needs DISPLAY (an Xvfb in the
// tests) and runs in the game's run directory, beside digital.ttf.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <allegro5/allegro.h>
#include <allegro5/allegro_x.h>

#include "desktop/paint_allegro.h"
#include "rules/key_script.h"
#include "view/frame.h"

using namespace glimmora;

namespace {

// The channel of an X pixel that a mask picks, as 0..255.
unsigned channel(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return mask ? unsigned((pixel >> shift) & mask) * 255 / unsigned(mask) : 0;
}

// The window's pixels as the X server holds them, as RGB rows.
bool grab(Display* x, Window window, std::vector<unsigned char>& rgb)
{
    XImage* image = XGetImage(x, window, 0, 0, unsigned(SCREEN_W), unsigned(SCREEN_H), AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    rgb.resize(size_t(SCREEN_W * SCREEN_H * 3));
    for (int y = 0; y < int(SCREEN_H); y++) {
        for (int x0 = 0; x0 < int(SCREEN_W); x0++) {
            const unsigned long p = XGetPixel(image, x0, y);
            unsigned char* out = &rgb[size_t((y * int(SCREEN_W) + x0) * 3)];
            out[0] = (unsigned char)channel(p, image->red_mask);
            out[1] = (unsigned char)channel(p, image->green_mask);
            out[2] = (unsigned char)channel(p, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

// The screen's picture once the flip has reached it: two reads a moment
// apart that agree (the GL driver may hand the swap over after it returns).
bool settled_grab(Display* x, Window window, std::vector<unsigned char>& rgb)
{
    std::vector<unsigned char> again;
    for (int tries = 0; tries < 50; tries++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!grab(x, window, rgb)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!grab(x, window, again)) {
            return false;
        }
        if (again == rgb) {
            return true;
        }
    }
    return false;
}

bool write_png(const std::vector<unsigned char>& rgb, const std::string& path)
{
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(int(SCREEN_W), int(SCREEN_H));
    al_set_new_bitmap_flags(flags);
    if (!bitmap) {
        return false;
    }
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    al_set_target_bitmap(bitmap);
    al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < int(SCREEN_H); y++) {
        for (int x = 0; x < int(SCREEN_W); x++) {
            const unsigned char* p = &rgb[size_t((y * int(SCREEN_W) + x) * 3)];
            al_put_pixel(x, y, al_map_rgb(p[0], p[1], p[2]));
        }
    }
    al_unlock_bitmap(bitmap);
    al_set_target_bitmap(target);
    const bool saved = al_save_bitmap(path.c_str(), bitmap);
    al_destroy_bitmap(bitmap);
    return saved;
}

int fail(const char* what)
{
    fprintf(stderr, "desktop_frames: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: desktop_frames OUT_DIR SEED:TICKS...\n");
        return 2;
    }
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !start_allegro_addons()) {
        return fail("Allegro did not start");
    }
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        return fail("no X display (DISPLAY)");
    }
    ALLEGRO_DISPLAY* display = al_create_display(int(SCREEN_W), int(SCREEN_H));
    if (!display) {
        return fail("the window could not be opened");
    }
    map_allegro_colours();
    if (!load_allegro_fonts()) {
        return fail("digital.ttf is not in the working directory");
    }
    const Window window = al_get_x_window_id(display);
    auto game = std::make_unique<Game>();
    std::vector<unsigned char> rgb;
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
        al_flip_display();
        if (!settled_grab(x, window, rgb)) {
            return fail("the window's picture could not be read back");
        }
        const std::string path = std::string(argv[1]) + "/frame-" + std::to_string(i - 2) + ".png";
        if (!write_png(rgb, path)) {
            fprintf(stderr, "desktop_frames: cannot write %s\n", path.c_str());
            return 1;
        }
        printf("%s state %d\n", argv[i], int(game->state));
    }
    destroy_fonts();
    al_destroy_display(display);
    XCloseDisplay(x);
    return 0;
}
