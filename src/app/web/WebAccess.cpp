/*
 * Keeps a readable mirror of the game on the web page and carries the page's presses back.
 * Describe builds one JSON text of language, board, status lines and menu controls; Observe
 * compares the board with what it remembered at its last call and turns the differences into lines
 * in `news`; Sync hands both to the page. The parts of a move gather in `move` until the board
 * stops processing, then join `news` as one line. Presses go the other way: QueuePress stores a
 * control's name and ApplyPending activates it later.
 */
#include "app/web/WebAccess.h"
#include "board/BattleCtrl.h"
#include "board/BlockData.h"
#include "board/GameSate.h"
#include "driver/BoardProbe.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuBaseCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuFocusCtrl.h"
#include "os/Json.h"
#include "profile/AudioCtrl.h"
#include "profile/Setting.h"
#include "replay/Replay.h"
#include "text/Translation.h"
#include "view/BlockCtrl.h"
#include <emscripten.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

// Hands the mirror (null: unchanged) and the news to js/access.js.
EM_JS(void, tv_access_update, (const char* state, const char* news), {
    if (Module.tvAccess) Module.tvAccess.update(state ? UTF8ToString(state) : null, UTF8ToString(news));
});

namespace {
// "{name}" in a translated text becomes `value`.
std::string Fill(std::string text, std::string_view name, const std::string& value) {
    const std::string key = "{" + std::string(name) + "}";
    // The search resumes after the inserted value, so a value that itself contains the key cannot
    // make the loop run forever.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

std::string Num(int64_t n) { return std::to_string(n); }

// Empty parts are dropped along with their separator: {"", "Score 12"} gives "Score 12". Settle
// relies on this when it adds an empty part.
std::string Sentences(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += ". ";
        out += p;
    }
    return out;
}

std::string CellLabel(const BlockData& d) {
    if (d.Number() == 0) return Tr("Empty");
    if (d.HasCoin()) return Fill(Tr("{number}, with a coin"), "number", Num(d.Number()));
    return Num(d.Number());
}

// Texts shown on or under `e`, in drawing order, that are not empty.
void CollectTexts(const Entity& e, std::vector<std::string>& out, bool skipControls) {
    if (!e.activeInHierarchy()) return;
    // A control cuts off its whole subtree, so a button's caption is not read among the menu's
    // texts as well; MenuJson lists it under the controls. ControlLabel passes false, since it
    // starts at the control itself.
    if (skipControls && e.GetComponent<PointerClickHandler>()) return;
    if (const Text* t = e.GetComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) out.push_back(t->text);
    for (std::size_t i = 0; i < e.childCount(); ++i) CollectTexts(*e.GetChild(i), out, skipControls);
}

// The first whole number in a caption such as "+25".
int NumberIn(const std::vector<std::string>& texts, int otherwise) {
    for (const std::string& t : texts) {
        const auto digit = std::find_if(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
        if (digit == t.end()) continue;
        int n = 0;
        // The bound is tested before each digit is added, so `n` is at most 99999999 going in and
        // 999999999 coming out, which fits an int. Further digits are ignored.
        for (auto it = digit; it != t.end() && std::isdigit(static_cast<unsigned char>(*it)) && n < 100000000; ++it)
            n = n * 10 + (*it - '0');
        return n;
    }
    return otherwise;
}

std::string Costs(const std::string& what) {
    const MenuBattleCtrl* hud = MenuCtrl::Instance ? MenuCtrl::Instance->menuBattle : nullptr;
    if (!hud) return what;
    const int price = hud->GetItemPrice();
    // A negative price would turn into a huge number in the unsigned cast, so it is raised to 0
    // first.
    return what + ", " + TrN("%d coin", "%d coins", static_cast<unsigned long>(std::max(0, price)));
}

// What a control is called out loud: controls drawn as an icon are named here; the others say
// their own captions.
std::string ControlLabel(const PointerClickHandler& control) {
    // The names compared below are the entities' names in the scenes: renaming an entity there
    // drops its spoken label, and the control falls back to its captions, or to the bare name if
    // it has none.
    const std::string& name = control.entity().name;
    std::vector<std::string> texts;
    CollectTexts(control.entity(), texts, false);
    if (name == "PauseButton") return Tr("Pause");
    if (name == "ShopButton") return Tr("Shop");
    if (name == "DoubleButton") return Costs(Tr("x2 a block"));
    if (name == "DestroyButton") return Costs(Tr("Remove one"));
    if (name == "UndoButton") return Costs(Tr("Undo a move"));
    if (name == "GameOverSoundButton" || name == "PauseSoundButton")
        return AudioCtrl::IsEnableEffect() ? Tr("Sound: on") : Tr("Sound: off");
    if (name == "ThemeButton") return Tr("Themes");
    if (name == "RateButton") return Tr("Rate it in the store");
    if (name == "StatisticsButton") return Tr("Statistics");
    if (name == "TutorialCloseButton") return Tr("Close");
    if (name == "GameOverVideoButton" || name == "ShopVideoButton") {
        // The reward is read from the button's own caption, so the label agrees with what is
        // drawn: "+25" gives 25. The setting serves only when no caption holds a digit.
        const int coins = NumberIn(texts, Setting::CoinByRewardedAds);
        return TrN("Watch a video for %d coin", "Watch a video for %d coins", static_cast<unsigned long>(coins));
    }
    std::string joined;
    for (const std::string& t : texts) joined += (joined.empty() ? "" : ", ") + t;
    return joined.empty() ? name : joined;
}

// A rectangle in canvas pixels with the origin top-left, as the page lays out its elements.
Json RectOf(const RectTransform& rect) {
    Vector3 c[4];
    rect.GetWorldCorners(c);
    // Corners 0 and 2 are opposite ones; taking min and max keeps width and height from going
    // negative if the rectangle is mirrored. World y grows upwards, so the page's y is the height
    // minus the top edge: with a height of 800 and a top at 700, y is 100.
    const float left = std::min(c[0].x, c[2].x), right = std::max(c[0].x, c[2].x);
    const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
    return Json{{"x", left}, {"y", static_cast<float>(Screen::height()) - top}, {"w", right - left}, {"h", top - bottom}};
}

Json BoardJson(const BattleCtrl& battle) {
    const DataGrid data = battle.GetBoardData();
    // One flag per cell, indexed as row * ColNum + column when read below, so Replay::CellIndex
    // has to number the cells the same way. The cells go out from row 0, which is the bottom row
    // on screen.
    std::vector<bool> inChain(BattleCtrl::RowNum * BattleCtrl::ColNum, false);
    for (const BlockCtrl* b : battle.GetConnectedBlocks()) {
        const BlockCoor c = battle.GetCoorByBlock(b);
        // A block that has no cell comes back with a negative row and must not be used as an
        // index.
        if (c.row() >= 0) inChain[Replay::CellIndex(c)] = true;
    }
    Json cells = Json::array();
    for (int r = 0; r < BattleCtrl::RowNum; ++r)
        for (int c = 0; c < BattleCtrl::ColNum; ++c)
            cells.push_back(Json{{"label", CellLabel(data[r][c])}, {"chain", static_cast<bool>(inChain[r * BattleCtrl::ColNum + c])}});
    Json j{{"label", Tr("Board")}, {"cells", std::move(cells)}};
    const BlockCoor cursor = battle.GetCursor();
    j["cursor"] = cursor.row() >= 0 ? Replay::CellIndex(cursor) : -1;
    // Cell (row 4, column 0) is the top-left one; a cell's side is the step between centres.
    Vector2 topLeft, next;
    // If either centre cannot be found, x, y and side are left out and the rest of the board is
    // still sent. With centres at x 100 and 180 the side is 80 and the left edge 100 - 40 = 60.
    if (BoardProbe::CellScreenPoint(BattleCtrl::RowNum - 1, 0, topLeft) && BoardProbe::CellScreenPoint(BattleCtrl::RowNum - 1, 1, next)) {
        const float side = next.x - topLeft.x;
        j["x"] = topLeft.x - side / 2;
        j["y"] = static_cast<float>(Screen::height()) - topLeft.y - side / 2;
        j["side"] = side;
    }
    return j;
}

Json StatusJson(const BattleCtrl& battle) {
    Json status = Json::array();
    const int64_t score = battle.GetScoreVal();
    status.push_back(Fill(Tr("Score {score}"), "score", Num(score)));
    // The stored record may lag behind the game in play, so a score that has passed it is shown as
    // the best.
    status.push_back(Fill(Tr("Best {score}"), "score", Num(std::max(score, Setting::GetRecord()))));
    status.push_back(Fill(Tr("Coins {coins}"), "coins", Num(Setting::GetCoin())));
    status.push_back(Fill(Tr("Level {level}"), "level", Num(Setting::GetCurLv())));
    if (const MenuBattleCtrl* hud = MenuCtrl::Instance ? MenuCtrl::Instance->menuBattle : nullptr) {
        for (const Text* t : {hud->guideForItemTxt, hud->storeNoticeTxt})
            if (t && t->isActiveAndEnabled() && !t->text.empty()) status.push_back(t->text);
    }
    return status;
}

// The overlay's first text doubles as its label and stays in `texts` too. Controls are listed with
// or without an overlay, and only the focused one carries a "focused" key.
Json MenuJson() {
    Json j{{"overlay", false}, {"label", ""}, {"texts", Json::array()}};
    if (const MenuCtrl* menus = MenuCtrl::Instance) {
        if (const MenuBaseCtrl* top = menus->TopOverlay()) {
            std::vector<std::string> texts;
            CollectTexts(top->entity(), texts, true);
            j["overlay"] = true;
            j["label"] = texts.empty() ? std::string() : texts.front();
            j["texts"] = texts;
        }
    }
    const PointerClickHandler* focused = MenuFocusCtrl::Instance ? MenuFocusCtrl::Instance->Focused() : nullptr;
    Json controls = Json::array();
    for (const PointerClickHandler* h : Engine::Current().UIEvents().ReachableControls()) {
        const auto* rect = h->entity().GetComponent<RectTransform>();
        if (!rect) continue;
        Json c = RectOf(*rect);
        c["name"] = h->entity().name;
        c["label"] = ControlLabel(*h);
        if (h == focused) c["focused"] = true;
        controls.push_back(std::move(c));
    }
    j["controls"] = std::move(controls);
    return j;
}

// Turns a catalogue code into the hyphenated form that web pages use: "pt_BR" becomes "pt-BR".
std::string LanguageTag() {
    std::string tag = Translation::Current();
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}
}  // namespace

std::string WebAccess::Describe() {
    Json j{{"lang", LanguageTag()}, {"board", nullptr}, {"status", Json::array()}};
    if (const BattleCtrl* b = BattleCtrl::Instance) {
        j["board"] = BoardJson(*b);
        j["status"] = StatusJson(*b);
    }
    j["menu"] = MenuJson();
    // Text that is not valid UTF-8 gets replacement characters here; the default handler would
    // throw instead.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Takes the new board's present state as already seen, so a resumed game does not read out its
// earlier moves. With no board the other fields keep old values, which is harmless because the
// next board comes through here again.
void WebAccess::Rebase(const BattleCtrl* now) {
    battle = now;
    move.clear();
    chainSeen = 0;
    if (!now) return;
    const Replay* replay = now->GetReplay();
    actionsSeen = replay ? replay->actions.size() : 0;
    replaySeed = replay ? replay->seed : 0;
    grid = now->GetValueGrid();
    level = Setting::GetCurLv();
    score = now->GetScoreVal();
    outOfMoves = now->GetGameState() == GameSate::GameOver;
    ended = now->IsGameEnded();
}

// The replay's actions are the moves as the board took them: each new one is said once the
// board has settled after it.
void WebAccess::NoteActions(const BattleCtrl& b) {
    const Replay* replay = b.GetReplay();
    if (!replay) return;
    // Another seed or a shorter list means a different game on the same board object; its actions
    // so far are skipped, not announced.
    if (replay->seed != replaySeed || replay->actions.size() < actionsSeen) {
        replaySeed = replay->seed;
        actionsSeen = replay->actions.size();
        return;
    }
    for (; actionsSeen < replay->actions.size(); ++actionsSeen) {
        const ReplayAction& a = replay->actions[actionsSeen];
        const auto cells = replay->CellsOf(a);
        // `grid` still holds the values from the end of the previous Observe, so this gives what a
        // cell held before the action. The merged or removed blocks can no longer be read from the
        // board itself.
        auto valueAt = [&](uint8_t cell) {
            const BlockCoor c = Replay::CellCoor(cell);
            return grid[c.row()][c.col()];
        };
        switch (a.kind) {
        case ReplayAction::Kind::Chain: {
            if (cells.empty()) break;
            const int number = valueAt(cells.front());
            const int count = static_cast<int>(cells.size());
            std::string said = TrN("Merged %d block of {number} into {result}", "Merged %d blocks of {number} into {result}",
                                   static_cast<unsigned long>(count));
            said = Fill(Fill(said, "number", Num(number)), "result", Num(BoardRules::CalMergedNumber(number, count)));
            move.push_back(said);
            break;
        }
        case ReplayAction::Kind::Double:
            if (cells.empty()) break;
            move.push_back(Fill(Fill(Tr("Doubled {number} into {result}"), "number", Num(valueAt(cells.front()))),
                                "result", Num(2 * int64_t{valueAt(cells.front())})));
            break;
        case ReplayAction::Kind::Destroy:
            if (cells.empty()) break;
            move.push_back(Fill(Tr("Removed block {number}"), "number", Num(valueAt(cells.front()))));
            break;
        case ReplayAction::Kind::Undo: move.push_back(Tr("Move undone")); break;
        case ReplayAction::Kind::Continue: move.push_back(Tr("The board is regrouped: play on")); break;
        }
    }
}

// A move is said whole once the board takes input again (or has none left): what it did, the
// score it brought, a level it reached.
void WebAccess::Settle(const BattleCtrl& b) {
    const int64_t nowScore = b.GetScoreVal();
    if (nowScore != score) {
        // The empty entry makes `move` non-empty, so the score line below is added and later said
        // alone. A score that falls is said only alongside a move: an undo from 120 to 90 gives
        // "Move undone. Score 90".
        if (nowScore > score && move.empty()) move.push_back({});   // points without a move seen
        if (!move.empty()) move.push_back(Fill(Tr("Score {score}"), "score", Num(nowScore)));
        score = nowScore;
    }
    // The level bar fills a point a frame: a level may be reached with the move or after it.
    const int nowLevel = Setting::GetCurLv();
    // Only a rise is announced; a lower level is just remembered. With a move still gathering, the
    // level joins its line, otherwise it becomes a line of its own.
    if (nowLevel > level) {
        const std::string said = Fill(Tr("Level {level}"), "level", Num(nowLevel));
        if (move.empty()) news.push_back(said);
        else move.push_back(said);
    }
    level = nowLevel;
    // While the board is processing, the parts stay in `move` for a later call, which may add to
    // them.
    if (move.empty() || b.GetGameState() == GameSate::ProcessingInput) return;
    news.push_back(Sentences(move));
    move.clear();
}

// The order matters: NoteActions fills `move` using the old `grid`, Settle completes and releases
// it, and `grid` is refreshed last. Refreshing it earlier would make the moves name the values
// left after them.
void WebAccess::Observe() {
    const BattleCtrl* now = BattleCtrl::Instance;
    if (now != battle) {
        Rebase(now);
        return;
    }
    if (!now) return;
    const BattleCtrl& b = *now;
    NoteActions(b);
    Settle(b);

    // A chain being built says its length and what it would make.
    const auto& chain = b.GetConnectedBlocks();
    // Lengthening and shortening both count as a change, so going from 3 blocks to 4 and back
    // speaks twice. A single block is remembered but not spoken.
    if (chain.size() != chainSeen && b.GetGameState() == GameSate::WaittingInput) {
        if (chain.size() >= 2) {
            const int number = chain.front()->curNumber();
            const int count = static_cast<int>(chain.size());
            news.push_back(Fill(TrN("Chain of %d, makes {result}", "Chain of %d, makes {result}", static_cast<unsigned long>(count)),
                                "result", Num(BoardRules::CalMergedNumber(number, count))));
        }
        chainSeen = chain.size();
    } else if (chain.empty()) {
        chainSeen = 0;
    }

    const bool nowOut = b.GetGameState() == GameSate::GameOver;
    // Said once on entering the state. When play goes on, `outOfMoves` falls back to false, so
    // running out again is announced again.
    if (nowOut && !outOfMoves && !b.IsGameEnded()) news.push_back(Tr("No moves left"));
    outOfMoves = nowOut;
    if (b.IsGameEnded() && !ended) news.push_back(Fill(Tr("Game over, score {score}"), "score", Num(b.GetScoreVal())));
    ended = b.IsGameEnded();
    grid = b.GetValueGrid();
}

// Returns false when no reachable control has that name. Only one press is kept: a second one
// before ApplyPending replaces the first.
bool WebAccess::QueuePress(const std::string& name) {
    for (const PointerClickHandler* h : Engine::Current().UIEvents().ReachableControls()) {
        if (h->entity().name != name) continue;
        pendingPress = name;
        return true;
    }
    return false;
}

void WebAccess::ApplyPending() {
    if (pendingPress.empty()) return;
    // The name is moved out and the slot cleared before activating, so a press queued during the
    // activation is not wiped, and one whose control is gone is dropped instead of retried.
    const std::string name = std::move(pendingPress);
    pendingPress.clear();
    // Still reachable now: a press the page asked for never reaches a control a finger could not.
    for (PointerClickHandler* h : Engine::Current().UIEvents().ReachableControls()) {
        if (h->entity().name != name) continue;
        EventSystem::Activate(h);
        return;
    }
}

void WebAccess::Sync(double nowMs, bool resting) {
    // Building the description is the costly part, so during play without news it is done at most
    // once per SyncIntervalMs. News or a resting game skips the wait.
    if (!resting && news.empty() && nowMs - sentAtMs < SyncIntervalMs) return;
    std::string state = Describe();
    const bool changed = state != sent;
    // `sentAtMs` stays as it was here, so a change that comes right after is not held back by a
    // call that sent nothing.
    if (!changed && news.empty()) return;
    sentAtMs = nowMs;
    Json said = news;
    news.clear();
    const std::string saidText = said.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The new state is stored before the call because the pointer handed over is into `sent`; null
    // tells the page to keep the state it has.
    if (changed) sent = std::move(state);
    tv_access_update(changed ? sent.c_str() : nullptr, saidText.c_str());
}
