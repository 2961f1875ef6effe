// main.cpp — desktop (Allegro): the game's main: start-up, the event loop and shutdown.
//
// The desktop platform, step by step of view/loop.h:
//   [x] 1. start: start_loop, before the window opens;
//   [x] 2. events: Allegro's timer (60 Hz), keys (keys_allegro.h maps Allegro's
//          codes onto the game's), the window's close box and its focus lost,
//          one at a time;
//   [x] 3. frames: once no event is waiting, on the paint primitives of
//          view/paint.h (paint_allegro.cpp), into an 800 x 600 window with its
//          icon (window_icon.cpp), flipped at once;
//   [x] 4. done: the loop ends, then the display, timer, queue and sound go;
//   [x] the speaker primitives of view/speakers.h (sound_allegro.cpp): they
//       post to a sound thread, the only caller of Allegro's audio, which
//       opens the sound, watches the sound server (sound_watch.cpp) and lets
//       the voice go while nothing is heard, so that the game never waits on
//       it; each driver's quirks are a row of DRIVERS there (whether a lost
//       server reopens it whole, whether it finds a late server);
//   [x] from the system (system.h, Linux): the X server going away, the sound
//       server's connection, stderr kept quiet while sound drivers are probed
//       (the game's own lines still reach it: tell_player);
//   [ ] no mouse (the pointer is hidden over the window), nothing saved, no
//       command-line option.
//
// A frame is drawn only when one is due and no event is waiting.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <allegro5/allegro.h>

#include "desktop/keys_allegro.h"
#include "desktop/paint_allegro.h"
#include "desktop/sound_allegro.h"
#include "desktop/system.h"
#include "desktop/window_icon.h"
#include "rules/game.h"
#include "view/loop.h"

using namespace glimmora;

