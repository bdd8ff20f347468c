// The start of a game: the preview block, the saved or a new board, the layout of the level
// bar and the preview block, the play count, a video preload and the first-play tutorial.
#include "board/BattleCtrl.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "view/BlockCtrl.h"
#include "view/PoolCtrl.h"

#include <algorithm>

namespace {

// The layout's constants, in UI units unless said otherwise.
constexpr float BarBelowBoardWorld = 0.9f;   // world units
constexpr float BoardFrameWorld = 13.79f;    // world units
constexpr float BarGap = 100.0f;
constexpr float PreviewTopMargin = -58.0f;
constexpr float PreviewDrop = 25.0f;
constexpr std::size_t UndoHistoryReserve = 128;

} // namespace

void BattleCtrl::Start() {
    // Room for the undo snapshots of a long game up front, rather than regrown during play.
    prevBoardDataList.reserve(UndoHistoryReserve);
    GenPreviewBlock();
    if (CanRestoreSavedGameData()) RestoreSavedGameData();
    else GenBoard();
    AdjustLayoutByScreenSize();
    Setting::IncreasePlayCount();
    if (AdCtrl* ads = AdCtrl::Instance; ads && !ads->IsRewardedVideoAvaiable()) ads->LoadRewarded();
    if (Setting::GetPlayCount() == 1) {
        if (MenuCtrl* menus = MenuCtrl::Instance; menus && menus->menuTutorial) menus->menuTutorial->Show();
    }
}

void BattleCtrl::GenPreviewBlock() {
    Entity* entity = PoolCtrl::Instance->GetObject(EntityType::Block);
    entity->transform().SetLocalPosition({0, PreviewBlockPosY, 0});
    entity->transform().SetLocalScale({PreviewBlockScale, PreviewBlockScale, 0});
    entity->SetActive(false);
    previewBlock = entity->GetComponent<BlockCtrl>();
    previewBlock->Reset();
}

void BattleCtrl::GenBoard() {
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c) GenBlock(r, c);
}

void BattleCtrl::OnScreenResize(int, int) {
    if (previewBlock) AdjustLayoutByScreenSize();
}

// Single precision, each product and quotient left to right as the layout was tuned.
void BattleCtrl::AdjustLayoutByScreenSize() {
    const Camera* camera = Camera::main();
    if (!canvas || !camera) return;
    const float H = canvas->Height();
    // The world height the canvas spans: the camera's whole view when the canvas fills the
    // screen, less on a screen taller than the portrait column.
    const float screenHeight = static_cast<float>(Screen::height());
    const float canvasShare = screenHeight > 0 ? std::min(1.0f, canvas->PixelHeight() / screenHeight) : 1.0f;
    const float V = 2 * camera->orthographicSize * canvasShare;

    const MenuBattleCtrl* hud = Hud();
    RectTransform* bar = hud && hud->lvBarCtrl ? hud->lvBarCtrl->GetComponent<RectTransform>() : nullptr;
    const float barY = H * BarBelowBoardWorld / V + (H * BoardFrameWorld / V) * 0.5f + BarGap;
    if (bar) bar->SetAnchoredPosition({bar->anchoredPosition().x, barY});

    const float u = V * barY / H;
    const float t = V * 0.5f + V * PreviewTopMargin / H;
    Vector3 preview = previewBlock->transform().position();
    preview.y = u + (t - u) * 0.5f - V * PreviewDrop / H;
    previewBlock->transform().SetPosition(preview);
}
