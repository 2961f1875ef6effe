// announce.cpp — the game's changes in words.
#include "view/announce.h"

namespace glimmora {

std::string announcement(Told& told, const Game& g)
{
    const Player& p = g.player;
    std::string said;
    const auto say = [&said](const std::string& words) { said += (said.empty() ? "" : " ") + words; };
    const bool state_changed = !told.started || g.state != told.state;
    if (state_changed && g.state == MENU) {
        say("GLIMMORA. Press SPACE to play.");
    }
    if (state_changed && g.state == READY && (told.state == MENU || told.state == GAME_OVER || p.level != told.level)) {
        say("Level " + std::to_string(p.level) + ", " + std::to_string(p.lives) +
            (p.lives == 1 ? " life" : " lives") + ". Press SPACE to serve.");
    } else if (told.started && p.lives < told.lives && g.state != GAME_OVER) {
        say("Ball lost: " + std::to_string(p.lives) + (p.lives == 1 ? " life" : " lives") +
            " left. Press SPACE to serve.");
    }
    if (state_changed && g.state == GAME_OVER) {
        say("Game over. Score " + std::to_string(p.score) + "." +
            (g.hi_score > told.hi_score ? " A new best score." : " Best score " + std::to_string(g.hi_score) + ".") +
            " Press SPACE to continue.");
    }
    told.started = true;
    told.state = g.state;
    told.level = p.level;
    told.lives = p.lives;
    told.hi_score = g.hi_score;
    return said;
}

}  // namespace glimmora
