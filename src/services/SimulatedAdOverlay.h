// The simulated network's video, drawn with the engine's UI: a dark full-screen canvas above
// every menu with a "Video" title, a countdown and the close control "AdCloseButton". Built
// afresh for each video and destroyed when it closes, so no hidden state outlives a video;
// while it plays it is kept across scene loads.
#pragma once
#include "ads/AdVideoOverlay.h"
#include <string>

class Entity;
class Text;

class SimulatedAdOverlay : public AdVideoOverlay {
public:
    static constexpr int SortingOrder = 10'000;   // above the HUD and every menu canvas
    static constexpr const char* RootName = "AdVideoOverlay";
    static constexpr const char* CloseButtonName = "AdCloseButton";
    static constexpr const char* CountdownName = "AdVideoCountdown";

    SimulatedAdOverlay() = default;
    ~SimulatedAdOverlay() override;
    SimulatedAdOverlay(const SimulatedAdOverlay&) = delete;
    SimulatedAdOverlay& operator=(const SimulatedAdOverlay&) = delete;

    void Open(float videoSeconds, std::function<void()> close) override;
    void ShowRemaining(float seconds) override;
    void Close() override;

    Entity* Root() const { return root; }   // nullptr when no video shows
    // What the countdown shows for that many seconds left.
    static std::string CountdownText(float secondsLeft);

private:
    class Lifetime;   // on the root: the engine may destroy the tree before we close it
    void Forget();

    Entity* root = nullptr;
    Text* countdown = nullptr;
    Lifetime* lifetime = nullptr;
};
