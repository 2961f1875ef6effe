// The screens and the world drawn into a memory bitmap, with no display at
// all, and the pixels that matter checked. Runs in the game's run directory,
// where digital.ttf lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include "desktop/paint_allegro.h"
#include "rules/game.h"
#include "rules/levels.h"
#include "rules/skills.h"
#include "view/draw.h"
#include "view/frame.h"

using namespace glimmora;

namespace {

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pixel& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Pixel C_BLACK{0, 0, 0}, C_WHITE{255, 255, 255}, C_DARK_RED{64, 0, 0}, C_RED{136, 0, 21},
    C_LIGHT_RED{255, 106, 111}, C_GREEN{34, 177, 76}, C_ORANGE{255, 127, 39}, C_YELLOW{255, 242, 0}, C_GREY{85, 85, 85},
    C_BROWN{185, 122, 87};

// Allegro with its drawing add-ons and the game's palette and fonts, once.
class Drawing : public testing::Test {
protected:
    static ALLEGRO_BITMAP* canvas;
    Game g;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, nullptr));
        ASSERT_TRUE(start_allegro_addons());
        map_allegro_colours();
        ASSERT_TRUE(load_allegro_fonts()) << "digital.ttf must be in the working directory";
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
        canvas = al_create_bitmap(800, 600);
        ASSERT_NE(canvas, nullptr);
    }

    static void TearDownTestSuite()
    {
        al_destroy_bitmap(canvas);
        destroy_fonts();
        al_uninstall_system();
    }

    void SetUp() override
    {
        start_program(g);
    }

    // One frame of the current state over its own background.
    void draw()
    {
        al_set_target_bitmap(canvas);
        paint_clear(background_colour(g.state));
        draw_frame(g);
    }

    // The board of a level, served and ready.
    void serve(int level)
    {
        g.state = READY;
        setup_level(g.blocks, NUM_BLOCKS, level);
        move_paddles(g.paddles, 0.0f);
        update_positions(g.paddles, NUM_PADDLES);
    }

    static Pixel at(int x, int y)
    {
        unsigned char r, gr, b;
        al_unmap_rgb(al_get_pixel(canvas, x, y), &r, &gr, &b);
        return {r, gr, b};
    }

    // Pixels of a colour in [x0, x1) x [y0, y1); text is anti-aliased, so near enough counts.
    static int count(Pixel c, int x0, int y0, int x1, int y1, int tolerance = 0)
    {
        int n = 0;
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) {
                const Pixel p = at(x, y);
                n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                     std::abs(p.b - c.b) <= tolerance;
            }
        }
        return n;
    }

    // Width of the box around the pixels of a colour in [x0, x1) x [y0, y1).
    static int spread(Pixel c, int x0, int y0, int x1, int y1)
    {
        int lo = x1, hi = x0 - 1;
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) {
                if (at(x, y) == c) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        return hi - lo + 1;
    }
};

ALLEGRO_BITMAP* Drawing::canvas = nullptr;

}  // namespace

TEST_F(Drawing, RoundsHalfUpAndTruncatesNegatives)
{
    struct Case {
        float x;
        int want;
    } cases[] = {{2.5f, 3}, {2.49f, 2}, {-0.7f, 0}, {-1.7f, -1}, {100.5f, 101}};
    for (const Case& c : cases) {
        EXPECT_EQ(to_pixel(c.x), c.want) << c.x;
    }
}

TEST_F(Drawing, BackgroundsByState)
{
    struct Case {
        GameState state;
        Pixel colour;
    } cases[] = {
        {MENU, {112, 146, 190}}, {GAME_OVER, {195, 195, 195}}, {READY, C_BLACK},
        {PLAYING, C_BLACK},      {BALL_LOST, C_BLACK},         {ESCAPED, C_BLACK},
    };
    al_set_target_bitmap(canvas);
    for (const Case& c : cases) {
        paint_clear(background_colour(c.state));
        EXPECT_EQ(at(400, 300), c.colour) << c.state;
    }
}

TEST_F(Drawing, MenuShowsTheTitleControlsAndHiScore)
{
    g.hi_score = 0;
    draw();
    const Pixel menu_blue{112, 146, 190};
    EXPECT_EQ(at(20, 400), menu_blue);
    EXPECT_GT(count(C_BLACK, 200, 50, 600, 140), 1000);   // the title
    EXPECT_GT(count(C_GREY, 200, 50, 610, 150), 200);     // its shadow, 3 px right and 5 down
    EXPECT_GT(count(C_BLACK, 100, 150, 700, 270), 2000);  // three lines of controls
    EXPECT_GT(count(C_BLACK, 200, 530, 600, 575), 500);   // PRESS SPACE TO PLAY
    EXPECT_GT(count(C_WHITE, 0, 300, 800, 345), 200);     // HI SCORE: 0 in white
    const int zero_width = spread(C_WHITE, 0, 300, 800, 345);

    g.hi_score = 888888;
    draw();
    EXPECT_GT(spread(C_WHITE, 0, 300, 800, 345), zero_width + 50);
    EXPECT_EQ(count(C_WHITE, 0, 0, 800, 290), 0);  // nothing else is white
}

