// A small scene for the block-view and theme tests: camera, pools built from the real
// templates, the theme registry with the board frame, a board container, and a HUD whose coin
// icon receives flying coins. Memory preferences, fixed 1/60 s frames.
#pragma once
#include "assets/art/ArtNames.h"
#include "assets/art/ProceduralArt.h"
#include "board/BoardConst.h"
#include "board/BoardRules.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "scenes/Templates.h"
#include "theme/ThemeCtrl.h"
#include "theme/ThemeTable.h"
#include "view/BlockCtrl.h"
#include "view/PoolCtrl.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Gives a test a working scene and the means to drive it. The constructor installs fresh
// preferences and registers the art; a derived SetUp then calls BuildScene, which wires everything
// inside one build scope and runs the first frame. After that a test can take blocks from the
// pool, advance time with Step and read pool counts. The raw pointers kept here refer to objects
// in the current engine, so they are usable only between BuildScene and the engine's end.
class ViewSceneFixture : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60;
    static constexpr float CameraSize = 12;
    // Off the origin in y, so a test that confuses local with world positions fails instead of
    // passing by chance.
    static constexpr Vector3 BoardPos{0, -1, 0};
    static constexpr Vector2 CoinIconPos{-380, -90};   // in the HUD's top bar

    // Runs before SetUp, and a new fixture is made for each test, so stored values do not carry
    // over. The art has to be registered before BuildScene looks up sprites by name.
    ViewSceneFixture() {
        Prefs::Install(std::make_unique<MemoryPrefs>());
        ProceduralArt::RegisterAll();
    }
    ~ViewSceneFixture() override { engine.reset(); }

    // Builds the scene and runs its first frame (every Start, so the stored theme is applied).
    void BuildScene() {
        // Ends any earlier scene before the new one starts; pointers taken from that scene must
        // not be used afterwards.
        engine.reset();
        engine.emplace();
        Screen::SetSize(540, 960);
        {
            // Holds back waking until the closing brace, so fields set after AddComponent, such as
            // the pool rows and theme references, are in place when the components wake. The first
            // Step comes after the scope for the same reason.
            Engine::BuildScope scope;
            Entity* camEntity = Entity::Create("Main Camera");
            camera = camEntity->AddComponent<Camera>();
            camera->orthographicSize = CameraSize;

            Entity* pools = Entity::Create("Pools");
            auto* poolCtrl = pools->AddComponent<PoolCtrl>();
            // Copies made up front. A test that needs more than these, for example a fifth block
            // at once, still gets one, but the pool grows and writes a warning to the log.
            poolCtrl->poolDataArray = {{EntityType::Block, Templates::Block, 4},
                                       {EntityType::Digit, Templates::Digit, 16},
                                       {EntityType::Line, Templates::Line, 2},
                                       {EntityType::Coin, Templates::Coin, 2},
                                       {EntityType::CoinUI, Templates::CoinUI, 2}};

            // Created before the board sprites, because BoardSprite attaches them to it. It is
            // moved but not scaled, so a child's world position is BoardPos plus its local one.
            boardContainer = Entity::Create("BoardContainer");
            boardContainer->transform().SetLocalPosition(BoardPos);
            mask1 = BoardSprite("BoardMask1", ArtNames::BoardMask);
            border1 = BoardSprite("BoardBorder1", ArtNames::BoardBorder);
            mask2 = BoardSprite("BoardMask2", ArtNames::BoardMask);
            // Starts with a colour of its own, so a test can tell whether applying a theme changed
            // it.
            mask2->color = Color::Hex(0x123456);

            Entity* themeEntity = Entity::Create("Themes");
            themeCtrl = themeEntity->AddComponent<ThemeCtrl>();
            themeCtrl->themes = ThemeTable::Build();
            themeCtrl->blockSprite0 = Sprites::Get(ArtNames::BlockAboveOutline);
            themeCtrl->blockSprite1 = Sprites::Get(ArtNames::BlockAboveShadow);
            themeCtrl->blockSprite2 = Sprites::Get(ArtNames::BlockBelow);
            themeCtrl->camera = camera;
            themeCtrl->mask1 = mask1;
            themeCtrl->border1 = border1;
            themeCtrl->mask2 = mask2;

            BuildHud();
        }
        Step(Dt);
    }

    // Called inside BuildScene's build scope, so the menu fields filled in here are set before the
    // menus wake.
    void BuildHud() {
        Entity* canvasEntity = Entity::Create("Canvas");
        canvasEntity->AddComponent<RectTransform>();
        canvasEntity->AddComponent<Canvas>();

        // Anchors from 0 to 1 with zero size stretch the element over its whole parent.
        Entity* hudEntity = Element("MenuBattle", canvasEntity, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        hudBg = hudEntity->AddComponent<Image>();
        hud = hudEntity->AddComponent<MenuBattleCtrl>();
        hud->bgToChangeColor = hudBg;
        // Stretched along the top edge and 300 high. With the pivot in the middle, the offset of
        // -150 puts the bar's upper side exactly on that edge.
        Entity* topBar = Element("TopBar", hudEntity, {0, 1}, {1, 1}, {0, -150}, {0, 300});
        Entity* coinIcon = Element("CoinImg", topBar, {0.5f, 0.5f}, {0.5f, 0.5f}, CoinIconPos, {96, 96});
        hud->coinImg = coinIcon->AddComponent<Image>();
        hud->coinTxt = Element("CoinTxt", topBar, {0.5f, 0.5f}, {0.5f, 0.5f}, {-250, -90}, {200, 80})
                           ->AddComponent<Text>();

        Entity* pauseEntity = Element("MenuPause", canvasEntity, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        pauseBg = pauseEntity->AddComponent<Image>();
        auto* pause = pauseEntity->AddComponent<MenuPauseCtrl>();
        pause->bgToChangeColor = pauseBg;
        Entity* themeMenuEntity = Element("MenuTheme", canvasEntity, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        themeMenuBg = themeMenuEntity->AddComponent<Image>();
        themeMenuBg->color = Color::Hex(0x654321);
        auto* themeMenu = themeMenuEntity->AddComponent<MenuThemeCtrl>();
        themeMenu->bgToChangeColor = themeMenuBg;

        // Made last, since it refers to the three menus created above.
        auto* menus = Entity::Create("Menus")->AddComponent<MenuCtrl>();
        menus->menuBattle = hud;
        menus->menuPause = pause;
        menus->menuTheme = themeMenu;
    }

    // The anchors and size are set before the position, because an anchored position is measured
    // from the anchors.
    static Entity* Element(const char* name, Entity* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                           Vector2 size) {
        Entity* e = Entity::Create(name, parent);
        auto* rt = e->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return e;
    }

    SpriteRenderer* BoardSprite(const char* name, const char* sprite) {
        Entity* e = Entity::Create(name, boardContainer);
        auto* renderer = e->AddComponent<SpriteRenderer>();
        renderer->sprite = Sprites::Get(sprite);
        return renderer;
    }

    // A block placed in a board cell the way the board places one.
    BlockCtrl* TakeBlock(int row, int col, int number) {
        // The pool hands a block back as it was left, so parent, position and scale are all set
        // again here. Keeping the world position while attaching has no lasting effect, as the
        // local values are overwritten next.
        Entity* e = PoolCtrl::Instance->GetObject(EntityType::Block);
        e->transform().SetParent(&boardContainer->transform(), true);
        e->transform().SetLocalPosition(BoardRules::GetBlockPos(row, col));
        e->transform().SetLocalScale({BoardConst::BlockScale, BoardConst::BlockScale, 0});
        auto* block = e->GetComponent<BlockCtrl>();
        // Reset goes before SetNumber, so the number is applied to a cleared block and not on top
        // of an earlier use.
        block->Reset();
        block->SetNumber(number);
        return block;
    }

    void Step(float seconds) {
        // Rounds to the nearest whole frame. Half a second gives 30 + 0.5, cut to 30; without the
        // 0.5, a quotient just under 30 would run 29 frames. Less than half a frame runs none.
        const int frames = static_cast<int>(seconds / Dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine->Step(Dt);
    }

    static int Available(EntityType type) { return PoolCtrl::Instance->GetAvaiableCount(type); }

    // Declared before the engine, so capture begins earlier and lasts until the engine is gone.
    ScopedLogCapture log;
    // Empty until BuildScene runs, so Step must not be called before it.
    std::optional<Engine> engine;
    Camera* camera = nullptr;
    Entity* boardContainer = nullptr;
    SpriteRenderer* mask1 = nullptr;
    SpriteRenderer* border1 = nullptr;
    SpriteRenderer* mask2 = nullptr;
    ThemeCtrl* themeCtrl = nullptr;
    MenuBattleCtrl* hud = nullptr;
    Image* hudBg = nullptr;
    Image* pauseBg = nullptr;
    Image* themeMenuBg = nullptr;
};
