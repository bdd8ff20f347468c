// Menus by keyboard and gamepad: a visible focus among the controls a finger could reach now,
// moved with Tab and the arrow keys (or the D-pad), pressed with Enter or Space (or A). In an
// overlay the focus starts on its main control; over the board, Tab steps through the HUD's
// controls and an arrow key hands the keys back to the board's cursor. A press of the pointer
// hides the focus until the next key.
#pragma once
#include "engine/Component.h"

#include <array>
#include <vector>

class Entity;
class PointerClickHandler;
class RectTransform;

class MenuFocusCtrl : public Component {
public:
    static MenuFocusCtrl* Instance;

    // Scene reference: the canvas the focus ring is drawn on, above everything else on it.
    Entity* canvas = nullptr;

    static constexpr float RingGap = 10;           // UI units between a control and its ring
    static constexpr float OuterThickness = 12;
    static constexpr float InnerThickness = 6;

    // The control that has the focus now, or nullptr.
    PointerClickHandler* Focused() const { return focused; }
    // The focus ring shows (keys are in use and a control has the focus).
    bool IsRingShown() const;
    // Over the board: Tab put the focus on the HUD.
    bool HasHudFocus() const { return hudFocus; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void UpdateOverlay(const std::vector<PointerClickHandler*>& controls);
    void UpdateHud(const std::vector<PointerClickHandler*>& controls);
    void Step(const std::vector<PointerClickHandler*>& controls, int by);
    void Press();
    void BuildRing();
    void PlaceRing();

    PointerClickHandler* focused = nullptr;
    std::vector<PointerClickHandler*> lastControls;   // what the focus chose among last frame
    bool keysInUse = false;
    bool hudFocus = false;
    Entity* ring = nullptr;
    std::array<RectTransform*, 8> bars{};   // four dark outer sides, then four light inner ones
};
