// The least a windowed game can cost: opens a window of the game's size with the same kind of
// renderer, presents one cleared frame, then sleeps on its events (drawing again only when the
// window is exposed or resized) until it is closed or --seconds S have passed. tools/figures
// runs it beside the game as the peer for CPU time at rest.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void Draw(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 0x22, 0x22, 0x2a, 0xff);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}
}  // namespace

int main(int argc, char** argv) {
    double seconds = 6;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Idle window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Draw(renderer);
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    for (bool running = true; running;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= end) break;
        SDL_Event ev;
        if (!SDL_WaitEventTimeout(&ev, static_cast<int>(end - now))) continue;
        if (ev.type == SDL_QUIT) running = false;
        if (ev.type == SDL_WINDOWEVENT &&
            (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            Draw(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
