// The desktop's way to share a link: SDL's clipboard.
#pragma once

namespace SdlClipboard {
// Installs the clipboard as ShareLink's handler; needs SDL's video started.
void Install();
}
