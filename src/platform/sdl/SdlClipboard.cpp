/*
 * Registers a share handler that joins text and link into one string, puts it on SDL's clipboard
 * and reports Copied or Failed through the callback, if one was given.
 */
#include "platform/sdl/SdlClipboard.h"

#include "os/Log.h"
#include "os/ShareLink.h"

#include <SDL.h>

void SdlClipboard::Install() {
    ShareLink::SetHandler([](const std::string& text, const std::string& url, ShareLink::Done done) {
        const bool copied = SDL_SetClipboardText(ShareLink::AsOneText(text, url).c_str()) == 0;
        if (!copied) Log::Warning(std::string("Share: the clipboard refused the link: ") + SDL_GetError());
        if (done) done(copied ? ShareLink::Result::Copied : ShareLink::Result::Failed);
    });
}
