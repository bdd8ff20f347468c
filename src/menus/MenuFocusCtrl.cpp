#include "menus/MenuFocusCtrl.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "assets/art/ArtNames.h"
#include "engine/render/Sprite.h"
#include "menus/MenuCtrl.h"
#include "services/BackKey.h"

#include <algorithm>
#include <string_view>

MenuFocusCtrl* MenuFocusCtrl::Instance = nullptr;

namespace {

// Each overlay's main control, the one its focus starts on; the first found wins.
constexpr std::array<std::string_view, 14> MainControls{
    "WatchVideoButton", "CongratsOkButton", "RestartButton", "ResumeButton", "StatisticsCloseButton",
    "RateNowButton", "ShopVideoButton", "TutorialNextButton", "AdCloseButton", "ThemeCloseButton",
    "CloseButton", "ShopCloseButton", "TutorialCloseButton", "RateLaterButton"};

PointerClickHandler* MainControl(const std::vector<PointerClickHandler*>& controls) {
    for (std::string_view name : MainControls)
        for (PointerClickHandler* c : controls)
            if (c->entity().name == name) return c;
    return controls.empty() ? nullptr : controls.front();
}

bool Contains(const std::vector<PointerClickHandler*>& controls, const PointerClickHandler* c) {
    return std::find(controls.begin(), controls.end(), c) != controls.end();
}

int StepOf(NavKey key) {
    switch (key) {
    case NavKey::Next: case NavKey::Right: case NavKey::Down: return 1;
    case NavKey::Previous: case NavKey::Left: case NavKey::Up: return -1;
    default: return 0;
    }
}

} // namespace

void MenuFocusCtrl::Awake() { Instance = this; }

// Made once the menus are built, so that the ring is the canvas's last child and draws on top.
void MenuFocusCtrl::Start() {
    if (canvas && !ring) BuildRing();
}

void MenuFocusCtrl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool MenuFocusCtrl::IsRingShown() const { return ring && ring->activeSelf(); }

void MenuFocusCtrl::Update() {
    if (Input::GetMouseButtonDown(0)) {
        keysInUse = false;
        hudFocus = false;
    }
    // Any key, the back key too, says the player is on the keys: the focus shows from now on.
    const bool keyThisFrame = Input::GetNavKeyDown() != NavKey::None || Input::GetBackKeyDown();
    const MenuCtrl* menus = MenuCtrl::Instance;
    const bool overlay = menus && !menus->IsNoMenuShowing();
    // Hit-testing every control is not free: it runs when a key asks for it, and on every frame
    // only while the keys are in use on a menu or the HUD. Otherwise nothing is focused, so no
    // pointer to a control that may go away is kept.
    if (!keyThisFrame && !(keysInUse && (overlay || hudFocus))) {
        focused = nullptr;
        lastControls.clear();
        PlaceRing();
        return;
    }
    const std::vector<PointerClickHandler*> controls = Engine::Current().UIEvents().ReachableControls();
    if (overlay) {
        hudFocus = false;
        UpdateOverlay(controls);
    } else {
        UpdateHud(controls);
    }
    lastControls = controls;
    keysInUse = keysInUse || keyThisFrame;
    PlaceRing();
}

void MenuFocusCtrl::UpdateOverlay(const std::vector<PointerClickHandler*>& controls) {
    // Another menu came up (nothing of the last one is in reach), or the focused control went:
    // the focus starts again on the main control.
    const bool sameMenu = std::any_of(controls.begin(), controls.end(),
                                      [&](const PointerClickHandler* c) { return Contains(lastControls, c); });
    if (!sameMenu || !Contains(controls, focused)) focused = MainControl(controls);
    const NavKey key = Input::GetNavKeyDown();
    if (key == NavKey::None || !focused) return;
    if (const int by = StepOf(key)) {
        // The first key shows where the focus is; the next ones move it.
        if (keysInUse) Step(controls, by);
        Input::UseNavKey();
        return;
    }
    if (key == NavKey::Confirm) {
        Input::UseNavKey();
        Press();
    }
}