TEST_F(Drawing, GameOverShowsNoScore)
{
    g.state = GAME_OVER;
    g.player.score = 4321;
    draw();
    EXPECT_EQ(at(20, 400), (Pixel{195, 195, 195}));
    EXPECT_GT(count(C_BLACK, 200, 100, 600, 190), 1000);
    EXPECT_GT(count(C_BLACK, 150, 530, 650, 575), 500);
    EXPECT_EQ(count(C_WHITE, 0, 0, 800, 600), 0);
    EXPECT_EQ(count(C_BLACK, 0, 200, 800, 520), 0);
}

TEST_F(Drawing, BlocksFillTheirCellsInTheirKindsColours)
{
    const Pixel fill[8] = {C_BLACK, C_DARK_RED, C_RED, C_LIGHT_RED, C_ORANGE, C_YELLOW, C_GREEN, C_GREY};
    for (int level : {1, 3, 5}) {
        SCOPED_TRACE(level);
        serve(level);
        g.balls[0].x = 700.0f;  // out of the grid's way
        draw();
        for (int i = 0; i < NUM_BLOCKS; i++) {
            const Block& b = g.blocks[i];
            const int cx = int(b.x) + 16, cy = int(b.y) + 13;
            if (b.kind == 0 && cx > 340 && cx < 460 && cy > 270 && cy < 330) {
                continue;  // the escape box shows through empty centre cells
            }
            EXPECT_EQ(at(cx, cy), fill[b.kind]) << "cell " << i;
            if (b.kind) {
                EXPECT_EQ(count(fill[b.kind], int(b.x) + 2, int(b.y) + 2, int(b.x) + 30, int(b.y) + 24), 28 * 22);
            }
        }
    }
    // A dead block is not drawn; a hard block's hits do not change its look.
    serve(5);
    g.blocks[0].alive = 0;
    g.blocks[96].hits = 1;
    draw();
    EXPECT_EQ(at(176, 157), C_BLACK);
    EXPECT_EQ(at(176 + 32 * 6, 157 + 26 * 6), C_GREY);
}

TEST_F(Drawing, BallsPaddlesRimAndHud)
{
    serve(1);
    g.balls[0].x = 100.5f;
    g.balls[0].y = 200.49f;  // drawn centred on (101, 200)
    g.balls[2] = g.balls[0];
    g.balls[2].x = 600.0f;
    g.balls[2].extra = 1;
    g.balls[3] = g.balls[2];
    g.balls[3].x = 650.0f;
    g.balls[3].active = 0;
    draw();
    EXPECT_EQ(at(101, 200), C_WHITE);
    EXPECT_EQ(count(C_WHITE, 96, 195, 106, 205), count(C_WHITE, 99, 198, 103, 202));  // radius 2
    EXPECT_EQ(at(600, 200), C_ORANGE);
    EXPECT_EQ(count(C_ORANGE, 640, 190, 660, 210), 0);  // inactive: not drawn

    // Paddle 0 at rest: segment 360..440 on y 532, red centre dot, green end dots.
    EXPECT_EQ(at(400, 532), C_RED);
    EXPECT_EQ(at(440, 532), C_GREEN);
    EXPECT_EQ(at(360, 532), C_GREEN);
    EXPECT_GT(count(C_WHITE, 370, 530, 395, 535), 20);
    // Side paddles stand upright at x 28 and 772, centred on y 300.
    EXPECT_EQ(at(28, 300), C_RED);
    EXPECT_EQ(at(772, 260), C_GREEN);

    // The rim: red bands with white lines, the texts on top of them.
    EXPECT_EQ(at(250, 20), C_RED);
    EXPECT_EQ(at(250, 580), C_RED);
    EXPECT_GT(count(C_WHITE, 240, 0, 260, 3), 10);
    EXPECT_GT(count(C_WHITE, 0, 0, 200, 40, 2), 150);    // SCORE
    EXPECT_GT(count(C_WHITE, 660, 0, 800, 40, 2), 150);  // LEVEL
    // Corner walls: white diagonals, e.g. through (48, 79).
    EXPECT_GT(count(C_WHITE, 44, 75, 53, 84), 3);
}