namespace {

int fail(const char* what)
{
    tell_player("%s", what);  // may come while the sound thread probes its drivers
    return 1;
}

// One line saying why the font cannot be used, by what was seen: not there,
// there but not readable, or read but not a usable font.
int font_failure()
{
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    const std::string path = (here / FONT_FILE).string();
    if (!std::filesystem::exists(FONT_FILE, ec)) {
        fprintf(stderr, "glimmora: cannot load the font %s from %s (start the game in its run directory)\n", FONT_FILE,
                here.c_str());
        return 1;
    }
    errno = 0;
    std::FILE* file = std::fopen(FONT_FILE, "rb");
    int unread = file ? 0 : errno;  // a folder opens, and fails at the first read
    if (file) {
        char byte;
        if (std::fread(&byte, 1, 1, file) != 1 && std::ferror(file)) {
            unread = errno ? errno : EIO;
        }
        std::fclose(file);
    }
    if (unread) {
        fprintf(stderr, "glimmora: the font %s cannot be read (%s)\n", path.c_str(), std::strerror(unread));
    } else {
        fprintf(stderr, "glimmora: the font %s is damaged (it is not a usable TrueType font file)\n", path.c_str());
    }
    return 1;
}

// One line saying why the window did not open: no X server, or a server that
// answers but gave no window for the game's OpenGL drawing (no GLX, say).
int window_failure(std::chrono::steady_clock::duration took)
{
    if (!display_server_answers()) {
        return fail("no display: the 800 x 600 window could not be opened (is DISPLAY set to a running X server?)");
    }
    const char* name = getenv("DISPLAY");
    const double seconds = std::chrono::duration<double>(took).count();
    fprintf(stderr,
            "glimmora: the X server on %s answered, but the 800 x 600 window could not be opened after %.1f s "
            "(it gave no OpenGL window: is GLX there?)\n",
            name ? name : "the default display", seconds);
    return 1;
}

// A sound driver stuck on a server that does not answer is not waited for
// at the end for longer than this.
constexpr int SOUND_EXIT_WAIT_MS = 500;

// Lets the sound go and gives back status, for main to end with. When the sound thread
// is stuck in a driver that waits on a silent server, Allegro's own shutdown
// would wait with it: the program then ends at once, its output flushed.
int leave(int status)
{
    if (!stop_sound(SOUND_EXIT_WAIT_MS)) {
        fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

// Allegro's events as the game's: false when the game takes no part in it.
bool game_event(const ALLEGRO_EVENT& event, Event& out)
{
    switch (event.type) {
    case ALLEGRO_EVENT_TIMER: out = {EventKind::TICK, 0}; return true;
    case ALLEGRO_EVENT_KEY_DOWN: out = {EventKind::KEY_DOWN, game_key(event.keyboard.keycode)}; return true;
    case ALLEGRO_EVENT_KEY_UP: out = {EventKind::KEY_UP, game_key(event.keyboard.keycode)}; return true;
    case ALLEGRO_EVENT_DISPLAY_CLOSE: out = {EventKind::CLOSE, 0}; return true;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT: out = {EventKind::FOCUS_LOST, 0}; return true;
    default: return false;
    }
}

void run_loop(Loop& loop, ALLEGRO_EVENT_QUEUE* queue)
{
    ALLEGRO_EVENT event;
    while (!loop_done(loop)) {
        al_wait_for_event(queue, &event);
        Event game;
        if (game_event(event, game)) {
            loop_event(loop, game);
        } else if (event.type == ALLEGRO_EVENT_DISPLAY_EXPOSE) {
            // Part of the window was uncovered, and what it showed there is gone.
            redraw_shown_frame(loop);
            al_flip_display();
        }
        // A frame only once the queue is empty: ticks that pile up are run first.
        if (al_is_event_queue_empty(queue) && take_frame(loop)) {
#ifdef GLIMMORA_DRAW_EVERY_FRAME
            const bool unchanged = false;  // the benchmark's yardstick: every frame drawn
#else
            const bool unchanged = frame_unchanged(loop);
#endif
            if (unchanged) {
                frame_shown(loop);  // a still picture (the title, READY, a pause) is not drawn again
            } else {
                draw_loop_frame(loop);
                al_flip_display();
            }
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
    // The game lives here for the whole run; reserved once, never reallocated.
    auto loop = std::make_unique<Loop>();
    start_loop(*loop);

    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        return fail("Allegro could not be initialised");
    }
    watch_display_connection();
    const auto asked = std::chrono::steady_clock::now();
    // A still picture is not drawn again, so the window must say when part of
    // it was uncovered and lost.
    al_set_new_display_flags(al_get_new_display_flags() | ALLEGRO_GENERATE_EXPOSE_EVENTS);
    ALLEGRO_DISPLAY* display = al_create_display(int(SCREEN_W), int(SCREEN_H));
    if (!display) {
        return window_failure(std::chrono::steady_clock::now() - asked);
    }
    set_window_icon(display);
    // The window's events are taken from the moment it shows: a close that
    // comes while the rest starts up is kept, not lost.
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    if (!queue) {
        return fail("the event queue could not be created");
    }
    al_register_event_source(queue, al_get_display_event_source(display));
    if (!al_install_keyboard()) {
        return fail("the keyboard could not be installed");
    }
    al_register_event_source(queue, al_get_keyboard_event_source());
    // The mouse does nothing in the game; without one it plays just the same.
    if (al_install_mouse()) {
        al_register_event_source(queue, al_get_mouse_event_source());
    }
    if (!start_allegro_addons()) {
        return fail("the Allegro drawing add-ons could not be started");
    }
    map_allegro_colours();
    if (!load_allegro_fonts() || !fonts_usable()) {
        return font_failure();
    }
    start_sound();

    al_hide_mouse_cursor(display);
    ALLEGRO_TIMER* timer = al_create_timer(1.0 / FPS);
    if (!timer) {
        return leave(fail("the 60 Hz timer could not be created"));
    }
    al_register_event_source(queue, al_get_timer_event_source(timer));
    al_start_timer(timer);

    run_loop(*loop, queue);

    al_destroy_display(display);
    al_destroy_timer(timer);
    al_destroy_event_queue(queue);
    return leave(0);
}
