/*
 * Draws a frame's list of draw commands through an SDL_Renderer. Draw turns each command into a
 * Resolved entry holding its texture, clip index and bounds, hands texture, clip and bounds to the
 * batcher, and then walks the batcher's order through DrawResolved, which picks the routine for
 * the command's kind. Sprite textures are cached by sprite pointer and version, and sit in shared
 * atlas pages or in textures of their own. The clip state (clipOn, clipEmpty, limited, limit) is
 * shared between Draw and SetClip, so the renderer's clip must change only through them while a
 * frame is drawn.
 */
#include "platform/sdl/SdlDrawer.h"
#include "engine/render/Sprite.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The sprites a game shows fit one page, put there as they are first drawn (all of the game's
// pictures at once would not: a second page opens); more open if pictures are added or replaced.
constexpr int SpritePageWidth = 2048, SpritePageHeight = 1024;
constexpr int SpritePages = 4;
// Anything a draw touches lies within its quad, give or take rounding to pixels.
constexpr float BoundsMargin = 2;

SDL_Color ToSdl(Color c) {
    // Out-of-range channels are clamped before the cast, which would otherwise wrap; 0.5 becomes
    // 127.5 and rounds to 128.
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// With y growing downwards, a quad's top edge crossed with its left edge is positive; DrawParts
// reads a negative value as a mirrored quad.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

constexpr float RadToDeg = 57.2957795f;

// Texel edges of the nine-slice parts: 0, left border, right border, width.
void SliceEdges(float size, float first, float last, int out[4]) {
    // A size of 64 with borders 10 and 12 gives 0, 10, 52, 64: three spans, each starting where
    // the last one ends.
    out[0] = 0;
    out[1] = static_cast<int>(std::lround(first));
    out[2] = static_cast<int>(std::lround(size - last));
    out[3] = static_cast<int>(size);
}

// Which nine-slice parts have no visible texel, counting the texel a filter reads beyond each
// side: drawing them would change nothing.
uint16_t ClearParts(const Sprite& s) {
    const Bitmap& img = *s.image;
    int xs[4], ys[4];
    SliceEdges(static_cast<float>(img.width), s.borderLeft, s.borderRight, xs);
    SliceEdges(static_cast<float>(img.height), s.borderTop, s.borderBottom, ys);
    // Bit row * 3 + col stands for one part, so the centre is bit 4. DrawSliced tests the same
    // bits.
    uint16_t clear = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The span grows by one texel each way, within the picture: for edges 10 and 52 it
            // scans columns 9 to 52, x1 being exclusive.
            const int x0 = std::max(0, xs[col] - 1), x1 = std::min(img.width, xs[col + 1] + 1);
            const int y0 = std::max(0, ys[row] - 1), y1 = std::min(img.height, ys[row + 1] + 1);
            bool visible = false;
            for (int y = y0; y < y1 && !visible; ++y)
                for (int x = x0; x < x1 && !visible; ++x) visible = img.Pixel(x, y)[3] != 0;
            if (!visible) clear |= static_cast<uint16_t>(1u << (row * 3 + col));
        }
    return clear;
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* r, SdlFonts& fonts)
    : renderer(r), atlas(r, SDL_PIXELFORMAT_RGBA32, true, SpritePageWidth, SpritePageHeight, SpritePages), texts(r, fonts) {
    const Uint32 pixels[16] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // The row pitch is in bytes: 4 pixels of 4 bytes make 16.
    white.slot = atlas.Add(pixels, 4, 4, 16);
    if (white.slot) {
        white.texture = white.slot.texture;
        white.x = white.slot.x;
        white.y = white.slot.y;
        white.textureWidth = white.slot.pageWidth;
        white.textureHeight = white.slot.pageHeight;
    } else {
        // Without an atlas slot the drawer owns this texture, and the destructor frees it.
        white.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
        if (white.texture) {
            SDL_UpdateTexture(white.texture, nullptr, pixels, 16);
            SDL_SetTextureBlendMode(white.texture, SDL_BLENDMODE_BLEND);
        }
        white.textureWidth = white.textureHeight = 4;
    }
    white.width = white.height = 4;
    vertices.reserve(256);
    indices.reserve(512);
    resolved.reserve(512);
    // SDL blends untextured geometry with this mode, so the transparent edges that DrawLine builds
    // depend on it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlDrawer::~SdlDrawer() {
    // Only textures without a slot are destroyed one by one; the others are atlas pages shared by
    // many sprites.
    for (auto& [sprite, t] : textures)
        if (!t.slot && t.texture) SDL_DestroyTexture(t.texture);
    if (!white.slot && white.texture) SDL_DestroyTexture(white.texture);
}

