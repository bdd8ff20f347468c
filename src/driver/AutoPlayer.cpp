#include "driver/AutoPlayer.h"
#include "board/BattleCtrl.h"
#include "driver/BoardProbe.h"
#include "driver/ChainFinder.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuBaseCtrl.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "os/Json.h"
#include "view/PoolCtrl.h"
#include <algorithm>
#include <string>

namespace {
// How long the bot waits on a pop-up before it acts on it, and before it restarts by hand.
constexpr int PatienceFrames = 60;
// Name endings of the controls that take a pop-up away, tried in this order.
constexpr const char* DismissButtons[] = {"CloseButton", "OkButton", "ResumeButton", "LaterButton"};

bool EndsWith(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

Entity* FindActiveControl(Entity* e, const char* suffix) {
    if (!e->activeInHierarchy()) return nullptr;
    if (EndsWith(e->name, suffix) && e->GetComponent<PointerClickHandler>() && e->GetComponent<RectTransform>()) return e;
    for (std::size_t i = 0; i < e->childCount(); ++i)
        if (Entity* f = FindActiveControl(e->GetChild(i), suffix)) return f;
    return nullptr;
}
}

bool AutoPlayer::ClickNamed(Entity* root, const char* suffix) {
    Entity* control = root ? FindActiveControl(root, suffix) : nullptr;
    if (!control) return false;
    Vector3 c[4];
    control->GetComponent<RectTransform>()->GetWorldCorners(c);
    const Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    steps.push_back({Step::Press, centre});
    steps.push_back({Step::Release, centre});
    return true;
}

// Not every pop-up has a close button: the level-up has its OK, the rate dialog its later.
bool AutoPlayer::DismissPopUp(const MenuCtrl& menus, const MenuBaseCtrl* keep) {
    for (MenuBaseCtrl* m : menus.Overlays()) {
        if (!m || m == keep || !m->IsShowing()) continue;
        for (const char* dismiss : DismissButtons)
            if (ClickNamed(&m->entity(), dismiss)) return true;
    }
    return false;
}

void AutoPlayer::ReportGame() {
    const BattleCtrl* b = BattleCtrl::Instance;
    int maxBlock = 0;
    for (const auto& row : b->GetValueGrid()) for (int v : row) maxBlock = std::max(maxBlock, v);
    ++gamesEnded;
    Json line;
    line["game"] = gamesEnded;
    line["score"] = b->GetScoreVal();
    line["moves"] = b->GetMoveCount();
    line["maxBlock"] = maxBlock;
    line["continued"] = b->DidUseContinue();
    line["frames"] = Time::frameCount() - gameStartFrame;
    // Every pool's size at the game's end, after the documented members: a soak checks that
    // none keeps growing.
    if (const PoolCtrl* pools = PoolCtrl::Instance) {
        Json sizes = Json::object();
        for (EntityType t : {EntityType::Block, EntityType::Digit, EntityType::Line, EntityType::Coin, EntityType::CoinUI})
            sizes[EntityTypeName(t)] = pools->GetTotalCount(t);
        line["pools"] = std::move(sizes);
    }
    out << line.dump() << std::endl;
}

void AutoPlayer::PlanChain() {
    ChainFinder::Longest(BattleCtrl::Instance->GetValueGrid(), chain);
    if (chain.size() < 2) return;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        Vector2 p;
        if (!BoardProbe::CellScreenPoint(chain[i].row(), chain[i].col(), p)) return;
        steps.push_back({i == 0 ? Step::Press : Step::Move, p});
    }
    steps.push_back({Step::Release, steps.back().at});
}

void AutoPlayer::BeforeFrame() {
    Engine& engine = Engine::Current();
    if (engine.SceneLoadCount() != lastSceneLoad) {   // a new game scene: a new game
        lastSceneLoad = engine.SceneLoadCount();
        gameStartFrame = Time::frameCount();
        reported = false;
        steps.clear();
        nextStep = 0;
        idleFrames = 0;
    }
    if (nextStep < steps.size()) {
        const Step s = steps[nextStep++];
        if (nextStep == steps.size()) {   // all played: start over, keeping the room
            steps.clear();
            nextStep = 0;
        }
        if (s.kind == Step::Press) Input::QueuePress(s.at);
        else if (s.kind == Step::Move) Input::QueueMove(s.at);
        else Input::QueueRelease(s.at);
        return;
    }
    BattleCtrl* battle = BattleCtrl::Instance;
    MenuCtrl* menus = MenuCtrl::Instance;
    if (!battle || !menus || Finished()) return;

    if (battle->IsGameEnded() && !reported) {
        reported = true;
        ReportGame();
        idleFrames = 0;
        return;
    }
    if (battle->IsGameEnded()) {
        if (Finished()) return;
        if (++idleFrames < PatienceFrames) return;   // let the game-over menu settle
        // A tap that nothing takes (a dialog over the menu that cannot be closed) must not
        // stall the run.
        if (idleFrames > 4 * PatienceFrames) {
            battle->Restart();
            return;
        }
        MenuBaseCtrl* gameOverMenu = menus->menuGameOver;
        if (DismissPopUp(*menus, gameOverMenu)) return;   // the rate dialog opens over it
        if (gameOverMenu) ClickNamed(&gameOverMenu->entity(), "RestartButton");
        return;
    }
    // The continue offer is left to run out, so every game ends.
    if (menus->menuContinue && menus->menuContinue->IsShowing()) return;
    if (!menus->IsNoMenuShowing()) {
        if (++idleFrames < PatienceFrames) return;
        if (DismissPopUp(*menus, nullptr)) {
            idleFrames = 0;
            return;
        }
        if (idleFrames % PatienceFrames == 0) Input::QueueBack();
        return;
    }
    idleFrames = 0;
    if (battle->GetGameState() == GameSate::WaittingInput && !Input::GetMouseButton(0)) PlanChain();
}
