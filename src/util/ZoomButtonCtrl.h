// The game's button: a tap swells and shrinks the element on real time, plays the button
// sound, and only then runs the button's actions. Taps during the animation are ignored.
#pragma once
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include <functional>
#include <vector>

class ZoomButtonCtrl : public PointerClickHandler {
public:
    static constexpr float ZoomInDuration = 0.15f;
    static constexpr float ZoomOutDuration = 0.15f;

    std::vector<std::function<void()>> onClick;
    // Run at the tap itself, before the animation: what must not wait for it (a menu that
    // closes lets go of the screen at once).
    std::vector<std::function<void()>> onTap;
    Vector3 DeltaScale{0.3f, 0.3f, 0.3f};
    bool isAnimating = false;
    bool enableClick = true;

    void SetEnableClick(bool value) { enableClick = value; }
    void AddListener(std::function<void()> action) { onClick.push_back(std::move(action)); }
    void OnPointerClick() override;
    Task AnimateClick();

protected:
    void OnDisable() override;

private:
    Vector3 restScale{1, 1, 1};   // the scale before the tap, restored if the tap is cut short
};