void SdlDrawer::FreeTexture(Texture& t) {
    if (t.slot) atlas.Remove(t.slot);
    else if (t.texture) SDL_DestroyTexture(t.texture);
    // Clearing the entry drops the old handle and slot, so nothing can be freed twice and
    // TextureOf sees that an upload is needed.
    t = Texture{};
}

namespace {
// The sprite keeps its picture's size, not its pixels. The registry owns its sprites as
// mutable objects; a drawer only sees them as const.
void ReleasePixels(const Sprite& sprite) {
    if (!sprite.image || sprite.image->rgba.empty()) return;
    // A new Bitmap takes the old one's place instead of the old one being emptied, so anyone else
    // sharing the picture keeps its pixels. The size must survive, because TextureOf shows plain
    // white for a picture without one.
    auto sized = std::make_shared<Bitmap>();
    sized->width = sprite.image->width;
    sized->height = sprite.image->height;
    const_cast<Sprite&>(sprite).image = std::move(sized);
}

bool HasPixels(const Bitmap& img) {
    // The factors are widened before multiplying, so a large picture cannot overflow int. A 100 by
    // 50 picture needs 20000 bytes.
    return img.rgba.size() >= static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
}
}  // namespace

// Covers both sides of the switch: the flag makes TextureOf let pixels go after later uploads, and
// the loop does it for sprites already uploaded. The loop follows the map's sprite pointers, so
// those sprites must still exist.
void SdlDrawer::ReleasePixelsOnUpload() {
    releasePixels = true;
    for (const auto& [sprite, texture] : textures)
        if (texture.texture) ReleasePixels(*sprite);
}

// Into an atlas page when it fits there, else a texture of its own.
bool SdlDrawer::Upload(const Sprite& sprite, Texture& t) {
    const Bitmap& img = *sprite.image;
    // Pixels let go before (only ever after an upload): the texture is gone, nothing to show.
    if (!HasPixels(img)) return false;
    t.width = img.width;
    t.height = img.height;
    t.version = sprite.version;
    // Has to happen here, while the pixels are at hand: TextureOf may release them straight after
    // the upload, and DrawSliced then has only these bits.
    t.clearParts = sprite.IsSliced() ? ClearParts(sprite) : 0;
    t.slot = atlas.Add(img.rgba.data(), img.width, img.height, img.width * 4);
    if (t.slot) {
        t.texture = t.slot.texture;
        t.x = t.slot.x;
        t.y = t.slot.y;
        t.textureWidth = t.slot.pageWidth;
        t.textureHeight = t.slot.pageHeight;
        return true;
    }
    t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t.texture) return false;
    // A texture of its own is treated as a page that holds one picture at 0, 0, so the drawing
    // code needs no second case.
    t.x = t.y = 0;
    t.textureWidth = img.width;
    t.textureHeight = img.height;
    SDL_UpdateTexture(t.texture, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return true;
}

// Finds or makes the texture for a sprite. No sprite, no image or an empty size gives white, which
// draws as a plain quad in the command's colour.
const SdlDrawer::Texture& SdlDrawer::TextureOf(const Sprite* sprite) {
    if (!sprite || !sprite->image || sprite->image->width <= 0 || sprite->image->height <= 0) return white;
    Texture& t = textures[sprite];
    // A changed version means the picture was replaced, so the cached texture is freed and
    // uploaded anew.
    if (t.texture && t.version == sprite->version) return t;
    FreeTexture(t);
    if (!Upload(*sprite, t)) {
        // The emptied entry has no texture, so the next draw of this sprite tries the upload
        // again.
        t = Texture{};
        return white;
    }
    if (releasePixels) ReleasePixels(*sprite);
    return t;
}

