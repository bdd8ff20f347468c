// tessavoy in the browser: starts the game and hands the page's events to it.
#include "app/web/WebApp.h"
#include "os/SystemMotion.h"
#include <emscripten.h>
#include <memory>

namespace {
std::unique_ptr<WebApp> app;
void Frame() { app->Frame(); }
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void tv_pointer(int kind, float x, float y) {
    if (app && kind >= 0 && kind <= 2) app->Pointer(static_cast<WebApp::PointerKind>(kind), x, y);
}
EMSCRIPTEN_KEEPALIVE void tv_back() {
    if (app) app->Back();
}
EMSCRIPTEN_KEEPALIVE void tv_key(int key) {
    if (app) app->Key(key);
}
// The page's prefers-reduced-motion, at the start and whenever it changes.
EMSCRIPTEN_KEEPALIVE void tv_reduced_motion(int reduced) { SystemMotion::SetWantsReduced(reduced != 0); }
EMSCRIPTEN_KEEPALIVE void tv_hidden(int hidden) {
    if (app) app->SetHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void tv_resized() {
    if (app) app->Resized();
}
// The mirror's controls (js/access.js): 1 when the press or tap was taken.
EMSCRIPTEN_KEEPALIVE int tv_access_press(const char* name) { return app && name && app->AccessPress(name) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int tv_access_tap(int row, int col) { return app && app->AccessTap(row, col) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void tv_fonts_arrived() {
    if (app) app->FontsArrived();
}
}

int main() {
    app = std::make_unique<WebApp>();
    // The browser calls Frame on each animation frame; main returns and the page lives on.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
