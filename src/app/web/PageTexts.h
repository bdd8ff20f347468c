// The page's own texts, shown before the game's code has loaded: marked here so that they go
// into the catalogues, from which the web build copies their translations into index.html.
#pragma once
#include "text/Translation.h"

namespace PageTexts {
inline constexpr const char* Loading = TrNoop("Loading…");
inline constexpr const char* LoadFailed = TrNoop("The game could not be loaded. Check the connection and reload the page.");
}  // namespace PageTexts
