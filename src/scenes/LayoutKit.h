// The building blocks every menu layout is made of: rectangles, pictures, labels, buttons,
// themed panels, and the shared geometry and colours of the HUD canvas.
#pragma once
#include "assets/art/ArtNames.h"
#include "engine/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>

class MenuBaseCtrl;
class MenuBattleCtrl;
class MenuCtrl;
struct Theme;

namespace layout {

// ---- geometry --------------------------------------------------------------------------

inline constexpr Vector2 Centre{0.5f, 0.5f};
inline constexpr Vector2 Top{0.5f, 1};
inline constexpr Vector2 TopLeft{0, 1};
inline constexpr Vector2 TopRight{1, 1};
inline constexpr Vector2 Bottom{0.5f, 0};

// The level bar's height over the screen's middle as the board places it on a 9:16 screen
// (75 UI units a world unit); the board recomputes it at start.
inline constexpr float LvBarY = 0.9f * 75 + 13.79f * 75 * 0.5f + 100;
// The canvas height of a 9:16 screen; taller ones show the board at full width.
inline constexpr float TallCanvasHeight = 1920;

// ---- colours that no theme changes -----------------------------------------------------

inline constexpr Color Dim{0, 0, 0, 0.6f};
inline constexpr Color SoftDisc{0.5f, 0.5f, 0.5f, 0.18f};   // behind icons, readable on light and dark
inline constexpr Color Primary = Color::Hex(0x3FA66A);
inline constexpr Color Secondary = Color::Hex(0x4C7BE0);
inline constexpr Color Muted = Color::Hex(0x8A8F98);
inline constexpr Color Gold = Color::Hex(0xF2B630);
// Defaults until the theme registry recolours the menus.
inline constexpr Color UiInk = Color::Hex(0x5B4636);
inline constexpr Color Paper = Color::Hex(0xFAF6EF);

// ---- building blocks -------------------------------------------------------------------

Entity* Rect(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size);

// Fills its parent, less `inset` on every side.
Entity* Stretch(const char* name, Entity* parent, float inset = 0);

// Fills its parent and reaches far past it on every side: a dimming or a background drawn on
// the portrait column covers the whole window around it, whatever the window's shape.
Entity* Backdrop(const char* name, Entity* parent);

Image* AddImage(Entity* e, const char* spriteName, Color color, bool raycast = false);

Image* Icon(const char* name, Entity* parent, const char* spriteName, Vector2 pos, float size, Color color);

Text* Label(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size, std::string text,
            float fontSize, Color color, bool bold = false, Text::Align align = Text::Align::Center);

// A tappable element: the picture takes the pointer, the zoom button runs `action`.
Entity* Button(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size, const char* spriteName,
               Color color, std::function<void()> action);

// A pill with a white caption.
Entity* TextButton(const char* name, Entity* parent, Vector2 pos, Vector2 size, std::string caption, Color color,
                   std::function<void()> action);

// A round button with an icon; returns the icon, whose parent is the button.
Image* IconButton(const char* name, const char* iconName, Entity* parent, Vector2 anchor, Vector2 pos, float size,
                  const char* iconSprite, Color iconColor, std::function<void()> action);

// The button closes `menu`: the menu lets go of the screen at the tap, not once the button's
// animation has played and the menu is gone.
Entity* ClosesMenu(Entity* button, MenuBaseCtrl* menu);

// A themed panel in the middle of an overlay: its picture takes the theme's background colour.
Entity* Panel(Entity* menu, MenuBaseCtrl* ctrl, Vector2 size, Vector2 pos = {0, 0});

Text* Title(Entity* panel, MenuBaseCtrl* ctrl, std::string text, float y);

// An overlay: full screen, hidden until shown, with a dim backdrop that keeps touches off the
// board and the HUD.
template <class Menu> Menu* Overlay(const char* name, Entity* canvas, bool withDim = true) {
    Entity* e = Stretch(name, canvas);
    if (withDim) AddImage(Backdrop("Dim", e), ArtNames::White, Dim, true);
    e->SetActive(false);
    return e->AddComponent<Menu>();
}

// What every overlay builder is handed: the canvas, the registry, and the scale that fits a
// 1080 x 1920 layout onto a shorter canvas (wide screens).
struct OverlayCtx {
    Entity* canvas;
    MenuCtrl* menus;
    float fit;
};

// The overlay's content, laid out on a 9:16 frame in its middle and shrunk to fit shorter
// canvases, so nothing of a menu leaves a wide screen.
Entity* Content(Entity* menu, float fit, const char* name = "Content");

// A slowly turning ring that says a video is on its way.
Entity* Spinner(Entity* parent, Vector2 pos, float size, Color color);

// A control that draws the eye: it pulses until it is first tapped.
void Pulse(Entity* button, float to, float seconds);

// A block as the board draws it, as a picture: lower face, upper face, number; coloured by the
// first theme's pair for that number.
Entity* BlockPicture(const char* name, Entity* parent, Vector2 pos, float size, int number, const Theme& theme,
                     bool withNumber = true);

// A straight link between two points of the same parent, as the board joins a chain.
void LinkPicture(Entity* parent, Vector2 from, Vector2 to, Color color);

// A round sound switch whose two icons sit on their own entities.
Entity* SoundSwitch(const char* name, Entity* parent, Vector2 pos, Image*& onImg, Image*& offImg,
                    std::function<void()> action);

// The HUD and each overlay, built onto the canvas; MenusLayout::Build calls them in drawing order.
MenuBattleCtrl* BuildHud(Entity* canvas, MenuCtrl* menus, float bandScale);
void BuildCongrats(const OverlayCtx& ctx);
void BuildContinue(const OverlayCtx& ctx);
void BuildGameOver(const OverlayCtx& ctx);
void BuildTheme(const OverlayCtx& ctx);
void BuildShop(const OverlayCtx& ctx);
void BuildPause(const OverlayCtx& ctx);
void BuildTutorial(const OverlayCtx& ctx);
void BuildStatistics(const OverlayCtx& ctx);
void BuildRate(const OverlayCtx& ctx);
// The watch bar over the HUD's bottom band, for watching a replay.
void BuildWatchBar(Entity* canvas);
// The notice of a phone turned on its side, on a canvas of its own above everything.
void BuildTurnUpright();

}  // namespace layout
