// Layout of the simulated video overlay, in the canvas's 1080-unit-wide space.
#include "services/SimulatedAdOverlay.h"

#include "assets/art/ArtNames.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "text/Translation.h"
#include "engine/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>
#include <utility>

// Sits on the overlay's root and tells the owner when the engine destroys the tree by itself, so
// that the owner's pointers never outlast the entities.
class SimulatedAdOverlay::Lifetime : public Component {
public:
    SimulatedAdOverlay* owner = nullptr;

protected:
    void OnDestroy() override {
        if (owner) owner->Forget();
    }
};

namespace {

constexpr Color Backdrop = Color::Hex(0x0E1016);
constexpr Color Ink = Color::Hex(0xF4F4F6);
constexpr Color CloseDisc{1, 1, 1, 0.22f};

// A single anchor point makes sizeDelta the element's actual size and pos its offset from that
// point of the parent.
RectTransform* Place(Entity* e, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
}

Text* AddText(const char* name, Entity* parent, Vector2 pos, float fontSize, std::string content) {
    Entity* e = Entity::Create(name, parent);
    // The box grows with the font: the 200-unit title gets a height of 280, the 96-unit countdown
    // 134.4.
    Place(e, {0.5f, 0.5f}, pos, {1000, fontSize * 1.4f});
    auto* text = e->AddComponent<Text>();
    text->text = std::move(content);
    text->fontSize = fontSize;
    text->bold = true;
    text->color = Ink;
    return text;
}

void BuildBackdrop(Entity* root) {
    Entity* panel = Entity::Create("AdVideoPanel", root);
    auto* rt = panel->AddComponent<RectTransform>();
    // Anchors on opposite corners with a zero sizeDelta stretch the panel to exactly its parent's
    // size, whatever the screen's shape.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* image = panel->AddComponent<Image>();
    image->sprite = Sprites::Get(ArtNames::White);
    image->color = Backdrop;
    image->raycastTarget = true;   // nothing below takes a touch while the video plays
}

void BuildCloseButton(Entity* root, std::function<void()> close) {
    Entity* button = Entity::Create(SimulatedAdOverlay::CloseButtonName, root);
    // Anchored to the top right corner: with the centre 110 units in and a half width of 75, the
    // disc keeps 35 units clear of both edges.
    auto* rt = Place(button, {1, 1}, {-110, -110}, {150, 150});
    rt->pivot = {0.5f, 0.5f};
    auto* disc = button->AddComponent<Image>();
    disc->sprite = Sprites::Get(ArtNames::Circle);
    disc->color = CloseDisc;
    button->AddComponent<Button>()->AddListener(std::move(close));

    Entity* icon = Entity::Create("AdCloseIcon", button);
    Place(icon, {0.5f, 0.5f}, {0, 0}, {80, 80});
    auto* image = icon->AddComponent<Image>();
    image->sprite = Sprites::Get(ArtNames::IconClose);
    image->color = Ink;
    // The icon lies over the disc, and the button is on the disc: the icon must let touches
    // through.
    image->raycastTarget = false;
}

} // namespace

// Takes a showing overlay down too, or its Lifetime would keep pointing at a dead owner.
SimulatedAdOverlay::~SimulatedAdOverlay() { Close(); }

std::string SimulatedAdOverlay::CountdownText(float secondsLeft) {
    // Written as a negation so that NaN also ends here and never reaches the cast to int. Rounding
    // up shows 5 for 4.2 seconds and 1 for 0.3, so a 0 is never shown.
    if (!(secondsLeft > 0)) return Tr("Reward earned");
    return std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

void SimulatedAdOverlay::Open(float videoSeconds, std::function<void()> close) {
    // One overlay at a time: a second Open would otherwise overwrite the pointers and leave the
    // earlier tree on screen with nobody to close it.
    Close();
    Engine::BuildScope scope;
    root = Entity::Create(RootName);
    // Sized like the fitted canvas before the children are placed in it.
    auto* rect = root->AddComponent<RectTransform>();
    // A screen that reports no size yet counts as 1080x1920. The root's height follows the
    // screen's aspect: 1440x2560 gives 1080 * 2560 / 1440 = 1920 units.
    const float w = Screen::width() > 0 ? static_cast<float>(Screen::width()) : 1080;
    const float h = Screen::height() > 0 ? static_cast<float>(Screen::height()) : 1920;
    rect->sizeDelta = {Canvas::ReferenceWidth, Canvas::ReferenceWidth * h / w};
    root->AddComponent<Canvas>()->sortingOrder = SortingOrder;
    lifetime = root->AddComponent<Lifetime>();
    lifetime->owner = this;
    BuildBackdrop(root);
    AddText("AdVideoLabel", root, {0, 160}, 200, Tr("Video"));
    countdown = AddText(CountdownName, root, {0, -80}, 96, CountdownText(videoSeconds));
    BuildCloseButton(root, std::move(close));
    // A scene load while the video plays must not take the overlay (and its close) away.
    Engine::Current().DontDestroyOnLoad(root);
}

void SimulatedAdOverlay::ShowRemaining(float seconds) {
    // Without an open overlay there is no label, and the call does nothing.
    if (countdown) countdown->text = CountdownText(seconds);
}

void SimulatedAdOverlay::Close() {
    if (!root) return;
    Entity* doomed = root;
    // Detach before destroying: whenever OnDestroy runs, it finds no owner and cannot clear the
    // pointers of an overlay opened since.
    lifetime->owner = nullptr;
    Forget();
    Entity::Destroy(doomed);
}

// Clears the three pointers together and touches no entity, so it can also run while the tree is
// being destroyed.
void SimulatedAdOverlay::Forget() {
    root = nullptr;
    countdown = nullptr;
    lifetime = nullptr;
}
