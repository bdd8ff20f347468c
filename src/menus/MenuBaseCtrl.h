// The base of every menu: showing and hiding its entity, and re-colouring it for the theme.
#pragma once
#include "engine/Component.h"

#include <vector>

class Image;
class Text;
struct Theme;

class MenuBaseCtrl : public Component {
public:
    // Scene configuration; any of these may be left empty.
    Image* bgToChangeColor = nullptr;            // tinted with the theme's bgColor
    std::vector<Image*> imagesToChangeColor;     // tinted with the theme's uiTxtColor
    std::vector<Text*> textsToChangeColor;       // tinted with the theme's uiTxtColor

    // Tints the listed elements for the current theme, then runs the menu's own step. Hidden
    // menus are re-coloured too, so they show the new colours when they next open.
    void ApplyCurTheme();

    virtual void ApplyCurThemeAdditionalWork() {}
    virtual void Show();
    virtual void Hide();
    // The back key while this menu is the topmost one: closes it, as its close control would.
    virtual void OnBack() { Hide(); }

    // The menu's entity is active, its parents included, and it has not begun to close.
    bool IsShowing() const;

    // The menu has begun to close (a close control tapped, a fade-out started): from now on
    // it takes no touch and counts as closed, so a drag or a tap made while it goes reaches
    // the board or the control beneath. Showing it again, or its next activation, undoes it.
    void ReleaseInput();
    void TakeInput();
    bool IsClosing() const { return closing; }

protected:
    // The theme in force, or nullptr in a scene without a theme registry.
    static const Theme* CurTheme();
    // Plays the loaded rewarded video for this menu; the flag as AdCtrl::ShowRewardVideo.
    void ShowRewardVideoForMe(bool autoLoadAfterClose) const;
    // The video paying out now was asked for by this menu: every enabled menu hears a reward,
    // only the one that asked for the video pays it.
    bool IsMyVideoReward() const;
    void OnDestroy() override;

private:
    friend class MenuInputGate;
    bool closing = false;
};
