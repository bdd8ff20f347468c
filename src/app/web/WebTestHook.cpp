// A look into the running game for the page's tests (window.tessavoy in js/page.js): the
// board, where cells and controls are on the canvas, frame timings, the log. Positions are
// canvas pixels with the origin top-left, as the page's events use them. Two calls change the
// game for a scripted one: tv_hook_set_cell lays out the board it needs (a last move, a
// continue offer), nothing a player could not put in their own saved game; tv_hook_time_scale
// plays its animations faster.
#include "app/web/WebApp.h"
#include "board/BattleCtrl.h"
#include "board/GameSate.h"
#include "driver/BoardProbe.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "os/Json.h"
#include "replay/ReplayGame.h"
#include "view/BlockCtrl.h"
#include <emscripten.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {
std::string reply;   // the last answer; valid until the next call

const char* Reply(const Json& j) {
    reply = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return reply.c_str();
}

const char* StateName(GameSate s) {
    switch (s) {
    case GameSate::WaittingInput: return "WaittingInput";
    case GameSate::ProcessingInput: return "ProcessingInput";
    case GameSate::UsingItem: return "UsingItem";
    case GameSate::Pause: return "Pause";
    case GameSate::GameOver: return "GameOver";
    }
    return "?";
}

Json TopLeft(Vector2 bottomLeft) { return Json{{"x", bottomLeft.x}, {"y", static_cast<float>(Screen::height()) - bottomLeft.y}}; }

// A box on the canvas, top-left origin: {"left", "top", "right", "bottom"}.
struct Box {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;   // bottom-left origin
    bool Empty() const { return left > right; }
    void Add(const Box& o) {
        left = std::min(left, o.left), bottom = std::min(bottom, o.bottom);
        right = std::max(right, o.right), top = std::max(top, o.top);
    }
    Json ToJson() const {
        if (Empty()) return nullptr;
        const float h = static_cast<float>(Screen::height());
        return Json{{"left", left}, {"top", h - top}, {"right", right}, {"bottom", h - bottom}};
    }
};

// What an element draws: its shown graphics, texts that show something.
Box DrawnBox(const Entity& e) {
    Box box;
    if (!e.activeInHierarchy()) return box;
    std::vector<Graphic*> graphics;
    e.GetComponentsInChildren<Graphic>(graphics, false);
    for (const Graphic* g : graphics) {
        if (!g->isActiveAndEnabled()) continue;
        if (const auto* t = dynamic_cast<const Text*>(g); t && t->text.empty()) continue;
        const auto* rt = g->GetComponent<RectTransform>();
        if (!rt) continue;
        Vector3 c[4];
        rt->GetWorldCorners(c);
        box.Add({c[0].x, c[0].y, c[2].x, c[2].y});
    }
    return box;
}
}  // namespace