TEST_F(Drawing, SkillLabelsGreyWhileCoolingDown)
{
    serve(1);
    // Each label runs from its start to the next label's (the last to the edge).
    const auto label_end = [](int skill) {
        return skill + 1 < NUM_SKILLS ? int(skill_label_left(skill + 1)) - 5 : int(SCREEN_W);
    };
    for (int busy = 0; busy < NUM_SKILLS; busy++) {
        reset_skills(g.player);
        g.player.*SKILLS[busy].timer = 17;
        draw();
        for (int skill = 0; skill < NUM_SKILLS; skill++) {
            const bool grey = skill == busy;
            const int x0 = int(skill_label_left(skill)), x1 = label_end(skill);
            SCOPED_TRACE(x0);
            EXPECT_EQ(count(C_WHITE, x0, 561, x1, 598, 2) > 100, !grey);
            EXPECT_EQ(count(C_GREY, x0, 561, x1, 598, 2) > 100, grey);
        }
    }
}

TEST_F(Drawing, NetShowsOnlyWhileRaised)
{
    serve(1);
    draw();
    EXPECT_EQ(count(C_BROWN, 0, 0, 800, 600), 0);
    set_net_up(g.lines, 1);
    draw();
    EXPECT_GT(count(C_BROWN, 300, 555, 500, 562), 150);  // bottom, half under the rim's line
    EXPECT_GT(count(C_BROWN, 300, 38, 500, 45), 300);    // top
    EXPECT_GT(count(C_BROWN, 0, 150, 4, 450), 300);      // left
    EXPECT_GT(count(C_BROWN, 796, 150, 800, 450), 100);  // right, on the window's edge
}

TEST_F(Drawing, EscapeBoxShowsUntilCentreBlocksCoverIt)
{
    serve(1);  // empty centre cells
    draw();
    EXPECT_GT(count(C_GREEN, 372, 292, 428, 308, 40), 30);  // the ESCAPE label
    EXPECT_GT(count(C_WHITE, 365, 286, 435, 294), 40);      // the box's top side
    serve(4);                                               // hard blocks over the box
    draw();
    EXPECT_EQ(count(C_GREEN, 360, 280, 440, 320, 40), 0);
    EXPECT_EQ(at(400, 300), C_GREY);
}

TEST_F(Drawing, EveryTextFitsTheWindowAndItsBand)
{
    struct Text {
        ALLEGRO_FONT* font;
        float x, y;
        int flags;
        const char* text;
        int max_bottom;
    };
    const std::string last_level = "LEVEL: " + std::to_string(NUM_LEVELS);
    const Text texts[] = {
        {font_of(TEXT_LARGE), 403, 55, 1, "GLIMMORA", 150},
        {font_of(TEXT_LARGE), 403, 105, 1, "GAME OVER", 530},
        {font_of(TEXT_MEDIUM), 400, 150, 1, "LEFT ARROW: MOVE PADDLE LEFT", 190},
        {font_of(TEXT_MEDIUM), 400, 190, 1, "RIGHT ARROW: MOVE PADDLE RIGHT", 230},
        {font_of(TEXT_MEDIUM), 400, 230, 1, "UP/DOWN ARROW: TILTS THE PADDLE", 300},
        {font_of(TEXT_MEDIUM), 400, 300, 1, "HI SCORE: 2147483647", 530},
        {font_of(TEXT_MEDIUM), 400, 530, 1, "PRESS SPACE TO CONTINUE", 600},
        {font_of(TEXT_MEDIUM), 5, -5, 0, "SCORE: 999999", 40},
        {font_of(TEXT_MEDIUM), 400, -5, 1, "LIVES: 3", 40},
        {font_of(TEXT_MEDIUM), 661, -5, 0, last_level.c_str(), 40},
        {font_of(TEXT_MEDIUM), 5, 555, 0, "1: SLOW", 600},
        {font_of(TEXT_MEDIUM), 225, 555, 0, "2: BOOST", 600},
        {font_of(TEXT_MEDIUM), 475, 555, 0, "3: MULTI", 600},
        {font_of(TEXT_MEDIUM), 705, 555, 0, "4: NET", 600},
        {font_of(TEXT_SMALL), 400, 287, 1, "ESCAPE", 310},
    };
    float score_right = 0;
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        int bx, by, bw, bh;
        al_get_text_dimensions(t.font, t.text, &bx, &by, &bw, &bh);
        const float left = (t.flags ? t.x - al_get_text_width(t.font, t.text) / 2.0f : t.x) + bx;
        EXPECT_GE(left, 0.0f);
        EXPECT_LE(left + bw, 800.0f);
        EXPECT_GE(t.y + by, 1.0f);  // below the rim's top line
        EXPECT_LE(t.y + by + bh, t.max_bottom);
        if (t.y == -5 && t.x == 5) {
            score_right = left + bw;
        }
        if (t.y == -5 && t.x == 400) {
            EXPECT_LT(score_right, left);  // a six-digit score stays clear of LIVES
        }
    }
}

