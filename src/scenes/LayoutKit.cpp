// The shared builders of the menu layouts.
#include "scenes/LayoutKit.h"


#include "assets/art/ArtNames.h"
#include "text/Translation.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuRateCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "profile/Setting.h"
#include "theme/ThemeTable.h"
#include "util/Rotater.h"
#include "util/Scaler.h"
#include "util/UIShaker.h"
#include "util/ZoomButtonCtrl.h"
#include "view/BlockCtrl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <functional>
#include <string>
#include <utility>


namespace layout {

Entity* Rect(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    Entity* e = Entity::Create(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return e;
}

Entity* Backdrop(const char* name, Entity* parent) {
    // More than the widest screen leaves beside a 9:16 column (32:9: about 2900 units a side).
    constexpr float Bleed = 6000;
    return Stretch(name, parent, -Bleed);
}

Entity* ClosesMenu(Entity* button, MenuBaseCtrl* menu) {
    if (auto* zoom = button->GetComponent<ZoomButtonCtrl>()) zoom->onTap.push_back([menu] { menu->ReleaseInput(); });
    return button;
}

// Fills its parent, less `inset` on every side.
Entity* Stretch(const char* name, Entity* parent, float inset) {
    Entity* e = Entity::Create(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {-2 * inset, -2 * inset};
    rt->SetAnchoredPosition({0, 0});
    return e;
}

Image* AddImage(Entity* e, const char* spriteName, Color color, bool raycast) {
    auto* image = e->AddComponent<Image>();
    image->sprite = Sprites::Get(spriteName);
    image->color = color;
    image->raycastTarget = raycast;
    if (image->sprite && image->sprite->IsSliced()) image->type = Image::Type::Sliced;
    return image;
}

Image* Icon(const char* name, Entity* parent, const char* spriteName, Vector2 pos, float size, Color color) {
    Image* image = AddImage(Rect(name, parent, Centre, pos, {size, size}), spriteName, color);
    image->preserveAspect = true;
    return image;
}

Text* Label(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size, std::string text,
            float fontSize, Color color, bool bold, Text::Align align) {
    auto* t = Rect(name, parent, anchor, pos, size)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->align = align;
    return t;
}

// A tappable element: the picture takes the pointer, the zoom button runs `action`.
Entity* Button(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size, const char* spriteName,
               Color color, std::function<void()> action) {
    Entity* e = Rect(name, parent, anchor, pos, size);
    AddImage(e, spriteName, color, true);
    e->AddComponent<ZoomButtonCtrl>()->AddListener(std::move(action));
    return e;
}

// A pill with a white caption.
Entity* TextButton(const char* name, Entity* parent, Vector2 pos, Vector2 size, std::string caption, Color color,
                   std::function<void()> action) {
    Entity* e = Button(name, parent, Centre, pos, size, ArtNames::Button, color, std::move(action));
    // Kept off the rounded ends: a long caption shrinks before it reaches them.
    const Vector2 captionBox{size.x - size.y * 0.4f, size.y * 0.8f};
    Label("Caption", e, Centre, {0, 0}, captionBox, std::move(caption), size.y * 0.42f, Color::White(), true)->singleLine =
        true;
    return e;
}

// A round button with an icon; returns the icon, whose parent is the button.
Image* IconButton(const char* name, const char* iconName, Entity* parent, Vector2 anchor, Vector2 pos, float size,
                  const char* iconSprite, Color iconColor, std::function<void()> action) {
    Entity* e = Button(name, parent, anchor, pos, {size, size}, ArtNames::Circle, SoftDisc, std::move(action));
    return Icon(iconName, e, iconSprite, {0, 0}, size * 0.62f, iconColor);
}

// A themed panel in the middle of an overlay: its picture takes the theme's background colour.
Entity* Panel(Entity* menu, MenuBaseCtrl* ctrl, Vector2 size, Vector2 pos) {
    Entity* p = Rect("Panel", menu, Centre, pos, size);
    ctrl->bgToChangeColor = AddImage(p, ArtNames::Panel, Paper, true);
    return p;
}

Text* Title(Entity* panel, MenuBaseCtrl* ctrl, std::string text, float y) {
    Text* t = Label("Title", panel, Top, {0, y}, {700, 110}, std::move(text), 72, UiInk, true);
    ctrl->textsToChangeColor.push_back(t);
    return t;
}

// The overlay's content, laid out on a 9:16 frame in its middle and shrunk to fit shorter
// canvases, so nothing of a menu leaves a wide screen.
Entity* Content(Entity* menu, float fit, const char* name) {
    Entity* e = Rect(name, menu, Centre, {0, 0}, {Canvas::ReferenceWidth, TallCanvasHeight});
    e->transform().SetLocalScale({fit, fit, 1});
    return e;
}

// A slowly turning ring that says a video is on its way.
Entity* Spinner(Entity* parent, Vector2 pos, float size, Color color) {
    Image* icon = Icon("Spinner", parent, ArtNames::IconRestart, pos, size, color);
    icon->entity().AddComponent<Rotater>()->speed = 240;
    return &icon->entity();
}

// A control that draws the eye: it pulses until it is first tapped.
void Pulse(Entity* button, float to, float seconds) {
    auto* scaler = button->AddComponent<Scaler>();
    scaler->fromScale = {1, 1, 1};
    scaler->toScale = {to, to, 1};
    scaler->duration = seconds;
}

// A block as the board draws it, as a picture: lower face, upper face, number; coloured by the
// first theme's pair for that number.
Entity* BlockPicture(const char* name, Entity* parent, Vector2 pos, float size, int number, const Theme& theme,
                     bool withNumber) {
    Entity* e = Rect(name, parent, Centre, pos, {size, size});
    const std::size_t pair = static_cast<std::size_t>(
        BlockCtrl::GetColorIndex(number, static_cast<int>(theme.blockColors.size())));
    AddImage(Stretch("Below", e), ArtNames::BlockBelow, theme.blockColors[pair].blockColorBelow);
    AddImage(Stretch("Above", e), ArtNames::BlockAboveOutline, theme.blockColors[pair].blockColorAbove);
    if (withNumber)
        Label("Number", e, Centre, {0, 0}, {size, size}, std::to_string(number), size * 0.42f, theme.numberColor, true);
    return e;
}

// A straight link between two points of the same parent, as the board joins a chain.
void LinkPicture(Entity* parent, Vector2 from, Vector2 to, Color color) {
    const Vector2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const float dx = to.x - from.x, dy = to.y - from.y;
    const bool across = std::abs(dx) >= std::abs(dy);
    constexpr float Width = 16;
    const Vector2 size = across ? Vector2{std::abs(dx) + Width, Width} : Vector2{Width, std::abs(dy) + Width};
    AddImage(Rect("Link", parent, Centre, mid, size), ArtNames::White, color);
}

// A round sound switch whose two icons sit on their own entities.
Entity* SoundSwitch(const char* name, Entity* parent, Vector2 pos, Image*& onImg, Image*& offImg,
                    std::function<void()> action) {
    Entity* b = Button(name, parent, Centre, pos, {150, 150}, ArtNames::Circle, SoftDisc, std::move(action));
    onImg = Icon("SoundOnIcon", b, ArtNames::IconSoundOn, {0, 0}, 92, UiInk);
    offImg = Icon("SoundOffIcon", b, ArtNames::IconSoundOff, {0, 0}, 92, UiInk);
    offImg->entity().SetActive(false);
    return b;
}

}  // namespace layout
