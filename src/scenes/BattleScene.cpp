// The order of construction is the order of Start and Update: the event bus and the sound
// controller first, so they are up before any menu enables; the theme registry before the
// pools, so pooled blocks find it when they are made; the menus before the board controller,
// whose start may open the tutorial that the menu registry's start would otherwise hide.
#include "scenes/BattleScene.h"

#include "assets/art/ArtNames.h"
#include "assets/art/ProceduralArt.h"
#include "assets/sound/SoundNames.h"
#include "board/BattleCtrl.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/AudioCtrl.h"
#include "scenes/BootScene.h"
#include "scenes/MenusLayout.h"
#include "scenes/Templates.h"
#include "menus/MenuFocusCtrl.h"
#include "services/AdCtrl.h"
#include "services/EventCtrl.h"
#include "services/KeepOnSceneLoad.h"
#include "services/ScreenSettingCtrl.h"
#include "theme/ThemeCtrl.h"
#include "theme/ThemeTable.h"
#include "view/PoolCtrl.h"
#include "view/SortingLayer.h"

namespace {

// Where the board sits in the world: its frame's centre 0.9 units above the view's centre,
// which is what the level bar's placement above it assumes.
constexpr Vector3 BoardContainerPos{0, 0.9f, 0};
// The frame around the board and the rounded background under the blocks, in world units.
constexpr float BoardBorderSize = 13.79f;
constexpr float BoardMaskSize = 13.3f;

// Enough of each kind made up front that a game never has to grow a pool: 25 blocks and the
// preview with one spare, up to four digits per block, a line per link of the longest chain.
constexpr int BlockPoolCount = 27;
constexpr int DigitPoolCount = 27 * 4;
constexpr int LinePoolCount = 25;
constexpr int CoinPoolCount = 12;
constexpr int CoinUIPoolCount = 12;

AudioSource* AddSound(Entity* parent, const char* clip) {
    Entity* e = Entity::Create(clip, parent);
    auto* source = e->AddComponent<AudioSource>();
    source->clip = clip;
    return source;
}

void BuildServices() {
    Entity* events = Entity::Create("EventCtrl");
    events->AddComponent<EventCtrl>();

    Entity* audioEntity = Entity::Create("AudioCtrl");
    auto* audio = audioEntity->AddComponent<AudioCtrl>();
    audio->button = AddSound(audioEntity, SoundNames::Button);
    for (const char* clip : SoundNames::Connects) audio->connects.push_back(AddSound(audioEntity, clip));
    for (const char* clip : SoundNames::Merges) audio->merges.push_back(AddSound(audioEntity, clip));
    audio->rewardCoin = AddSound(audioEntity, SoundNames::RewardCoin);
    audio->levelUp = AddSound(audioEntity, SoundNames::LevelUp);

    // The rewarded-video controller starts once per run and outlives reloads of this scene.
    if (!AdCtrl::Instance) {
        Entity* ads = Entity::Create("AdCtrl");
        ads->AddComponent<KeepOnSceneLoad>();
        ads->AddComponent<AdCtrl>();
    }
}

Camera* BuildCamera() {
    Entity* e = Entity::Create("Main Camera");
    auto* camera = e->AddComponent<Camera>();
    e->AddComponent<ScreenSettingCtrl>();   // after the camera: it fits the main camera
    return camera;
}

SpriteRenderer* AddBoardSprite(Entity* parent, const char* name, const char* spriteName, float size, int order) {
    Entity* e = Entity::Create(name, parent);
    auto* renderer = e->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprites::Get(spriteName);
    renderer->sortingLayer = SortingLayer::Board;
    renderer->sortingOrder = order;
    renderer->size = {size, size};
    return renderer;
}

void BuildThemes(Camera* camera, Entity* boardContainer) {
    Entity* e = Entity::Create("ThemeCtrl");
    auto* themes = e->AddComponent<ThemeCtrl>();
    themes->themes = ThemeTable::Build();
    themes->blockSprite0 = Sprites::Get(ArtNames::BlockAboveOutline);
    themes->blockSprite1 = Sprites::Get(ArtNames::BlockAboveShadow);
    themes->blockSprite2 = Sprites::Get(ArtNames::BlockBelow);
    themes->camera = camera;
    themes->border1 = AddBoardSprite(boardContainer, "BoardBorder", ArtNames::BoardBorder, BoardBorderSize, 0);
    themes->mask1 = AddBoardSprite(boardContainer, "BoardMask", ArtNames::BoardMask, BoardMaskSize, 1);
}

void BuildPools() {
    Entity* e = Entity::Create("PoolCtrl");
    auto* pools = e->AddComponent<PoolCtrl>();
    pools->poolDataArray = {
        {EntityType::Block, &Templates::Block, BlockPoolCount},
        {EntityType::Digit, &Templates::Digit, DigitPoolCount},
        {EntityType::Line, &Templates::Line, LinePoolCount},
        {EntityType::Coin, &Templates::Coin, CoinPoolCount},
        {EntityType::CoinUI, &Templates::CoinUI, CoinUIPoolCount},
    };
}

void BuildBattle() {
    // Pictures are drawn once per process; a later call finds them and does nothing.
    if (!Sprites::Get(ArtNames::BlockBelow)) ProceduralArt::RegisterAll();

    BuildServices();
    Camera* camera = BuildCamera();

    Entity* boardContainer = Entity::Create("BoardContainer");
    boardContainer->transform().SetLocalPosition(BoardContainerPos);
    BuildThemes(camera, boardContainer);
    BuildPools();

    const MenusLayout::Built hud = MenusLayout::Build();
    // Before the board: a key the menus' focus takes is gone when the board looks.
    Entity* focus = Entity::Create("MenuFocusCtrl");
    focus->AddComponent<MenuFocusCtrl>()->canvas = hud.canvasEntity;

    Entity* boardEntity = Entity::Create("BattleCtrl");
    auto* battle = boardEntity->AddComponent<BattleCtrl>();
    battle->canvas = hud.canvas;
    battle->BoardContainer = boardContainer;
}

} // namespace

void RegisterBattleScene(Engine& engine) { engine.RegisterScene(BattleSceneName, BuildBattle); }

void RegisterScenes(Engine& engine) {
    RegisterBootScene(engine);
    RegisterBattleScene(engine);
}
