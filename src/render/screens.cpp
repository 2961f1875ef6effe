// screens.cpp — palette, fonts, the title and game-over screens, the heads-up
// display, the escape box and the rim.
#include <initializer_list>

#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include "render/render.h"

// The colours mean nothing until ini_allegro_colors has run, and the fonts are null until
// ini_allegro_fonts has, so both come before the first draw.
ALLEGRO_COLOR BLACK, WHITE, DARK_RED, RED, LIGHT_RED, GREEN, ORANGE, YELLOW, GREY, BROWN;
ALLEGRO_FONT *FONT18, *FONT36, *FONT72;

namespace {

// Centred texts stand on the screen's middle column.
constexpr float MIDDLE_X = SCREEN_W / 2;
// The heads-up line and the skill labels start 5 px above their band, which
// sets the digits' ink inside it.
constexpr float BAND_TEXT_RAISE = 5.0f;

struct SkillLabel {
    const char* text;
    float x;
    // A pointer to member, so that one loop can read a different timer of the same player for each
    // label.
    int32_t Player::*timer;
};

const SkillLabel SKILL_LABELS[] = {
    {"1: SLOW", 5.0f, &Player::slow_timer},
    {"2: BOOST", 225.0f, &Player::boost_timer},
    {"3: MULTI", 475.0f, &Player::multi_timer},
    {"4: NET", 705.0f, &Player::net_timer},
};

// A big title with its grey drop shadow 3 px right and 5 px down.
void draw_title(const char* text, float y)
{
    // The shadow goes first, so that the title covers it where they overlap.
    al_draw_text(FONT72, GREY, MIDDLE_X + 3, y + 5, ALLEGRO_ALIGN_CENTRE, text);
    al_draw_text(FONT72, BLACK, MIDDLE_X, y, ALLEGRO_ALIGN_CENTRE, text);
}

}  // namespace

int ini_allegro_addon()
{
    // Each result is stored before they are combined: joining the calls themselves with && would
    // skip the add-ons after the first failure. The font add-on starts before the TTF one, which
    // registers its loader with it.
    const bool primitives = al_init_primitives_addon();
    const bool font = al_init_font_addon();
    const bool ttf = al_init_ttf_addon();
    const bool image = al_init_image_addon();
    return primitives && font && ttf && image;
}

void ini_allegro_colors()
{
    BLACK = al_map_rgb(0, 0, 0);
    WHITE = al_map_rgb(255, 255, 255);
    DARK_RED = al_map_rgb(64, 0, 0);
    RED = al_map_rgb(136, 0, 21);
    LIGHT_RED = al_map_rgb(255, 106, 111);
    GREEN = al_map_rgb(34, 177, 76);
    ORANGE = al_map_rgb(255, 127, 39);
    YELLOW = al_map_rgb(255, 242, 0);
    GREY = al_map_rgb(85, 85, 85);
    BROWN = al_map_rgb(185, 122, 87);
}

// After a partial failure the sizes that did load stay in their globals, and destroy_fonts can
// release them. Loading again without destroy_fonts would overwrite the pointers and leak the
// fonts.
int ini_allegro_fonts()
{
    FONT18 = al_load_font(FONT_FILE, 18, 0);
    FONT36 = al_load_font(FONT_FILE, 36, 0);
    FONT72 = al_load_font(FONT_FILE, 72, 0);
    return FONT18 && FONT36 && FONT72;
}

void destroy_fonts()
{
    // Goes through the addresses of the globals so that each can be set to null; a second call
    // then finds nothing to destroy.
    for (ALLEGRO_FONT** font : {&FONT18, &FONT36, &FONT72}) {
        if (*font) {
            al_destroy_font(*font);
            *font = nullptr;
        }
    }
}

int rd(float x)
{
    // The sum is made in double because in float the largest value below 0.5 would round up to 1.
    // 2.5 gives 3 and 2.4 gives 2, but -2.7 gives -2, as the cut is toward zero.
    return int(double(x) + 0.5);
}

// Draws text only and clears nothing, so the caller paints the background first.
void draw_menu(int hi_score)
{
    draw_title("GLIMMORA", 50);
    al_draw_text(FONT36, BLACK, MIDDLE_X, 150, ALLEGRO_ALIGN_CENTRE, "LEFT ARROW: MOVE PADDLE LEFT");
    al_draw_text(FONT36, BLACK, MIDDLE_X, 190, ALLEGRO_ALIGN_CENTRE, "RIGHT ARROW: MOVE PADDLE RIGHT");
    al_draw_text(FONT36, BLACK, MIDDLE_X, 230, ALLEGRO_ALIGN_CENTRE, "UP/DOWN ARROW: TILTS THE PADDLE");
    al_draw_textf(FONT36, WHITE, MIDDLE_X, 300, ALLEGRO_ALIGN_CENTRE, "HI SCORE: %i", hi_score);
    al_draw_text(FONT36, BLACK, MIDDLE_X, 530, ALLEGRO_ALIGN_CENTRE, "PRESS SPACE TO PLAY");
}

void draw_gameover()
{
    draw_title("GAME OVER", 100);
    al_draw_text(FONT36, BLACK, MIDDLE_X, 530, ALLEGRO_ALIGN_CENTRE, "PRESS SPACE TO CONTINUE");
}

void draw_player_stats(const Player* player)
{
    const float y = -BAND_TEXT_RAISE;
    al_draw_textf(FONT36, WHITE, 5, y, ALLEGRO_ALIGN_LEFT, "SCORE: %i", player->score);
    al_draw_textf(FONT36, WHITE, MIDDLE_X, y, ALLEGRO_ALIGN_CENTRE, "LIVES: %i", player->lives);
    // Aligned left from a fixed x, so the label stays put when the number gains a digit.
    al_draw_textf(FONT36, WHITE, 661, y, ALLEGRO_ALIGN_LEFT, "LEVEL: %i", player->level);
}

void draw_player_skills(const Player* player)
{
    for (const SkillLabel& label : SKILL_LABELS) {
        // Any nonzero timer greys the label; it turns white again only at exactly 0.
        const ALLEGRO_COLOR colour = player->*label.timer != 0 ? GREY : WHITE;
        al_draw_text(FONT36, colour, label.x, BOTTOM_BAND_TOP - BAND_TEXT_RAISE, ALLEGRO_ALIGN_LEFT, label.text);
    }
}

void draw_escape()
{
    al_draw_rectangle(ESCAPE_LEFT, ESCAPE_TOP, ESCAPE_RIGHT, ESCAPE_BOTTOM, WHITE, 1.0f);
    al_draw_text(FONT18, GREEN, MIDDLE_X, ESCAPE_TOP - 3, ALLEGRO_ALIGN_CENTRE, "ESCAPE");
}

// The bands are filled solid, so this must come before draw_player_stats and draw_player_skills,
// whose text would otherwise be painted over.
void draw_rim()
{
    al_draw_filled_rectangle(0, 0, SCREEN_W, TOP_BAND_BOTTOM, RED);
    al_draw_filled_rectangle(0, BOTTOM_BAND_TOP, SCREEN_W, SCREEN_H, RED);
    // The top line stands one pixel in, so that it shows.
    for (float y : {1.0f, float(TOP_BAND_BOTTOM), float(BOTTOM_BAND_TOP), SCREEN_H}) {
        al_draw_line(0, y, SCREEN_W, y, WHITE, 1.0f);
    }
}
