// announce.cpp — the game's changes in words.
#include "view/announce.h"

namespace glimmora {

namespace {

std::string lives_words(int32_t lives)
{
    return std::to_string(lives) + (lives == 1 ? " life" : " lives");
}

}  // namespace

std::string announcement(Told& told, const Game& g)
{
    const Player& p = g.player;
    std::string said;
    const auto say = [&said](const std::string& words) { said += (said.empty() ? "" : " ") + words; };
    // Told starts out as MENU, the same as a fresh game's state, so without the started flag the
    // title would go unsaid on the first call.
    const bool state_changed = !told.started || g.state != told.state;
    // Back in READY on the same level after a lost ball, this is false: going from 3 lives to 2
    // says "Ball lost: 2 lives left", not the level again.
    const bool new_board = told.state == MENU || told.state == GAME_OVER || p.level != told.level;
    if (state_changed && g.state == MENU) {
        say("GLIMMORA. Press SPACE to play.");
    }
    if (state_changed && g.state == READY && new_board) {
        say("Level " + std::to_string(p.level) + ", " + lives_words(p.lives) + ". Press SPACE to serve.");
    } else if (told.started && p.lives < told.lives && g.state != GAME_OVER) {
        say("Ball lost: " + lives_words(p.lives) + " left. Press SPACE to serve.");
    }
    if (state_changed && g.state == GAME_OVER) {
        say("Game over. Score " + std::to_string(p.score) + ".");
        // told still holds the best score of the previous call here, so it must not be updated
        // before this comparison.
        if (g.hi_score > told.hi_score) {
            say("A new best score.");
        } else {
            say("Best score " + std::to_string(g.hi_score) + ".");
        }
        say("Press SPACE to continue.");
    }
    // Stored even when nothing was said, so that the next call compares with this one.
    told.started = true;
    told.state = g.state;
    told.level = p.level;
    told.lives = p.lives;
    told.hi_score = g.hi_score;
    return said;
}

}  // namespace glimmora