// Resolves every command first (uploads happen before anything of the frame is queued), lets
// the batcher regroup them, then draws them in that order.
void SdlDrawer::Draw(const std::vector<DrawCommand>& commands, const std::vector<ShownFrame::Box>* only) {
    // The renderer's clip and the fields that mirror it are reset together; if they disagreed,
    // SetClip would skip a change that is needed.
    SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = 0;
    limited = false;
    clipEmpty = false;
    // Clip indices held in resolved point into clips, so both lists are emptied together.
    resolved.clear();
    clips.clear();
    batcher.Begin();
    for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::Clear) {
            Resolved r;
            r.command = &c;
            r.drawable = true;
            resolved.push_back(r);
            // Nothing may be regrouped across a clear, or commands from before it could end up on
            // top of it.
            batcher.AddBarrier();
            continue;
        }
        resolved.push_back(Resolve(c));
        Resolved& r = resolved.back();
        if (r.drawable) r.bounds = Bounds(r);
        // Undrawable commands are added as well: Order() gives indices into resolved, so each
        // command must make one entry in both lists.
        batcher.Add({r.texture.texture, r.clip}, r.bounds);
    }
    const std::vector<std::size_t>& order = batcher.Order();
    // No list of parts means the whole target; an empty list draws nothing.
    if (!only) {
        for (std::size_t i : order) DrawResolved(resolved[i]);
    } else {
        for (const ShownFrame::Box& part : *only) {
            const DrawBatcher::Box box{part.x0, part.y0, part.x1, part.y1};
            limit = {static_cast<int>(part.x0), static_cast<int>(part.y0), static_cast<int>(part.x1 - part.x0),
                     static_cast<int>(part.y1 - part.y0)};
            if (limit.w <= 0 || limit.h <= 0) continue;
            limited = true;
            clipOn = -1;   // the next SetClip cuts its clip down to this part
            for (std::size_t i : order) {
                const Resolved& r = resolved[i];
                // A clear has no bounds of its own, so it is let through for each part; other
                // commands are skipped unless they touch it.
                if (r.command->kind == DrawCommand::Kind::Clear || r.bounds.Overlaps(box)) DrawResolved(r);
            }
        }
        limited = false;
        // No clip has index -1, so the SetClip(0) below cannot return early and really lifts the
        // last part's clip. For that, limited must already be false.
        clipOn = -1;
    }
    SetClip(0);
    texts.EndFrame();
}

// Gathers what drawing needs without drawing anything. Cases that leave early keep drawable false,
// and DrawResolved then passes over the command.
SdlDrawer::Resolved SdlDrawer::Resolve(const DrawCommand& c) {
    Resolved r;
    r.command = &c;
    r.clip = ClipIndex(c);
    switch (c.kind) {
    case DrawCommand::Kind::Sprite:
    case DrawCommand::Kind::Sliced:
    case DrawCommand::Kind::Filled:
        r.texture = TextureOf(c.sprite);
        r.drawable = r.texture.texture != nullptr;
        break;
    case DrawCommand::Kind::Line:
        r.drawable = true;   // untextured
        break;
    case DrawCommand::Kind::Text: {
        if (!c.text) break;
        // Corners run top left, top right, bottom right, bottom left, so these two edges give
        // width and height even for a rotated box.
        const float rectW = (c.corners[1] - c.corners[0]).Length();
        const float rectH = (c.corners[3] - c.corners[0]).Length();
        if (rectW < 1 || rectH < 1) break;
        const auto align = c.align == DrawCommand::Align::Left    ? SdlTextCache::Align::Left
                           : c.align == DrawCommand::Align::Right ? SdlTextCache::Align::Right
                                                                  : SdlTextCache::Align::Center;
        const SdlTextCache::Entry* e =
            texts.Get(*c.text, static_cast<int>(std::lround(c.fontPixels)), c.bold, static_cast<int>(rectW),
                      static_cast<int>(rectH), align, c.singleLine);
        if (!e) break;
        // An 80 pixel wide text in a 200 pixel box starts at 0, 60 or 120 for left, centre and
        // right. Centred, it covers u from 0.3 to 0.7. A text larger than its box gets a negative
        // start and sticks out.
        const float x0 = align == SdlTextCache::Align::Left    ? 0
                         : align == SdlTextCache::Align::Right ? rectW - e->width
                                                               : (rectW - e->width) / 2;
        const float y0 = (rectH - e->height) / 2;
        r.textPart = {x0 / rectW, y0 / rectH, (x0 + e->width) / rectW, (y0 + e->height) / rectH, 0, 0, 1, 1};
        r.texture.texture = e->texture;
        r.texture.x = e->x;
        r.texture.y = e->y;
        r.texture.width = e->width;
        r.texture.height = e->height;
        r.texture.textureWidth = e->textureWidth;
        r.texture.textureHeight = e->textureHeight;
        r.drawable = e->texture != nullptr;
        break;
    }
    case DrawCommand::Kind::Clear: break;
    }
    return r;
}