extern "C" {

// {"scene", "state", "score", "cells": [[row 0 = bottom, col 0 = left …]]}; no board: state null.
EMSCRIPTEN_KEEPALIVE const char* tv_hook_board() {
    if (!WebApp::Instance) return Reply(nullptr);
    Json j{{"scene", WebApp::Instance->GetEngine().ActiveSceneName()}};
    const BattleCtrl* battle = BattleCtrl::Instance;
    if (!battle) {
        j["state"] = nullptr;
        return Reply(j);
    }
    j["state"] = StateName(battle->GetGameState());
    j["score"] = battle->GetScoreVal();
    Json rows = Json::array();
    for (const auto& row : battle->GetValueGrid()) rows.push_back(Json(row));
    j["cells"] = std::move(rows);
    return Reply(j);
}

// The verdict of a replay code, as --verify gives it on the desktop.
EMSCRIPTEN_KEEPALIVE const char* tv_hook_verify(const char* code) {
    reply = ReplayCheck::Verify(code ? code : "").ToJson();
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tv_hook_cell(int row, int col) {
    Vector2 p;
    if (row < 0 || row >= BattleCtrl::RowNum || col < 0 || col >= BattleCtrl::ColNum || !BoardProbe::CellScreenPoint(row, col, p))
        return Reply(nullptr);
    return Reply(TopLeft(p));
}

// The centre of the UI element of that name, whether it is active and its text (the first on it
// or below it, shown or not), or null.
EMSCRIPTEN_KEEPALIVE const char* tv_hook_element(const char* name) {
    if (!WebApp::Instance || !name) return Reply(nullptr);
    const Entity* e = WebApp::Instance->GetEngine().Find(name);
    const RectTransform* rt = e ? e->GetComponent<RectTransform>() : nullptr;
    if (!rt) return Reply(nullptr);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    Json j = TopLeft({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    j["active"] = e->activeInHierarchy();
    if (const Text* text = e->GetComponentInChildren<Text>(true)) j["text"] = text->text;
    return Reply(j);
}

// The layout on the canvas: {"screen": {"width", "height"}, "board": box, "elements": {name:
// box of what it draws, or null when it draws nothing}} for the comma-separated names asked.
EMSCRIPTEN_KEEPALIVE const char* tv_hook_layout(const char* names) {
    if (!WebApp::Instance || !names) return Reply(nullptr);
    Json j{{"screen", Json{{"width", Screen::width()}, {"height", Screen::height()}}}};
    Vector2 first, last;
    if (BattleCtrl::Instance && BoardProbe::CellScreenPoint(0, 0, first) &&
        BoardProbe::CellScreenPoint(BattleCtrl::RowNum - 1, BattleCtrl::ColNum - 1, last)) {
        const float half = (last.x - first.x) / static_cast<float>(BattleCtrl::ColNum - 1) / 2;
        j["board"] = Box{first.x - half, first.y - half, last.x + half, last.y + half}.ToJson();
    } else {
        j["board"] = nullptr;
    }
    Json elements = Json::object();
    const std::string all = names;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t comma = std::min(all.find(',', start), all.size());
        const std::string name = all.substr(start, comma - start);
        start = comma + 1;
        if (name.empty()) continue;
        const Entity* e = WebApp::Instance->GetEngine().Find(name);
        elements[name] = e ? DrawnBox(*e).ToJson() : Json(nullptr);
    }
    j["elements"] = std::move(elements);
    return Reply(j);
}

EMSCRIPTEN_KEEPALIVE const char* tv_hook_frames(int reset) {
    if (!WebApp::Instance) return Reply(nullptr);
    WebApp::FrameStats& s = WebApp::Instance->Stats();
    const Json j{{"frames", s.frames},
                 {"drawn", s.drawn},
                 {"maxWorkMs", s.maxWork},
                 {"meanWorkMs", s.frames ? s.totalWork / s.frames : 0.0},
                 {"maxStepMs", s.maxStep},
                 {"maxDrawMs", s.maxDraw},
                 {"maxIntervalMs", s.maxInterval},
                 {"maxCommands", s.maxCommands},
                 {"resting", WebApp::Instance->IsRestingForGood()},
                 {"inputQueued", WebApp::Instance->GetEngine().inputQueue.size()}};
    Reply(j);
    if (reset) s = {};
    return reply.c_str();
}

// 1 when a tap at the centre of the element of that name would reach it: it is active and
// nothing above it (a menu fading in or out, a dialog) takes the tap first; else 0.
EMSCRIPTEN_KEEPALIVE int tv_hook_clickable(const char* name) {
    if (!WebApp::Instance || !name) return 0;
    Engine& engine = WebApp::Instance->GetEngine();
    const Entity* e = engine.Find(name);
    const RectTransform* rt = e && e->activeInHierarchy() ? e->GetComponent<RectTransform>() : nullptr;
    if (!rt) return 0;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const Graphic* top = engine.UIEvents().RaycastTop({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    for (const Entity* hit = top ? &top->entity() : nullptr; hit; hit = hit->parent())
        if (hit == e) return 1;
    return 0;
}

// Puts `number` (a power of two from 2 on) without a coin into the cell of a board that waits
// for a touch, as a saved game would have it; the next move saves it. 1 when done, 0 when the
// board is not waiting or the cell or number is not one.
EMSCRIPTEN_KEEPALIVE int tv_hook_set_cell(int row, int col, int number) {
    BattleCtrl* battle = BattleCtrl::Instance;
    if (!battle || battle->GetGameState() != GameSate::WaittingInput) return 0;
    if (row < 0 || row >= BattleCtrl::RowNum || col < 0 || col >= BattleCtrl::ColNum) return 0;
    if (number < 2 || (number & (number - 1)) != 0) return 0;
    BlockCtrl* block = battle->GetBlock(row, col);
    if (!block) return 0;
    block->SetData(BlockData(number, false));
    return 1;
}

// Game time runs `scale` times as fast as the browser's from the next frame on (1: as a
// player has it); what waits on real time (a button's zoom) keeps its pace. 0 when not taken.
EMSCRIPTEN_KEEPALIVE int tv_hook_time_scale(double scale) {
    if (!WebApp::Instance || !(scale > 0 && scale <= 100)) return 0;
    WebApp::Instance->GetEngine().clock.timeScale = static_cast<float>(scale);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* tv_hook_log() {
    if (!WebApp::Instance) return Reply(nullptr);
    reply = WebApp::Instance->GetLog().RecentJson();
    return reply.c_str();
}
}
