// The autoplay bot: plays through the same pointer input as a player (press, drag through the
// cells, release), always the longest chain it can find. It closes pop-ups, lets the continue
// offer's countdown run out, and with a game budget restarts after each game over, writing
// one JSON line per ended game.
#pragma once
#include "board/BlockCoor.h"
#include "driver/Driver.h"
#include "engine/Math.h"
#include <cstdint>
#include <ostream>
#include <vector>

class AutoPlayer : public Driver {
public:
    // games 0: play on until the run is stopped from outside.
    AutoPlayer(int games, std::ostream& out) : gameBudget(games), out(out) {}

    void BeforeFrame() override;
    bool Finished() const override { return gameBudget > 0 && gamesEnded >= gameBudget; }
    int GamesEnded() const { return gamesEnded; }

private:
    struct Step { enum Kind { Press, Move, Release } kind; Vector2 at; };
    void PlanChain();
    bool ClickNamed(class Entity* root, const char* suffix);
    // Taps the control that closes a showing pop-up other than `keep`; false when there is none.
    bool DismissPopUp(const class MenuCtrl& menus, const class MenuBaseCtrl* keep);
    void ReportGame();

    int gameBudget;
    std::ostream& out;
    std::vector<Step> steps;   // planned input, played from `nextStep` on
    std::size_t nextStep = 0;
    std::vector<BlockCoor> chain;
    int gamesEnded = 0;
    uint64_t lastSceneLoad = 0;
    uint64_t gameStartFrame = 0;
    bool reported = false;
    int idleFrames = 0;     // frames spent waiting on a screen the bot does not act on
};
