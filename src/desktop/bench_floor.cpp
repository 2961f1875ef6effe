// bench_floor.cpp — the benchmark's floor for the start-up (make bench): the
// least an Allegro program does to show a first frame like the game's: a
// window, the keyboard, one line in Allegro's built-in font, a 60 Hz timer,
// and the first frame drawn after the first tick. Never installed.
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

int main()
{
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit) || !al_init_font_addon()) {
        return 1;
    }
    ALLEGRO_DISPLAY* display = al_create_display(800, 600);
    ALLEGRO_FONT* font = al_create_builtin_font();
    ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
    ALLEGRO_TIMER* timer = al_create_timer(1.0 / 60);
    if (!display || !font || !queue || !timer || !al_install_keyboard()) {
        return 1;
    }
    al_register_event_source(queue, al_get_display_event_source(display));
    al_register_event_source(queue, al_get_keyboard_event_source());
    al_register_event_source(queue, al_get_timer_event_source(timer));
    al_start_timer(timer);
    for (;;) {
        ALLEGRO_EVENT event;
        al_wait_for_event(queue, &event);
        if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE ||
            (event.type == ALLEGRO_EVENT_KEY_DOWN && event.keyboard.keycode == ALLEGRO_KEY_ESCAPE)) {
            return 0;
        }
        if (event.type == ALLEGRO_EVENT_TIMER && al_is_event_queue_empty(queue)) {
            al_clear_to_color(al_map_rgb(112, 146, 190));
            al_draw_text(font, al_map_rgb(0, 0, 0), 400, 300, ALLEGRO_ALIGN_CENTRE, "floor");
            al_flip_display();
        }
    }
}
