/*
 * Turns a block's number, coin flag and chain mark into what its renderers show, and sends a
 * collected coin to the HUD. SetData passes the number to SetNumber, which sets digits, ring and
 * theme colours, and then adds or releases the coin marker. The marker is a pooled child that is
 * searched for when needed, not stored. On collection it is replaced by a separate pooled UI coin,
 * and the coin is credited when that one lands.
 */
#include "view/BlockCtrl.h"

#include <algorithm>
#include "board/BattleCtrl.h"
#include "board/BoardConst.h"
#include "engine/Entity.h"
#include "engine/render/Camera.h"
#include "assets/art/ArtNames.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "theme/ThemeCtrl.h"
#include "util/MathUtil.h"
#include "util/Motion.h"
#include "view/CoinCtrl.h"
#include "view/NumberCtrl.h"
#include "view/PoolCtrl.h"

#include <bit>

namespace {

// Null while there is no menu controller, so callers must check the result.
MenuBattleCtrl* Hud() { return MenuCtrl::Instance ? MenuCtrl::Instance->menuBattle : nullptr; }

// The board may have credited the coin already, with the board it was collected on.
void CreditCoin() {
    // With a board present the landing is left to it; otherwise the balance and the statistic are
    // written here within one batch.
    if (BattleCtrl::Instance) {
        BattleCtrl::Instance->LandCoin();
    } else {
        auto batch = Prefs::Batch();
        Setting::IncreaseCoin(1);
        Statistics::AddCoinsEarned(1);
    }
    if (MenuBattleCtrl* hud = Hud()) hud->UpdateCoinInfo();
}

// The flying coin lands where the HUD icon is: give it the icon's point anchors and pivot, so
// that equal anchored positions mean the same place.
void MatchAnchors(RectTransform& coin, const RectTransform& icon) {
    // Only point anchors are copied. If the icon's anchors are stretched, the coin keeps its own
    // and takes just the pivot.
    if (icon.anchorMin == icon.anchorMax) {
        coin.anchorMin = icon.anchorMin;
        coin.anchorMax = icon.anchorMax;
    }
    coin.pivot = icon.pivot;
}

}  // namespace

void BlockCtrl::Awake() {
    if (!numberCtrl) numberCtrl = GetComponent<NumberCtrl>();
}

// Runs on every enable, so a block that was disabled during a theme change picks up the new
// sprites. Colours are not touched here; SetNumber sets them.
void BlockCtrl::OnEnable() { ApplyThemeSprites(); }

void BlockCtrl::ApplyThemeSprites() {
    const ThemeCtrl* themes = ThemeCtrl::Instance;
    if (!themes) return;
    if (spriteRendererAbove) {
        Transform& face = spriteRendererAbove->transform();
        // Only the height comes from the theme: x is kept and z is set to 0.
        face.SetLocalPosition({face.localPosition().x, themes->GetLocalYOfBlockSpriteAboveOfCurTheme(), 0});
        spriteRendererAbove->sprite = themes->GetBlockSpriteAboveOfCurTheme();
    }
    if (spriteRendererBelow) spriteRendererBelow->sprite = themes->GetBlockSpriteBelowOfCurTheme();
}

int BlockCtrl::GetColorIndex(int num, int pairCount) {
    // Numbers below 2 would make e - 1 negative, and with it possibly the index.
    if (pairCount <= 0 || num < 2) return 0;
    // The bit width less one is log2 rounded down: 1024 gives e = 10, and with 8 pairs the index
    // is 9 % 8 = 1.
    const int e = static_cast<int>(std::bit_width(static_cast<unsigned>(num))) - 1;
    return (e - 1) % pairCount;
}

void BlockCtrl::SetNumber(int num) {
    const Theme* theme = ThemeCtrl::Instance ? &ThemeCtrl::Instance->CurTheme() : nullptr;
    const bool ringed = spriteRendererCircle && num >= ThresholdNumberToShowCircle;
    if (spriteRendererCircle) {
        spriteRendererCircle->entity().SetActive(ringed);
        // The ring follows the digits' colour, softened so the number stays the first thing read.
        if (theme) spriteRendererCircle->color = theme->numberColor.WithAlpha(RingAlpha);
    }
    // The number and its digits are set before the theme check, so they are right even when there
    // is no theme to colour the block. The ring's inside is passed on only while the ring shows.
    curNumber_ = num;
    if (numberCtrl) numberCtrl->SetValue(MathUtil::_AbbreviateNumber(num, true), ringed ? ringInside : 0);
    if (!theme || theme->blockColors.empty()) return;

    const BlockColor& pair = theme->blockColors[static_cast<std::size_t>(
        GetColorIndex(num, static_cast<int>(theme->blockColors.size())))];
    if (spriteRendererAbove) spriteRendererAbove->color = pair.blockColorAbove;
    if (spriteRendererBelow) spriteRendererBelow->color = pair.blockColorBelow;
}

void BlockCtrl::SetData(BlockData data) {
    SetNumber(data.Number());
    if (data.HasCoin()) AddCoin();
    else ReleaseCoin();
}

void BlockCtrl::PlayAppearAnim() {
    transform().SetLocalScale({0, 0, 0});
    const float s = BoardConst::BlockScale;
    tw::Scale(transform(), Vector3{s, s, s}, AppearAnimZoomOutDuration);
}

CoinCtrl* BlockCtrl::GetCoinMarker() const {
    const Entity& self = entity();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        Entity* child = self.GetChild(i);
        // Inactive children are skipped, so a hidden marker does not count as this block's coin.
        if (!child->activeSelf()) continue;
        if (auto* coin = child->GetComponent<CoinCtrl>()) return coin;
    }
    return nullptr;
}

