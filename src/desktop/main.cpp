// main.cpp — desktop (Allegro): the game's main: start-up, the event loop and shutdown.
//
// One event at a time: a timer event runs one tick, key events go to the key
// handling, and after every event the held keys become paddle rates. A frame is
// drawn only when a tick has run and no event is waiting; the back buffer is
// cleared after the flip, to the colour of the state the game is in then.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <allegro5/allegro.h>

#include "desktop/display_lost.h"
#include "desktop/keys_allegro.h"
#include "desktop/paint_allegro.h"
#include "desktop/sound_allegro.h"
#include "desktop/window_icon.h"
#include "rules/game.h"
#include "view/frame.h"

namespace {

int fail(const char* what)
{
    fprintf(stderr, "glimmora: %s\n", what);
    return 1;
}

// One line saying why the font cannot be used: not there, or there but unusable.
int font_failure()
{
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (!std::filesystem::exists(FONT_FILE, ec)) {
        fprintf(stderr, "glimmora: cannot load the font %s from %s (start the game in its run directory)\n",
                FONT_FILE, here.c_str());
    } else {
        fprintf(stderr, "glimmora: the font %s is damaged or unreadable (it is not a usable TrueType font file)\n",
                (here / FONT_FILE).c_str());
    }
    return 1;
}

void run_loop(Game& g, ALLEGRO_EVENT_QUEUE* queue)
{
    int redraw = 1;
    ALLEGRO_EVENT event;
    while (!g.done) {
        al_wait_for_event(queue, &event);
        switch (event.type) {
        case ALLEGRO_EVENT_TIMER:
            tick(g);
            redraw = 1;
            break;
        case ALLEGRO_EVENT_KEY_DOWN:
            key_down(g, game_key(event.keyboard.keycode));
            break;
        case ALLEGRO_EVENT_KEY_UP:
            key_up(g, game_key(event.keyboard.keycode));
            break;
        case ALLEGRO_EVENT_DISPLAY_CLOSE:
            g.done = 1;
            break;
        case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
            // Keys let go while another window has focus never come back up here.
            release_held_keys(g);
            break;
        }
        update_rates(g);
        if (redraw && al_is_event_queue_empty(queue)) {
            redraw = 0;
            draw_frame(g);
            al_flip_display();
            paint_clear(background_colour(g.state));
        }
    }
}

}  // namespace

// The release this program is, kept in the binary as data rather than as an
// option: `strings glimmora | grep '^glimmora '` reads it.
[[gnu::used]] extern const char glimmora_release[] = "glimmora " GLIMMORA_VERSION;

// The game takes no options: whatever a file manager or a wrapper hands it on
// the command line, it starts the game.
int main()
{
    // The world lives here for the whole run; reserved once, never reallocated.
    auto game = std::make_unique<Game>();
    Game& g = *game;
    reset_game(g);

    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        return fail("Allegro could not be initialised");
    }
    watch_display_connection();
    ALLEGRO_DISPLAY* display = al_create_display(int(SCREEN_W), int(SCREEN_H));
    if (!display) {
        return fail("no display: the 800 x 600 window could not be opened (is DISPLAY set to a running X server?)");
    }
    set_window_icon(display);
    if (!al_install_keyboard()) {
        return fail("the keyboard could not be installed");
    }
    // The mouse does nothing in the game; without one it plays just the same.
    const bool mouse = al_install_mouse();
    if (!start_allegro_addons()) {
        return fail("the Allegro drawing add-ons could not be started");
    }
    map_allegro_colours();
    if (!load_allegro_fonts()) {
        return font_failure();
    }
    start_audio();
    load_sound_bank();
    reset_world(g);

    al_hide_mouse_cursor(display);
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    if (!queue) {
        return fail("the event queue could not be created");
    }
    ALLEGRO_TIMER* timer = al_create_timer(1.0 / FPS);
    if (!timer) {
        return fail("the 60 Hz timer could not be created");
    }
    al_register_event_source(queue, al_get_keyboard_event_source());
    al_register_event_source(queue, al_get_display_event_source(display));
    al_register_event_source(queue, al_get_timer_event_source(timer));
    if (mouse) {
        al_register_event_source(queue, al_get_mouse_event_source());
    }
    al_start_timer(timer);

    run_loop(g, queue);

    al_destroy_display(display);
    al_destroy_timer(timer);
    al_destroy_event_queue(queue);
    destroy_audio();
    return 0;
}