void MenuFocusCtrl::UpdateHud(const std::vector<PointerClickHandler*>& controls) {
    if (hudFocus && !Contains(controls, focused)) hudFocus = false;   // the control went away
    if (!hudFocus) focused = nullptr;
    if (hudFocus && BackKey::IsDown()) {
        hudFocus = false;   // back to the board
        BackKey::Use();
        return;
    }
    const NavKey key = Input::GetNavKeyDown();
    if (key == NavKey::Next || key == NavKey::Previous) {
        if (controls.empty()) return;
        if (!hudFocus) focused = key == NavKey::Next ? controls.front() : controls.back();
        else Step(controls, key == NavKey::Next ? 1 : -1);
        hudFocus = true;
        Input::UseNavKey();
        return;
    }
    if (!hudFocus) return;
    if (key == NavKey::Confirm) {
        Input::UseNavKey();
        hudFocus = false;   // what the control opens, or the board, takes the keys next
        Press();
        return;
    }
    // Any other key belongs to the board again.
    if (key != NavKey::None) hudFocus = false;
}

void MenuFocusCtrl::Step(const std::vector<PointerClickHandler*>& controls, int by) {
    if (controls.empty()) return;
    const auto it = std::find(controls.begin(), controls.end(), focused);
    const int count = static_cast<int>(controls.size());
    const int at = it == controls.end() ? 0 : static_cast<int>(it - controls.begin());
    focused = controls[static_cast<size_t>(((at + by) % count + count) % count)];
}

void MenuFocusCtrl::Press() {
    PointerClickHandler* control = focused;
    EventSystem::Activate(control);
}

// ---- the ring --------------------------------------------------------------------------

void MenuFocusCtrl::BuildRing() {
    ring = Entity::Create("FocusRing", canvas);
    ring->AddComponent<RectTransform>();
    static constexpr Color Outer{0.08f, 0.08f, 0.1f, 1};
    static constexpr Color Inner{1, 1, 1, 1};
    for (size_t i = 0; i < bars.size(); ++i) {
        Entity* bar = Entity::Create("FocusRingSide", ring);
        bars[i] = bar->AddComponent<RectTransform>();
        auto* image = bar->AddComponent<Image>();
        image->sprite = Sprites::Get(ArtNames::White);
        image->color = i < 4 ? Outer : Inner;
        image->raycastTarget = false;
    }
    ring->SetActive(false);
}

void MenuFocusCtrl::PlaceRing() {
    const bool show = keysInUse && focused && Contains(lastControls, focused) &&
                      (hudFocus || (MenuCtrl::Instance && !MenuCtrl::Instance->IsNoMenuShowing()));
    if (!show) {
        if (ring) ring->SetActive(false);
        return;
    }
    if (!ring) return;
    ring->SetActive(true);
    const auto* rect = focused->entity().GetComponent<RectTransform>();
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const float scale = std::max(canvas->transform().lossyScale().x, 1e-6f);
    const float w = (corners[2].x - corners[0].x) / scale + 2 * RingGap;
    const float h = (corners[2].y - corners[0].y) / scale + 2 * RingGap;
    ring->transform().SetPosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0});
    for (size_t i = 0; i < bars.size(); ++i) {
        const float t = i < 4 ? OuterThickness : InnerThickness;
        // The light ring sits on the middle of the dark one.
        const float hw = w / 2 + (i < 4 ? 0 : -(OuterThickness - InnerThickness) / 2);
        const float hh = h / 2 + (i < 4 ? 0 : -(OuterThickness - InnerThickness) / 2);
        RectTransform* bar = bars[i];
        switch (i % 4) {
        case 0: bar->sizeDelta = {2 * hw + t, t}; bar->transform().SetLocalPosition({0, hh, 0}); break;
        case 1: bar->sizeDelta = {2 * hw + t, t}; bar->transform().SetLocalPosition({0, -hh, 0}); break;
        case 2: bar->sizeDelta = {t, 2 * hh + t}; bar->transform().SetLocalPosition({-hw, 0, 0}); break;
        default: bar->sizeDelta = {t, 2 * hh + t}; bar->transform().SetLocalPosition({hw, 0, 0}); break;
        }
    }
}
