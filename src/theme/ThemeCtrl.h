// The theme registry of the game scene: every theme, the current one, and its application to
// the camera background, the board frame and the menus. Blocks ask it for their face pictures.
#pragma once
#include "engine/Component.h"
#include "theme/Theme.h"

#include <vector>

class Camera;
class SpriteRenderer;
struct Sprite;

class ThemeCtrl : public Component {
public:
    static constexpr float ShadowBlockSpriteAboveLocalY = 0.04f;
    static constexpr float OutlineBlockSpriteAboveLocalY = 0.0f;

    static ThemeCtrl* Instance;

    // Scene configuration.
    std::vector<Theme> themes;                 // at the index of their id
    Sprite* blockSprite0 = nullptr;            // upper face, Outline style
    Sprite* blockSprite1 = nullptr;            // upper face, Shadow style
    Sprite* blockSprite2 = nullptr;            // lower face, both styles
    Camera* camera = nullptr;
    SpriteRenderer* mask1 = nullptr;           // recoloured with the theme
    SpriteRenderer* border1 = nullptr;
    SpriteRenderer* mask2 = nullptr;           // keep their scene colours
    SpriteRenderer* border2 = nullptr;

    const Theme& CurTheme() const;
    int GetCurThemeId() const { return curThemeId; }
    bool IsValidThemeId(int themeId) const;
    // Makes the theme current, stores it in the profile and applies it. An id that names no
    // theme (a damaged profile) falls back to theme 0 with a warning.
    void SetTheme(int themeId);

    float GetLocalYOfBlockSpriteAboveOfCurTheme() const;
    Sprite* GetBlockSpriteAboveOfCurTheme() const;
    Sprite* GetBlockSpriteBelowOfCurTheme() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyToScene() const;
    void ApplyToMenus() const;

    int curThemeId = 0;
};
