// The watch bar: while a replay is watched it takes the item buttons' place and plays the
// replay's actions one by one at play speed, with pause, faster (x1, x2, x4) and step, and a
// way back to the player's own game.
#pragma once
#include "engine/Component.h"

#include <array>

class Entity;
class Text;

class ReplayPlayerCtrl : public Component {
public:
    // Game seconds between one action settling and the next one starting.
    static constexpr float ActionPause = 0.45f;
    static constexpr std::array<float, 3> Speeds{1, 2, 4};
    // A level-up's congratulations close by themselves this long into a watch.
    static constexpr float CongratsSeconds = 1.5f;

    // Scene references.
    Entity* bar = nullptr;
    Entity* itemButtons = nullptr;   // hidden while watching
    Text* pauseTxt = nullptr;
    Text* speedTxt = nullptr;
    Text* progressTxt = nullptr;

    void OnClickPause();
    void OnClickFaster();
    void OnClickStep();
    void OnClickExit();
    // Leaves the watch for today's daily puzzle.
    void OnClickPlayToday();

    bool IsPaused() const { return paused; }
    float Speed() const { return Speeds[speedIndex]; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Show(bool watching);
    void UpdateTexts();

    bool shown = false;
    bool paused = false;
    bool stepRequested = false;
    std::size_t speedIndex = 0;
    float wait = ActionPause;
    float congratsShown = 0;
};
