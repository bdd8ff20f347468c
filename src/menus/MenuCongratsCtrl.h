// The level-up congratulations: the new level grows in with the level-up sound and stays until
// the player closes it; closing refreshes the level bar and fades the menu out.
#pragma once
#include "menus/MenuBaseCtrl.h"

class CanvasGroup;
class Entity;
class Image;
class Text;

class MenuCongratsCtrl : public MenuBaseCtrl {
public:
    static constexpr float SoundDelay = 0.1f;
    static constexpr float GrowDelay = 0.4f;
    static constexpr float GrowDuration = 0.4f;
    static constexpr float GrowScale = 1.1f;
    static constexpr float SettleDuration = 0.2f;
    static constexpr float FadeOutDuration = 1.0f;
    static constexpr float DigitContrast = 4.5f;   // the level's digit against its star

    // Scene references.
    Text* txt = nullptr;
    Image* badgeImg = nullptr;         // the star the digit sits on
    Entity* dialog = nullptr;          // carries its own CanvasGroup

    void Show() override;
    void Hide() override;
    void ApplyCurThemeAdditionalWork() override;

protected:
    void Awake() override;

private:
    CanvasGroup* menuGroup = nullptr;
    CanvasGroup* dialogGroup = nullptr;
};
