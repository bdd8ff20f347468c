/*
 * Packs pictures into shared textures by dividing each page into horizontal shelves and each shelf
 * into free spans. Add looks for room through Place, opens a page if none has any, and copies the
 * pixels with Upload. The Slot it returns records page and shelf by index, and Remove uses these
 * to give the space back. Sizes inside Place, shelves and spans include the border; the Slot's
 * position and size do not.
 */
#include "platform/sdl/SdlAtlas.h"
#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace {
constexpr int Border = 1;
// A shelf takes pictures up to a quarter shorter than itself; an empty one takes any.
bool ShelfFits(int shelfHeight, int h, bool empty) {
    if (h > shelfHeight) return false;
    // A shelf 40 high takes heights 30 to 40, since a quarter is 10; one 12 high takes 8 to 12, as
    // the slack is at least 4. This keeps low pictures from wasting tall shelves.
    return empty || shelfHeight - h <= std::max(4, shelfHeight / 4);
}
}  // namespace

SdlAtlas::SdlAtlas(SDL_Renderer* r, uint32_t pixelFormat, bool filtered, int pageWidth, int pageHeight, int pageLimit)
    : renderer(r), format(pixelFormat), linear(filtered), width(pageWidth), height(pageHeight), maxPages(pageLimit) {
    SDL_RendererInfo info;
    // If the query fails or reports no limit, the requested page size stands.
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) width = std::min(width, info.max_texture_width);
        if (info.max_texture_height > 0) height = std::min(height, info.max_texture_height);
    }
}

// The renderer must still exist here, because SDL frees a renderer's textures along with it.
SdlAtlas::~SdlAtlas() {
    for (Page& p : pages)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

bool SdlAtlas::OpenPage() {
    // Pages are not closed before the destructor, so this limit counts those that have become
    // empty too.
    if (static_cast<int>(pages.size()) >= maxPages) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    pages.push_back(Page{t, 0, {}});
    return true;
}

// First fit over the page's shelves, else a new shelf below the last one.
bool SdlAtlas::Place(int pageIndex, int w, int h, Slot& slot) {
    Page& page = pages[static_cast<std::size_t>(pageIndex)];
    // Cuts w texels from the left of a free span. A width of 34 from a span at 0 with 1024 texels
    // puts the picture at x = 1 and leaves a span at 34 with 990.
    auto take = [&](int shelfIndex, std::size_t spanIndex) {
        Shelf& shelf = page.shelves[static_cast<std::size_t>(shelfIndex)];
        Span& span = shelf.free[spanIndex];
        slot.texture = page.texture;
        slot.page = pageIndex;
        slot.shelf = shelfIndex;
        slot.x = span.x + Border;
        slot.y = shelf.y + Border;
        span.x += w;
        span.width -= w;
        // A used-up span is dropped, so every span in the list has some width.
        if (span.width == 0) shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(spanIndex));
        ++shelf.used;
        return true;
    };
    for (std::size_t s = 0; s < page.shelves.size(); ++s) {
        const Shelf& shelf = page.shelves[s];
        if (!ShelfFits(shelf.height, h, shelf.used == 0)) continue;
        for (std::size_t i = 0; i < shelf.free.size(); ++i)
            if (shelf.free[i].width >= w) return take(static_cast<int>(s), i);
    }
    // The new shelf gets exactly the height of its first picture, so the page is full for this
    // picture once that height no longer fits below.
    if (page.nextY + h > height) return false;
    page.shelves.push_back(Shelf{page.nextY, h, {Span{0, width}}, 0});
    page.nextY += h;
    return take(static_cast<int>(page.shelves.size()) - 1, 0);
}

