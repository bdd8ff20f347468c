// The link that opens the game's page on a replay: the page's address, then "#r=" and the code.
// The page knows its own address and sets it at start; the desktop uses the page's public one.
#pragma once
#include "replay/Replay.h"

#include <string>

class ReplayLink {
public:
    static constexpr const char* PublicPage = "https://tessavoy.app/";
    static void SetPage(std::string address);
    static std::string For(const Replay& replay);
};