// The box serves the batcher's regrouping and the overlap test for partial redraws. If it were too
// small, overlapping commands could swap places or a touched part could miss a command.
DrawBatcher::Box SdlDrawer::Bounds(const Resolved& r) const {
    const DrawCommand& c = *r.command;
    DrawCommand::Extent e;
    if (c.kind == DrawCommand::Kind::Text) {
        // Only the laid-out text's own part of its box.
        const Part& p = r.textPart;
        for (Vector2 q : {At(c, p.u0, p.v0), At(c, p.u1, p.v0), At(c, p.u1, p.v1), At(c, p.u0, p.v1)})
            e.Include(q, BoundsMargin);
    } else {
        e = c.Reach(BoundsMargin);
    }
    float x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
    if (r.clip > 0) {
        // Clip indices start at 1 because 0 means unclipped.
        const ClipRect& k = clips[static_cast<std::size_t>(r.clip - 1)];
        x0 = std::max(x0, static_cast<float>(k.x));
        y0 = std::max(y0, static_cast<float>(k.y));
        x1 = std::min(x1, static_cast<float>(k.x + k.w));
        y1 = std::min(y1, static_cast<float>(k.y + k.h));
        if (x1 <= x0 || y1 <= y0) return {};
    }
    return {x0, y0, x1, y1};
}

