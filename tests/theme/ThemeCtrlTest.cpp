// The theme registry: the stored theme applied at start, SetTheme storing and applying, the
// block face pictures by style, menus recoloured, and ids that name no theme.
#include "view/ViewSceneFixture.h"

#include "profile/Setting.h"

namespace {

class ThemeCtrlTest : public ViewSceneFixture {};

// The id must be a valid index, as it is used unchecked. Comparing addresses shows that the
// current theme is the registry's own entry and not a copy with equal colours.
void ExpectApplied(const ThemeCtrl* themes, const Camera* camera, const SpriteRenderer* mask,
                   const SpriteRenderer* border, int id) {
    const Theme& theme = themes->themes[static_cast<std::size_t>(id)];
    EXPECT_EQ(&themes->CurTheme(), &theme);
    EXPECT_EQ(themes->GetCurThemeId(), id);
    EXPECT_EQ(camera->backgroundColor, theme.bgColor);
    EXPECT_EQ(mask->color, theme.maskColor);
    EXPECT_EQ(border->color, theme.borderColor);
}

TEST_F(ThemeCtrlTest, FirstStartAppliesAndStoresTheDefault) {
    // With a stored id the scene would apply that one, and the test would say nothing about a
    // first start.
    ASSERT_FALSE(Prefs::HasKey(Setting::KeyThemeId));
    BuildScene();
    ExpectApplied(themeCtrl, camera, mask1, border1, 0);
    EXPECT_TRUE(Prefs::HasKey(Setting::KeyThemeId));
    EXPECT_EQ(Setting::GetThemeId(), 0);
    EXPECT_EQ(mask2->color, Color::Hex(0x123456));   // the second mask keeps its scene colour
}

TEST_F(ThemeCtrlTest, SetThemeStoresAndAppliesAndTheNextStartKeepsIt) {
    BuildScene();
    themeCtrl->SetTheme(3);
    ExpectApplied(themeCtrl, camera, mask1, border1, 3);
    EXPECT_EQ(Setting::GetThemeId(), 3);

    BuildScene();   // a new scene over the same profile
    ExpectApplied(themeCtrl, camera, mask1, border1, 3);
}

TEST_F(ThemeCtrlTest, AStoredIdThatNamesNoThemeFallsBackToTheDefault) {
    // Covers one past the last id, a negative one, one far out of range and the placeholder, which
    // has an id but no theme to apply.
    for (const int stored : {ThemeTable::Count, -1, 1000, static_cast<int>(ThemeId::Placeholder)}) {
        Setting::SetThemeId(stored);
        // Cleared before the scene is built, because the stored id is read and the warning written
        // during the build.
        log.sink.Clear();
        BuildScene();
        ExpectApplied(themeCtrl, camera, mask1, border1, 0);
        // The fallback is stored as well, so the bad id is gone from the profile.
        EXPECT_EQ(Setting::GetThemeId(), 0) << stored;
        EXPECT_TRUE(log.sink.Contains("Unknown theme id: " + std::to_string(stored) + ", theme 0 is used")) << stored;
    }
    // Theme 5 comes first so that the fallback shows: if 42 were merely ignored, 5 would stay in
    // force and the check for 0 would fail.
    themeCtrl->SetTheme(5);
    themeCtrl->SetTheme(42);
    ExpectApplied(themeCtrl, camera, mask1, border1, 0);
}

TEST_F(ThemeCtrlTest, StyleChoosesTheUpperFacePictureAndHeight) {
    BuildScene();
    for (int id = 0; id < ThemeTable::Count; ++id) {
        themeCtrl->SetTheme(id);
        const bool shadow = themeCtrl->CurTheme().blockStyle == BlockStyle::Shadow;
        EXPECT_EQ(themeCtrl->GetBlockSpriteAboveOfCurTheme(), shadow ? themeCtrl->blockSprite1 : themeCtrl->blockSprite0);
        EXPECT_FLOAT_EQ(themeCtrl->GetLocalYOfBlockSpriteAboveOfCurTheme(), shadow ? 0.04f : 0.0f);
        EXPECT_EQ(themeCtrl->GetBlockSpriteBelowOfCurTheme(), themeCtrl->blockSprite2);
    }
    // If both pictures were the same sprite, the checks in the loop would pass whatever the style
    // chose.
    EXPECT_NE(themeCtrl->blockSprite0, themeCtrl->blockSprite1);
}

TEST_F(ThemeCtrlTest, BlocksTakeNewPicturesWhenEnabledAndNewTintsWhenRenumbered) {
    BuildScene();
    // This and the later check of theme 1 make sure that the switch changes the style; between two
    // themes of one style the picture would stay the same anyway.
    ASSERT_EQ(themeCtrl->CurTheme().blockStyle, BlockStyle::Outline);
    BlockCtrl* shown = TakeBlock(0, 0, 4);
    const Color oldTint = shown->GetColor();

    const int shadowTheme = 1;
    ASSERT_EQ(themeCtrl->themes[shadowTheme].blockStyle, BlockStyle::Shadow);
    themeCtrl->SetTheme(shadowTheme);
    // SetTheme does not visit blocks already on the board. They keep both picture and tint until
    // something makes them read the theme again.
    EXPECT_EQ(shown->spriteRendererAbove->sprite, themeCtrl->blockSprite0);   // untouched until enabled again
    EXPECT_EQ(shown->GetColor(), oldTint);

    BlockCtrl* fresh = TakeBlock(0, 1, 4);
    EXPECT_EQ(fresh->spriteRendererAbove->sprite, themeCtrl->blockSprite1);
    EXPECT_FLOAT_EQ(fresh->spriteRendererAbove->transform().localPosition().y, 0.04f);
    EXPECT_EQ(fresh->spriteRendererBelow->sprite, themeCtrl->blockSprite2);
    // The pairs start at the number 2, so 4 takes pair 1.
    EXPECT_EQ(fresh->GetColor(), themeCtrl->CurTheme().blockColors[1].blockColorAbove);

    // Setting the same number again is enough to fetch the new tint.
    shown->SetNumber(4);
    EXPECT_EQ(shown->GetColor(), themeCtrl->CurTheme().blockColors[1].blockColorAbove);
}

TEST_F(ThemeCtrlTest, MenusAreRecolouredEvenWhenHiddenButNotTheThemeMenu) {
    BuildScene();
    // Makes sure the pause menu really is hidden, or the test would not show that inactive menus
    // are reached.
    ASSERT_FALSE(pauseBg->entity().activeInHierarchy());
    themeCtrl->SetTheme(7);
    EXPECT_EQ(hudBg->color, themeCtrl->CurTheme().bgColor);
    EXPECT_EQ(pauseBg->color, themeCtrl->CurTheme().bgColor);
    EXPECT_EQ(themeMenuBg->color, Color::Hex(0x654321));
}

}  // namespace