TEST_F(Drawing, TextsReadAsWords)
{
    // Regression: a 4 px space and a colon touching its letters ran "HI SCORE: 0" together.
    const int letter = al_get_text_width(font_of(TEXT_MEDIUM), "A");
    EXPECT_GE(al_get_text_width(font_of(TEXT_MEDIUM), " ") * 2, letter);
    int bx, by, bw, bh;
    al_get_text_dimensions(font_of(TEXT_MEDIUM), ":", &bx, &by, &bw, &bh);
    EXPECT_GE(bx, 2);                                                        // clear of the letter before
    EXPECT_GE(al_get_text_width(font_of(TEXT_MEDIUM), ":") - (bx + bw), 2);  // and of what follows

    // Regression: the segment V read as "|/". A V's lowest ink sits in its middle.
    al_set_target_bitmap(canvas);
    paint_clear(BLACK);
    paint_text(TEXT_LARGE, WHITE, 100, 100, ALIGN_LEFT, "V");
    al_get_text_dimensions(font_of(TEXT_LARGE), "V", &bx, &by, &bw, &bh);
    const int bottom = 100 + by + bh - 3;
    int lo = 1000, hi = -1;
    for (int x = 100 + bx; x < 100 + bx + bw; x++) {
        if (at(x, bottom).r > 128) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    ASSERT_GE(hi, lo);
    const double middle = 100 + bx + bw / 2.0;
    EXPECT_NEAR((lo + hi) / 2.0, middle, bw / 8.0);
    EXPECT_LT(hi - lo, bw / 2);  // a point, not a bar
}

TEST_F(Drawing, ScaledPictureStandsWhereTheRulePutsItWholeAndSharp)
{
    // Targets as a resized window's back buffer: whole and non-whole scales, one below 1.
    struct Case {
        int w, h;
    } cases[] = {{1600, 1200}, {1500, 1000}, {1000, 1000}, {320, 240}};
    serve(1);
    const std::initializer_list<Pixel> palette = {C_BLACK, C_WHITE,  C_DARK_RED, C_RED,  C_LIGHT_RED,
                                                  C_GREEN, C_ORANGE, C_YELLOW,   C_GREY, C_BROWN};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ALLEGRO_BITMAP* target = al_create_bitmap(c.w, c.h);
        ASSERT_NE(target, nullptr);
        al_set_target_bitmap(target);
        EXPECT_TRUE(set_picture_view(c.w, c.h));  // the fonts of that size loaded
        const PictureView v = picture_view();
        const double scale = std::min(c.w / 800.0, c.h / 600.0);
        EXPECT_EQ(v.width, int(std::lround(800 * scale)));
        EXPECT_EQ(v.height, int(std::lround(600 * scale)));
        EXPECT_EQ(v.left, (c.w - v.width) / 2);
        EXPECT_EQ(v.top, (c.h - v.height) / 2);
        paint_clear(BLACK);
        draw_frame(g);
        const auto at_device = [target](int x, int y) {
            unsigned char r, gr, b;
            al_unmap_rgb(al_get_pixel(target, x, y), &r, &gr, &b);
            return Pixel{r, gr, b};
        };
        const auto game_x = [&v](double x) { return v.left + int(x * v.sx); };
        const auto game_y = [&v](double y) { return v.top + int(y * v.sy); };
        EXPECT_EQ(at_device(game_x(250.5), game_y(20.5)), C_RED);        // the rim's top band
        EXPECT_EQ(at_device(game_x(272.5), game_y(209.5)), C_DARK_RED);  // level 1's dark red block
        // Black around the picture, nothing of it spilled there (the score line starts above it).
        int spilled = 0;
        for (int y = 0; y < c.h; y++) {
            for (int x = 0; x < c.w; x++) {
                const bool inside = x >= v.left && x < v.left + v.width && y >= v.top && y < v.top + v.height;
                spilled += !inside && !(at_device(x, y) == C_BLACK);
            }
        }
        EXPECT_EQ(spilled, 0);
        // A column through the rim, its lines and the block: the palette's colours alone, with its white lines.
        int strange = 0, white = 0;
        for (int y = game_y(0); y < game_y(556); y++) {
            const Pixel p = at_device(game_x(272.5), y);
            strange += std::find(palette.begin(), palette.end(), p) == palette.end();
            white += p == C_WHITE;
        }
        EXPECT_EQ(strange, 0);
        EXPECT_GE(white, 2);
        // The bottom paddle's 1 px segment still shows, even at 0.4 device pixels a game pixel.
        int segment = 0;
        for (int y = game_y(530); y <= game_y(535); y++) {
            for (int x = game_x(370); x <= game_x(395); x++) {
                segment += at_device(x, y) == C_WHITE;
            }
        }
        EXPECT_GT(segment, 0);
        al_destroy_bitmap(target);
    }
    set_picture_view(800, 600);
}