SdlAtlas::Slot SdlAtlas::Add(const void* rgba, int pictureWidth, int pictureHeight, int pitch) {
    Slot slot;
    const int w = pictureWidth + 2 * Border, h = pictureHeight + 2 * Border;
    // Checked before any page is opened: a picture larger than a page would otherwise cost a new
    // texture and still not fit.
    if (pictureWidth <= 0 || pictureHeight <= 0 || w > width || h > height) return slot;
    bool placed = false;
    // Older pages come first, so gaps left by Remove are filled before another texture is made.
    for (int p = 0; p < static_cast<int>(pages.size()) && !placed; ++p) placed = Place(p, w, h, slot);
    if (!placed && OpenPage()) placed = Place(static_cast<int>(pages.size()) - 1, w, h, slot);
    if (!placed) return Slot{};
    slot.width = pictureWidth;
    slot.height = pictureHeight;
    slot.pageWidth = width;
    slot.pageHeight = height;
    Upload(slot, rgba, pitch);
    return slot;
}

// The picture and its border, edge texels repeated outwards as clamping would.
void SdlAtlas::Upload(const Slot& slot, const void* rgba, int pitch) {
    const int w = slot.width + 2 * Border, h = slot.height + 2 * Border;
    staging.resize(static_cast<std::size_t>(w) * h);
    const auto* src = static_cast<const uint8_t*>(rgba);
    for (int y = 0; y < h; ++y) {
        // For a picture 3 rows high, y runs from 0 to 4 and sy is 0, 0, 1, 2, 2: the first and
        // last rows are repeated.
        const int sy = std::clamp(y - Border, 0, slot.height - 1);
        const auto* row = src + static_cast<std::ptrdiff_t>(sy) * pitch;
        uint32_t* dst = &staging[static_cast<std::size_t>(y) * w];
        std::memcpy(dst + Border, row, static_cast<std::size_t>(slot.width) * 4);
        // This runs for the repeated rows as well, which fills the corners.
        for (int b = 0; b < Border; ++b) {
            dst[b] = dst[Border];
            dst[w - 1 - b] = dst[w - 1 - Border];
        }
    }
    // The slot points at the picture itself, so the upload starts one border further up and left.
    const SDL_Rect r{slot.x - Border, slot.y - Border, w, h};
    SDL_UpdateTexture(slot.texture, &r, staging.data(), w * 4);
}

// Give each slot back only once, and do not use it afterwards: its space may go to another
// picture.
void SdlAtlas::Remove(const Slot& slot) {
    if (!slot || slot.page < 0 || slot.page >= static_cast<int>(pages.size())) return;
    Page& page = pages[static_cast<std::size_t>(slot.page)];
    if (slot.shelf < 0 || slot.shelf >= static_cast<int>(page.shelves.size())) return;
    Shelf& shelf = page.shelves[static_cast<std::size_t>(slot.shelf)];
    const Span freed{slot.x - Border, slot.width + 2 * Border};
    // Inserting at the sorted position puts the only spans that can touch the freed one directly
    // beside it.
    auto it = std::lower_bound(shelf.free.begin(), shelf.free.end(), freed.x,
                               [](const Span& s, int x) { return s.x < x; });
    it = shelf.free.insert(it, freed);
    // Merge with the neighbours it touches.
    if (auto next = it + 1; next != shelf.free.end() && it->x + it->width == next->x) {
        // Merging keeps room for wide pictures: spans at 0 and 34, each 34 wide, become one of 68.
        // The right neighbour goes first, because erasing it leaves the iterator to the freed span
        // valid.
        it->width += next->width;
        shelf.free.erase(next);
    }
    if (it != shelf.free.begin()) {
        auto prev = it - 1;
        if (prev->x + prev->width == it->x) {
            prev->width += it->width;
            shelf.free.erase(it);
        }
    }
    --shelf.used;
    // An empty last shelf gives its height back to the page.
    while (!page.shelves.empty() && page.shelves.back().used == 0) {
        // Only shelves at the end are removed, since live slots refer to shelves by index. An
        // empty shelf further up keeps its height and waits for a picture that fits it.
        page.nextY = page.shelves.back().y;
        page.shelves.pop_back();
    }
}
