// screens.cpp — the palette, the title and game-over screens, the heads-up
// display, the escape box and the rim.
#include <cstdio>
#include <initializer_list>
#include <iterator>

#include "view/draw.h"

#include "rules/skills.h"

namespace glimmora {

const Rgb PALETTE[NUM_COLOURS] = {
    {0, 0, 0},        // BLACK
    {255, 255, 255},  // WHITE
    {64, 0, 0},       // DARK_RED
    {136, 0, 21},     // RED
    {255, 106, 111},  // LIGHT_RED
    {34, 177, 76},    // GREEN
    {255, 127, 39},   // ORANGE
    {255, 242, 0},    // YELLOW
    {85, 85, 85},     // GREY
    {185, 122, 87},   // BROWN
    {112, 146, 190},  // MENU_BLUE
    {195, 195, 195},  // GAME_OVER_GREY
};

namespace {

// Centred texts stand on the screen's middle column.
constexpr float MIDDLE_X = SCREEN_W / 2;
// The heads-up line and the skill labels start 5 px above their band, which
// sets the digits' ink inside it.
constexpr float BAND_TEXT_RAISE = 5.0f;

struct SkillLabel {
    const char* text;
    float x;  // left end of the text
};

// One a skill, in the order of SKILLS (rules/skills.h), left to right.
constexpr SkillLabel SKILL_LABELS[] = {
    {"1: SLOW", 5.0f},
    {"2: BOOST", 225.0f},
    {"3: MULTI", 475.0f},
    {"4: NET", 705.0f},
};
static_assert(std::size(SKILL_LABELS) == NUM_SKILLS, "one label in SKILL_LABELS for every skill");

// A big title with its grey drop shadow 3 px right and 5 px down.
void draw_title(const char* text, float y)
{
    paint_text(TEXT_LARGE, GREY, MIDDLE_X + 3, y + 5, ALIGN_CENTRE, text);
    paint_text(TEXT_LARGE, BLACK, MIDDLE_X, y, ALIGN_CENTRE, text);
}

// A heads-up text with a number in it.
void draw_number(Colour colour, float x, float y, TextAlign align, const char* label, int value)
{
    char text[48];
    snprintf(text, sizeof text, "%s%i", label, value);
    paint_text(TEXT_MEDIUM, colour, x, y, align, text);
}

}  // namespace

float skill_label_left(int skill)
{
    return SKILL_LABELS[skill].x;
}

int to_pixel(float x)
{
    return int(double(x) + 0.5);
}

void draw_menu(int hi_score)
{
    draw_title("GLIMMORA", 50);
    paint_text(TEXT_MEDIUM, BLACK, MIDDLE_X, 150, ALIGN_CENTRE, "LEFT ARROW: MOVE PADDLE LEFT");
    paint_text(TEXT_MEDIUM, BLACK, MIDDLE_X, 190, ALIGN_CENTRE, "RIGHT ARROW: MOVE PADDLE RIGHT");
    paint_text(TEXT_MEDIUM, BLACK, MIDDLE_X, 230, ALIGN_CENTRE, "UP/DOWN ARROW: TILTS THE PADDLE");
    draw_number(WHITE, MIDDLE_X, 300, ALIGN_CENTRE, "HI SCORE: ", hi_score);
    paint_text(TEXT_MEDIUM, BLACK, MIDDLE_X, 530, ALIGN_CENTRE, "PRESS SPACE TO PLAY");
}

void draw_gameover()
{
    draw_title("GAME OVER", 100);
    paint_text(TEXT_MEDIUM, BLACK, MIDDLE_X, 530, ALIGN_CENTRE, "PRESS SPACE TO CONTINUE");
}

void draw_player_stats(const Player* player)
{
    const float y = -BAND_TEXT_RAISE;
    draw_number(WHITE, 5, y, ALIGN_LEFT, "SCORE: ", player->score);
    draw_number(WHITE, MIDDLE_X, y, ALIGN_CENTRE, "LIVES: ", player->lives);
    draw_number(WHITE, 661, y, ALIGN_LEFT, "LEVEL: ", player->level);
}

void draw_player_skills(const Player* player)
{
    for (int i = 0; i < NUM_SKILLS; i++) {
        const Colour colour = player->*SKILLS[i].timer != 0 ? GREY : WHITE;
        const SkillLabel& label = SKILL_LABELS[i];
        paint_text(TEXT_MEDIUM, colour, label.x, BOTTOM_BAND_TOP - BAND_TEXT_RAISE, ALIGN_LEFT, label.text);
    }
}

void draw_escape()
{
    paint_rectangle(ESCAPE_LEFT, ESCAPE_TOP, ESCAPE_RIGHT, ESCAPE_BOTTOM, WHITE, 1.0f);
    paint_text(TEXT_SMALL, GREEN, MIDDLE_X, ESCAPE_TOP - 3, ALIGN_CENTRE, "ESCAPE");
}

void draw_rim()
{
    paint_filled_rectangle(0, 0, SCREEN_W, TOP_BAND_BOTTOM, RED);
    paint_filled_rectangle(0, BOTTOM_BAND_TOP, SCREEN_W, SCREEN_H, RED);
    // The top line stands one pixel in, so that it shows.
    for (float y : {1.0f, float(TOP_BAND_BOTTOM), float(BOTTOM_BAND_TOP), SCREEN_H}) {
        paint_line(0, y, SCREEN_W, y, WHITE, 1.0f);
    }
}

}  // namespace glimmora
