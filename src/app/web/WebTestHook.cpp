// A read-only look into the running game for the page's tests (window.tessavoy in
// js/page.js): the board, where cells and controls are on the canvas, frame timings, the log.
// Positions are canvas pixels with the origin top-left, as the page's events use them.
#include "app/web/WebApp.h"
#include "board/BattleCtrl.h"
#include "board/GameSate.h"
#include "driver/BoardProbe.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "os/Json.h"
#include "replay/ReplayGame.h"
#include <emscripten.h>
#include <string>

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
                 {"resting", WebApp::Instance->Resting()},
                 {"restingUntilInput", WebApp::Instance->RestingUntilInput()}};
    Reply(j);
    if (reset) s = {};
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tv_hook_log() {
    if (!WebApp::Instance) return Reply(nullptr);
    reply = WebApp::Instance->GetLog().RecentJson();
    return reply.c_str();
}
}
