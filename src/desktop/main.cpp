// main.cpp — desktop (Allegro): the game's main: start-up, the event loop and shutdown.
//
// The desktop platform, step by step of view/loop.h:
//   [x] 1. start: start_loop, before the window opens;
//   [x] 2. events: Allegro's timer (60 Hz), keys (keys_allegro.h maps Allegro's
//          codes onto the game's), the window's close box and its focus lost,
//          one at a time;
//   [x] 3. frames: once no event is waiting, on the paint primitives of
//          view/paint.h (paint_allegro.cpp), into a window with its icon
//          (window_icon.cpp) that opens at 800 x 600 (times the desktop's
//          scale, system.h) and can be resized, maximised and made
//          fullscreen (F11, Alt+Enter), the picture scaled to fit it; flipped
//          at once, and drawn again whole when the window's size changes or
//          part of it is uncovered;
//   [x] 4. done: the loop ends, and with it the process, at once (leave);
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
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <allegro5/allegro.h>

// A build with the leak check (AddressSanitizer's) runs it at the quick end.
#if defined(__SANITIZE_ADDRESS__)
#define GLIMMORA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMMORA_LEAK_CHECKED 1
#endif
#endif
#if GLIMMORA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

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

// A window is made in well under this; a failure after longer waited on the
// X server itself.
constexpr double SLOW_WINDOW_S = 2.0;

// One line saying why the window did not open, with the time the game waited
// for it (from its first connection to the X server): no X server, one
// without GLX, one that kept the game waiting and answers now (another
// program held it), or one with GLX that still gave no OpenGL window.
int window_failure(std::chrono::steady_clock::duration took)
{
    const double seconds = std::chrono::duration<double>(took).count();
    const char* set = getenv("DISPLAY");
    const char* name = set ? set : "the default display";
    switch (display_server_now()) {
    case DisplayServer::NONE:
        fprintf(stderr,
                "glimmora: no display: the game's window could not be opened after %.1f s (is DISPLAY set to a "
                "running X server?)\n",
                seconds);
        break;
    case DisplayServer::NO_GLX:
        fprintf(stderr,
                "glimmora: the X server on %s answered, but it has no GLX, which the game's OpenGL window "
                "needs (after %.1f s)\n",
                name, seconds);
        break;
    case DisplayServer::GLX:
        if (seconds >= SLOW_WINDOW_S) {
            fprintf(stderr,
                    "glimmora: the X server on %s kept the game waiting %.1f s and gave no window; it answers now, so "
                    "another program may have held it: start the game again\n",
                    name, seconds);
        } else {
            fprintf(stderr,
                    "glimmora: the X server on %s has GLX, but gave no OpenGL window for the game after "
                    "%.1f s (no visual with the depth and colours the game draws in?)\n",
                    name, seconds);
        }
        break;
    }
    return 1;
}