void BlockCtrl::AddCoin() {
    hasCoin = true;
    // A second call keeps the marker already there instead of taking another from the pool.
    if (GetCoinMarker()) return;
    Entity* marker = PoolCtrl::Instance ? PoolCtrl::Instance->GetObject(EntityType::Coin) : nullptr;
    if (!marker) return;
    marker->transform().SetParent(&transform(), true);
    if (auto* coin = marker->GetComponent<CoinCtrl>()) coin->Reset();
}

void BlockCtrl::ReleaseCoin() {
    hasCoin = false;
    if (CoinCtrl* coin = GetCoinMarker()) DetachAndReleaseCoin(coin);
}

// Clears the coin and the chain mark only; number, colours and scale stay until they are set
// again.
void BlockCtrl::Reset() {
    hasCoin = false;
    ReleaseCoin();
    SetChainMark(ChainMark::None);
}

void BlockCtrl::SetChainMark(ChainMark mark) {
    // Setting the same mark again changes nothing, so a running pulse is not restarted.
    if (mark == chainMark) return;
    chainMark = mark;
    if (!spriteRendererChainMark) return;
    Entity& e = spriteRendererChainMark->entity();
    // The target's pulse loops without end, so it has to be stopped before the scale is put back
    // to 1; otherwise it would go on scaling the next mark.
    tw::Kill(&e);
    e.transform().SetLocalScale({1, 1, 1});
    e.SetActive(mark != ChainMark::None);
    if (mark == ChainMark::None) return;
    spriteRendererChainMark->sprite = Sprites::Get(mark == ChainMark::Target ? ArtNames::BlockTarget : ArtNames::BlockChained);
    // The block that takes the merge breathes, so it reads apart at a glance; in calm motion
    // its own mark alone sets it apart.
    if (mark == ChainMark::Target && !Motion::IsReduced())
        tw::Scale(e.transform(), TargetPulseScale, TargetPulseSeconds)->SetLoops(-1, LoopType::Yoyo);
}

void BlockCtrl::DetachAndReleaseCoin(CoinCtrl* coin) {
    Entity& marker = coin->entity();
    // Detached before release, so the pooled marker is no longer among this block's children when
    // GetCoinMarker searches them.
    marker.transform().SetParent(nullptr, true);
    if (PoolCtrl::Instance) PoolCtrl::Instance->ReleaseObject(&marker);
}

Color BlockCtrl::GetColor() const { return spriteRendererAbove ? spriteRendererAbove->color : Color::White(); }

void BlockCtrl::PlayCollectCoinAnim() {
    hasCoin = false;
    CoinCtrl* coin = GetCoinMarker();
    if (!coin) return;
    // Read before the marker is detached and released, because the flight starts from this place.
    const Vector3 markerWorldPos = coin->transform().position();
    // The marker goes back to its pool at once (which hides it), so markers are reused
    // rather than left hidden under the block.
    DetachAndReleaseCoin(coin);
    LaunchCoinUI(markerWorldPos);
}

void BlockCtrl::LaunchCoinUI(Vector3 markerWorldPos) {
    MenuBattleCtrl* hud = Hud();
    const Image* icon = hud ? hud->coinImg : nullptr;
    const RectTransform* iconRect = icon ? icon->GetComponent<RectTransform>() : nullptr;
    const Camera* camera = Camera::main();
    // A flying coin is taken from the pool only once the icon's rectangle and the camera are known
    // to exist.
    Entity* flying = PoolCtrl::Instance && iconRect && camera ? PoolCtrl::Instance->GetObject(EntityType::CoinUI) : nullptr;
    RectTransform* rect = flying ? flying->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        // Nowhere to fly to: the player still gets the coin.
        if (flying) PoolCtrl::Instance->ReleaseObject(flying);
        CreditCoin();
        return;
    }

    // The marker's world position becomes a screen point that serves as the UI coin's position;
    // depth is dropped.
    Vector3 screen = camera->WorldToScreenPoint(markerWorldPos);
    screen.z = 0;
    flying->transform().SetPosition(screen);
    Entity* panel = icon->entity().parent();
    flying->transform().SetParent(panel ? &panel->transform() : nullptr, true);
    flying->transform().SetLocalScale({CoinUIScale, CoinUIScale, 0});
    // Must come before the anchored positions are read below: coin and icon share a parent, and
    // only with equal anchors and pivot do their positions compare.
    MatchAnchors(*rect, *iconRect);

    const Vector2 target = iconRect->anchoredPosition();
    // At 1800 units per second, 900 units take 0.5 s. With reduced motion, flights longer than 270
    // units are held to 0.15 s.
    float duration = Vector2::Distance(rect->anchoredPosition(), target) / collectCoinSpeed;
    if (Motion::IsReduced()) duration = std::min(duration, ReducedCoinFlightSeconds);   // short and straight
    // Announced before the tween is created, so the board hears of the flight before LandCoin
    // reports its end.
    if (BattleCtrl::Instance) BattleCtrl::Instance->NoteCoinInFlight();
    // The callback captures the flying coin and not this block, so the landing does not depend on
    // the block still existing. The pool is looked up again because it may be gone by then.
    tw::AnchorPos(*rect, target, duration)->OnComplete([flying] {
        if (PoolCtrl::Instance) PoolCtrl::Instance->ReleaseObject(flying);
        CreditCoin();
    });
}