// Returns 0 for no clip, else a place in clips counted from 1. Equal rectangles share one index,
// so the batcher can see that their commands belong together.
int SdlDrawer::ClipIndex(const DrawCommand& c) {
    if (!c.clipped) return 0;
    // Rounded outwards so that no partly covered pixel is lost: x 10.4 with width 20.2 becomes 10
    // to 31, a width of 21.
    const int x0 = static_cast<int>(std::floor(c.clip.x)), y0 = static_cast<int>(std::floor(c.clip.y));
    const int x1 = static_cast<int>(std::ceil(c.clip.x + c.clip.width)), y1 = static_cast<int>(std::ceil(c.clip.y + c.clip.height));
    const ClipRect k{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    const auto it = std::find(clips.begin(), clips.end(), k);
    if (it != clips.end()) return static_cast<int>(it - clips.begin()) + 1;
    clips.push_back(k);
    return static_cast<int>(clips.size());
}

void SdlDrawer::SetClip(int clip) {
    // clipEmpty still holds the answer for this index, so leaving early keeps it right.
    if (clip == clipOn) return;
    clipOn = clip;
    clipEmpty = false;
    if (clip == 0 && !limited) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // With no clip of its own, a command in a partial redraw is held to the part being redrawn.
    SDL_Rect rect = limit;
    if (clip > 0) {
        const ClipRect& k = clips[static_cast<std::size_t>(clip - 1)];
        const SDL_Rect own{k.x, k.y, k.w, k.h};
        if (!limited) rect = own;
        else if (!SDL_IntersectRect(&own, &limit, &rect)) rect = {};
    }
    // An empty clip rectangle would turn clipping off: nothing is drawn instead.
    if (rect.w <= 0 || rect.h <= 0) {
        // The renderer keeps its former clip here; callers must look at clipEmpty before drawing,
        // as DrawResolved does.
        clipEmpty = true;
        return;
    }
    SDL_RenderSetClipRect(renderer, &rect);
}

void SdlDrawer::DrawResolved(const Resolved& r) {
    if (!r.drawable) return;
    const DrawCommand& c = *r.command;
    if (c.kind == DrawCommand::Kind::Clear) {
        // In a partial redraw this sets the clip to the part itself, so a clear is not cut by an
        // earlier command's clip.
        SetClip(0);
        // Full alpha lets the filled rectangle replace what is there, although the renderer's draw
        // mode is blending.
        const SDL_Color bg = ToSdl(c.color.WithAlpha(1));
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        // A clear takes the whole target, whatever the clip: a part is filled instead.
        if (limited) SDL_RenderFillRect(renderer, &limit);
        else SDL_RenderClear(renderer);
        return;
    }
    SetClip(r.clip);
    if (clipEmpty) return;
    switch (c.kind) {
    case DrawCommand::Kind::Sprite: {
        const Part whole{0, 0, 1, 1, 0, 0, 1, 1};
        DrawParts(c, r.texture, &whole, 1, Snap::None);
        break;
    }
    case DrawCommand::Kind::Sliced: DrawSliced(c, r.texture); break;
    case DrawCommand::Kind::Filled: DrawFilled(c, r.texture); break;
    case DrawCommand::Kind::Line: DrawLine(c); break;
    case DrawCommand::Kind::Text: DrawParts(c, r.texture, &r.textPart, 1, Snap::Grid); break;
    case DrawCommand::Kind::Clear: break;
    }
}

// Bilinear position inside the command's quad.
Vector2 SdlDrawer::At(const DrawCommand& c, float u, float v) const {
    // u runs along the top and bottom edges and v from top to bottom, so 0.5, 0.5 is the middle of
    // the quad, even when it is sheared.
    const Vector2 top = c.corners[0] + (c.corners[1] - c.corners[0]) * u;
    const Vector2 bottom = c.corners[3] + (c.corners[2] - c.corners[3]) * u;
    return top + (bottom - top) * v;
}

// Upright or rotated rectangles go through RenderCopyEx, which filters smoothly on every
// renderer; sheared quads fall back to textured triangles. The parts of a sliced picture meet on
// whole pixels, or rounding leaves seams between them. A text drawn one texel a pixel starts on
// a whole pixel, truncated as the software renderer does, so every renderer shows the same
// texels rather than whichever a sample on a texel's edge happens to pick.
void SdlDrawer::DrawParts(const DrawCommand& c, const Texture& tex, const Part* parts, int count, Snap snap) {
    const SDL_Color col = ToSdl(c.color);
    SDL_SetTextureColorMod(tex.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex.texture, col.a);
    const float tw = static_cast<float>(tex.textureWidth), th = static_cast<float>(tex.textureHeight);
    for (int i = 0; i < count; ++i) {
        const Part& p = parts[i];
        // Empty parts, such as a border of no width or a fill amount of 0, end here.
        if (p.u1 - p.u0 <= 0 || p.v1 - p.v0 <= 0) continue;
        const Vector2 tl = At(c, p.u0, p.v0), tr = At(c, p.u1, p.v0), bl = At(c, p.u0, p.v1), br = At(c, p.u1, p.v1);
        const Vector2 e1 = tr - tl, e2 = bl - tl;
        const float w = e1.Length(), h = e2.Length();
        if (w < 0.01f || h < 0.01f) continue;
        const SDL_Rect src{tex.x + static_cast<int>(std::lround(p.s0 * tex.width)),
                           tex.y + static_cast<int>(std::lround(p.t0 * tex.height)),
                           static_cast<int>(std::lround((p.s1 - p.s0) * tex.width)),
                           static_cast<int>(std::lround((p.t1 - p.t0) * tex.height))};
        // Checks that the left edge stands square on the top edge and that the bottom edge runs
        // parallel to the top. The tolerances grow with the part's size, so small and large parts
        // are judged alike.
        const bool rectangular = std::fabs(Dot(e1, e2)) <= 1e-3f * w * h && std::fabs(Cross(e1, (br - bl))) <= 1e-3f * w * w;
        if (rectangular && src.w > 0 && src.h > 0) {
            // SDL turns a copy about the centre of its target when given no pivot, so dst is the
            // upright rectangle around the same centre.
            const Vector2 centre = tl + (e1 + e2) * 0.5f;
            SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
            const float angle = std::atan2(e1.y, e1.x) * RadToDeg;
            // A vertical flip plus the angle covers either mirroring: a quad flipped left to right
            // has its top edge at 180 degrees, and half a turn of an upside-down picture is that
            // same flip.
            const bool mirrored = Cross(e1, e2) < 0;
            if (!mirrored && std::fabs(angle) < 1e-3f) {
                if (snap == Snap::Edges) {
                    // Both edges are rounded, not the width, so neighbours agree: a part from 10.4
                    // to 20.6 covers 10 to 21, and the next one starts at 21.
                    const float x0 = std::round(tl.x), y0 = std::round(tl.y);
                    dst = {x0, y0, std::round(tl.x + w) - x0, std::round(tl.y + h) - y0};
                } else if (snap == Snap::Grid && std::fabs(w - src.w) < 0.01f && std::fabs(h - src.h) < 0.01f) {
                    dst = {std::trunc(dst.x), std::trunc(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
                }
                SDL_RenderCopyF(renderer, tex.texture, &src, &dst);
            } else {
                SDL_RenderCopyExF(renderer, tex.texture, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            }
            continue;
        }
        // Texture coordinates are fractions of the whole page: the middle of a 50 texel picture at
        // x 100 on a 2048 page is 125 / 2048.
        auto uv = [&](float s, float t) { return SDL_FPoint{(tex.x + s * tex.width) / tw, (tex.y + t * tex.height) / th}; };
        const SDL_Vertex quad[4] = {{{tl.x, tl.y}, col, uv(p.s0, p.t0)}, {{tr.x, tr.y}, col, uv(p.s1, p.t0)},
                                    {{br.x, br.y}, col, uv(p.s1, p.t1)}, {{bl.x, bl.y}, col, uv(p.s0, p.t1)}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        // The vertices carry the colour here, so the texture's own tint is set to neutral, then
        // restored for later parts that may go through a copy.
        SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex.texture, 255);
        SDL_RenderGeometry(renderer, tex.texture, quad, 4, idx, 6);
        SDL_SetTextureColorMod(tex.texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex.texture, col.a);
    }
}

// Parts without a visible texel (the hollow middle of a frame) are left out.
void SdlDrawer::DrawSliced(const DrawCommand& c, const Texture& tex) {
    const Sprite* s = c.sprite;
    const float pw = static_cast<float>(tex.width), ph = static_cast<float>(tex.height);
    // Texture cuts (su, sv) and quad cuts (qu, qv) are separate fractions, which lets corners keep
    // their size while the middle stretches. A 16 texel border of a 64 wide picture ends at 0.25,
    // but on a 256 pixel quad 16 pixels end at 0.0625. Without a sprite the middle part takes the
    // whole white texture.
    const float su[4] = {0, s ? s->borderLeft / pw : 0, s ? 1 - s->borderRight / pw : 1, 1};
    const float sv[4] = {0, s ? s->borderTop / ph : 0, s ? 1 - s->borderBottom / ph : 1, 1};
    const float qu[4] = {0, c.sliceLeft, 1 - c.sliceRight, 1};
    const float qv[4] = {0, c.sliceTop, 1 - c.sliceBottom, 1};
    Part parts[9];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (tex.clearParts & (1u << (row * 3 + col))) continue;
            parts[n++] = {qu[col], qv[row], qu[col + 1], qv[row + 1], su[col], sv[row], su[col + 1], sv[row + 1]};
        }
    DrawParts(c, tex, parts, n, Snap::Edges);
}

void SdlDrawer::DrawFilled(const DrawCommand& c, const Texture& tex) {
    const float a = c.fillAmount;
    switch (c.fillMethod) {
    case DrawCommand::FillMethod::Horizontal: {
        // Quad and texture are cut at the same place, so the picture is uncovered, not squeezed:
        // 0.25 shows its left quarter.
        const Part p{0, 0, a, 1, 0, 0, a, 1};
        DrawParts(c, tex, &p, 1, Snap::None);
        break;
    }
    case DrawCommand::FillMethod::Vertical: {
        // Grows from the bottom edge: 0.25 shows v from 0.75 to 1.
        const Part p{0, 1 - a, 1, 1, 0, 1 - a, 1, 1};
        DrawParts(c, tex, &p, 1, Snap::None);
        break;
    }
    case DrawCommand::FillMethod::Radial360:
        // A full circle is just the whole quad, so DrawRadial only deals with sweeps below 360
        // degrees.
        if (a >= 1) {
            const Part whole{0, 0, 1, 1, 0, 0, 1, 1};
            DrawParts(c, tex, &whole, 1, Snap::None);
        } else {
            DrawRadial(c, tex);
        }
        break;
    }
}

// A fan from the centre: from the top, around through the corners it passes, to where the
// swept angle meets the edge.
void SdlDrawer::DrawRadial(const DrawCommand& c, const Texture& tex) {
    // A fill of 0.25 sweeps 90 degrees: centre, top middle, the corner at 45 and the middle of the
    // right edge, joined as two triangles.
    const float sweep = c.fillAmount * 360;
    const float mirror = c.fillClockwise ? 1.0f : -1.0f;
    vertices.clear();
    indices.clear();
    const SDL_Color col = ToSdl(c.color);
    const float tw = static_cast<float>(tex.textureWidth), th = static_cast<float>(tex.textureHeight);
    auto add = [&](float u, float v) {
        // Counter-clockwise flips u about the middle for position and texture alike, so the sweep
        // turns round but the picture is not mirrored.
        const float mu = 0.5f + (u - 0.5f) * mirror;
        const Vector2 p = At(c, mu, v);
        vertices.push_back({{p.x, p.y}, col, {(tex.x + mu * tex.width) / tw, (tex.y + v * tex.height) / th}});
    };
    auto edgePoint = [&](float degrees) {
        const float rad = degrees / RadToDeg;
        const float dx = std::sin(rad), dy = -std::cos(rad);
        // Stretches the direction until its longer component is 0.5, which lands on the unit
        // square's edge: 45 degrees gives the corner 1, 0.
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        add(0.5f + dx * t, 0.5f + dy * t);
    };
    add(0.5f, 0.5f);
    add(0.5f, 0);
    // The test is strict because a sweep ending exactly on a corner gets that point from the last
    // edgePoint call.
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        if (corner < sweep) edgePoint(corner);
    edgePoint(sweep);
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
    SDL_RenderGeometry(renderer, tex.texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// A quad along the segment with a one-pixel feather on both long edges, so thick lines are
// smooth without multisampling.
void SdlDrawer::DrawLine(const DrawCommand& c) {
    const Vector2 d = c.to - c.from;
    const float len = d.Length();
    // Too short a line has no usable direction, and dividing by its length below could fail.
    if (len < 1e-3f) return;
    const Vector2 n{-d.y / len, d.x / len};
    vertices.clear();
    indices.clear();
    // Adds four vertices across the line at one end, each end with its own width and colour. A
    // width of 4 puts them at -2.5, -1.5, 1.5 and 2.5, clear on the outside and solid within.
    auto end = [&](Vector2 p, float width, Color colour) {
        const float half = width / 2;
        const float core = std::max(half - 0.5f, 0.0f);
        const float outer = half + 0.5f;
        // Lines thinner than a pixel fade instead of narrowing further: a width of 0.5 gets half
        // the alpha and a core of no width.
        const Color solid = colour.WithAlpha(colour.a * std::min(1.0f, width));
        const SDL_Color in = ToSdl(solid), out = ToSdl(solid.WithAlpha(0));
        for (auto [offset, col] : {std::pair{-outer, out}, std::pair{-core, in}, std::pair{core, in}, std::pair{outer, out}}) {
            const Vector2 q = p + n * offset;
            vertices.push_back({{q.x, q.y}, col, {0, 0}});
        }
    };
    end(c.from, c.fromWidth, c.fromColor);
    end(c.to, c.toWidth, c.toColor);
    for (int strip = 0; strip < 3; ++strip) {
        // Vertices 0 to 3 lie at the start and 4 to 7 at the end, in the same order, so strip 0
        // joins 0, 1, 5 and 0, 5, 4. The three strips are feather, core and feather.
        const int a = strip, b = strip + 1, e = strip + 4, f = strip + 5;
        for (int i : {a, b, f, a, f, e}) indices.push_back(i);
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}