// The player has asked to go, and nothing of the game is left to save. The
// process ends here, its output flushed, without taking the window, the
// sound or Allegro down: Allegro's PulseAudio driver would first wait for the
// server to play out the stream (half a second and more, just after a song
// starts), Mesa's llvmpipe takes 40 ms to let a window go, and Allegro's
// shutdown joins its threads (X's events are looked at every 100 ms). Ending
// the process closes the window, the stream and the connections just the
// same, at once. (The leak check, in a build with one, would run at a normal
// exit: it runs here.)
[[noreturn]] void leave(int status)
{
    fflush(nullptr);
#if GLIMMORA_LEAK_CHECKED
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

// The window's own keys, never the game's: F11 and Alt+Enter toggle
// fullscreen, as the desktop's convention has it (the game's keys do not use them).
bool fullscreen_key(const ALLEGRO_KEYBOARD_EVENT& key)
{
    const bool enter = key.keycode == ALLEGRO_KEY_ENTER || key.keycode == ALLEGRO_KEY_PAD_ENTER;
    return key.keycode == ALLEGRO_KEY_F11 || (enter && (key.modifiers & ALLEGRO_KEYMOD_ALT));
}

// Allegro's events as the game's: false when the game takes no part in it.
bool game_event(const ALLEGRO_EVENT& event, Event& out)
{
    switch (event.type) {
    case ALLEGRO_EVENT_TIMER: out = {EventKind::TICK, 0}; return true;
    case ALLEGRO_EVENT_KEY_DOWN:
    case ALLEGRO_EVENT_KEY_UP:
        if (event.keyboard.keycode == ALLEGRO_KEY_F11) {
            return false;
        }
        out = {event.type == ALLEGRO_EVENT_KEY_DOWN ? EventKind::KEY_DOWN : EventKind::KEY_UP,
               game_key(event.keyboard.keycode)};
        return true;
    case ALLEGRO_EVENT_DISPLAY_CLOSE: out = {EventKind::CLOSE, 0}; return true;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT: out = {EventKind::FOCUS_LOST, 0}; return true;
    default: return false;
    }
}

#ifdef GLIMMORA_TRACE_EVENTS
// The end-to-end tests' build (glimmora-traced): every event the game takes,
// the game's hash after each tick, the window's sizes and each picture shown,
// one line each on stdout, so that a test waits for the state a key is for and
// replays the game's events through the rules.
constexpr bool TRACED = true;
#else
constexpr bool TRACED = false;
#endif

void trace_event(const Loop& loop, const Event& event)
{
    switch (event.kind) {
    case EventKind::TICK:
        printf("tick %016llx state %d\n", (unsigned long long)hash_game(loop.game), int(loop.game.state));
        break;
    case EventKind::KEY_DOWN: printf("down %d\n", int(event.key)); break;
    case EventKind::KEY_UP: printf("up %d\n", int(event.key)); break;
    case EventKind::FOCUS_LOST: printf("focus-lost\n"); break;
    case EventKind::CLOSE: printf("close\n"); break;
    }
}

void trace_shown(ALLEGRO_DISPLAY* display, const char* how)
{
    const PictureView& v = picture_view();
    printf("%s %d %d picture %d %d %d %d\n", how, al_get_display_width(display), al_get_display_height(display), v.left,
           v.top, v.width, v.height);
}

// The window's size at the start: 800 x 600 times the desktop's scale (a
// desktop that draws everything twice as large opens it at 1600 x 1200, as its
// players expect), never larger than nine tenths of the screen it opens on,
// which leaves room for panels and the window's frame; never below 800 x 600.
void opening_size(int& width, int& height)
{
    double scale = desktop_scale();
    ALLEGRO_MONITOR_INFO monitor;
    if (scale > 1 && al_get_num_video_adapters() > 0 && al_get_monitor_info(0, &monitor)) {
        const double room =
            0.9 * std::min((monitor.x2 - monitor.x1) / double(SCREEN_W), (monitor.y2 - monitor.y1) / double(SCREEN_H));
        scale = std::min(scale, room);
    }
    scale = std::max(scale, 1.0);
    width = int(std::lround(SCREEN_W * scale));
    height = int(std::lround(SCREEN_H * scale));
}

// The picture follows the window's size: the largest whole picture that fits.
void follow_window_size(ALLEGRO_DISPLAY* display)
{
    if (!set_picture_view(al_get_display_width(display), al_get_display_height(display))) {
        static bool said;
        if (!said) {
            said = true;
            fprintf(stderr,
                    "glimmora: the font %s could not be loaded at this window's size; "
                    "the texts are drawn small\n",
                    FONT_FILE);
        }
    }
}

// Allegro asks the window manager to toggle its fullscreen state. Its own flag
// does not see the window manager's fullscreen, so it is asked for the
// opposite of that flag, which always toggles: from the window manager's
// fullscreen too, F11 leaves.
void toggle_fullscreen(ALLEGRO_DISPLAY* display)
{
    const bool flagged = al_get_display_flags(display) & ALLEGRO_FULLSCREEN_WINDOW;
    al_set_display_flag(display, ALLEGRO_FULLSCREEN_WINDOW, !flagged);
    follow_window_size(display);
}

void run_loop(Loop& loop, ALLEGRO_DISPLAY* display, ALLEGRO_EVENT_QUEUE* queue)
{
    ALLEGRO_EVENT event;
    bool picture_lost = false;  // what the window shows is not the picture any more
    while (!loop_done(loop)) {
        al_wait_for_event(queue, &event);
        Event game;
        if (game_event(event, game)) {
            loop_event(loop, game);
            if constexpr (TRACED) {
                trace_event(loop, game);
            }
        } else if (event.type == ALLEGRO_EVENT_DISPLAY_RESIZE) {
            // A resize, a maximise or a fullscreen switch: the game goes on as
            // it was, and the picture is drawn again whole at the new size.
            al_acknowledge_resize(display);
            follow_window_size(display);
            picture_lost = true;
            if constexpr (TRACED) {
                printf("resized %d %d\n", al_get_display_width(display), al_get_display_height(display));
            }
        } else if (event.type == ALLEGRO_EVENT_DISPLAY_EXPOSE) {
            // Part of the window was uncovered, and what it showed there is gone.
            picture_lost = true;
        } else if (event.type == ALLEGRO_EVENT_KEY_CHAR && !event.keyboard.repeat && fullscreen_key(event.keyboard)) {
            toggle_fullscreen(display);
            picture_lost = true;
            if constexpr (TRACED) {
                printf("fullscreen-key\n");
            }
        }
        // A frame only once the queue is empty: ticks that pile up are run
        // first, and a burst of resizes is drawn once.
        if (!al_is_event_queue_empty(queue)) {
            continue;
        }
        const bool due = take_frame(loop);
#ifdef GLIMMORA_DRAW_EVERY_FRAME
        const bool unchanged = false;  // the benchmark's yardstick: every frame drawn
#else
        const bool unchanged = due && frame_unchanged(loop);
#endif
        if (due && !unchanged) {
            draw_loop_frame(loop);
            al_flip_display();
            picture_lost = false;
            if constexpr (TRACED) {
                trace_shown(display, "drawn");
            }
        } else {
            if (due) {
                frame_shown(loop);  // a still picture (the title, READY, a pause) is not drawn again
            }
            if (picture_lost) {
                redraw_shown_frame(loop);
                al_flip_display();
                picture_lost = false;
                if constexpr (TRACED) {
                    trace_shown(display, "redrawn");
                }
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
    if constexpr (TRACED) {
        setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it happens, for the test that waits on it
    }
    // The game lives here for the whole run; reserved once, never reallocated.
    auto loop = std::make_unique<Loop>();
    start_loop(*loop);

    // From the first connection to the X server, which Allegro's start opens.
    const auto asked = std::chrono::steady_clock::now();
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
        return fail("Allegro could not be initialised");
    }
    watch_display_connection();
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    if (!queue) {
        return fail("the event queue could not be created");
    }
    // Allegro's timer thread waits two ticks' time before its first tick: the
    // timer is started before the window, whose making takes longer, so the
    // first frame need not wait for it. The ticks that come meanwhile wait in
    // the queue and are all run, on the title, before the first frame.
    ALLEGRO_TIMER* timer = al_create_timer(1.0 / FPS);
    if (!timer) {
        return fail("the 60 Hz timer could not be created");
    }
    al_register_event_source(queue, al_get_timer_event_source(timer));
    al_start_timer(timer);
    // A still picture is not drawn again, so the window must say when part of
    // it was uncovered and lost.
    // The window can be resized, maximised and made fullscreen: the picture
    // is scaled to fit it (paint_allegro.cpp).
    al_set_new_display_flags(al_get_new_display_flags() | ALLEGRO_GENERATE_EXPOSE_EVENTS | ALLEGRO_RESIZABLE);
    int width, height;
    opening_size(width, height);
    ALLEGRO_DISPLAY* display = al_create_display(width, height);
    if (!display) {
        return window_failure(std::chrono::steady_clock::now() - asked);
    }
    set_window_icon(display);
    // The window's events are taken from the moment it shows: a close that
    // comes while the rest starts up is kept, not lost.
    al_register_event_source(queue, al_get_display_event_source(display));
    // The game takes no text, only keys: X's Compose table, which installing
    // the keyboard would otherwise read and parse (half a megabyte, a tenth of
    // the start-up), is left out, for this program alone.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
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
    follow_window_size(display);
    start_sound();

    al_hide_mouse_cursor(display);

    run_loop(*loop, display, queue);

    leave(0);
}
