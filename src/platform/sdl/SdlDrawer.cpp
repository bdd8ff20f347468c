#include "platform/sdl/SdlDrawer.h"
#include "engine/render/Sprite.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace {

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

constexpr float RadToDeg = 57.2957795f;

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* r, SdlFonts& fonts) : renderer(r), texts(r, fonts) {
    white.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
    if (white.texture) {
        const Uint32 pixels[16] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                   0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                   0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        SDL_UpdateTexture(white.texture, nullptr, pixels, 16);
        SDL_SetTextureBlendMode(white.texture, SDL_BLENDMODE_BLEND);
    }
    white.width = white.height = 4;
    vertices.reserve(256);
    indices.reserve(512);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlDrawer::~SdlDrawer() {
    for (auto& [sprite, t] : textures) SDL_DestroyTexture(t.texture);
    if (white.texture) SDL_DestroyTexture(white.texture);
}

const SdlDrawer::Texture& SdlDrawer::TextureOf(const Sprite* sprite) {
    if (!sprite || !sprite->image || sprite->image->width <= 0 || sprite->image->height <= 0) return white;
    Texture& t = textures[sprite];
    if (t.texture && t.version == sprite->version) return t;
    if (t.texture) SDL_DestroyTexture(t.texture);
    const Bitmap& img = *sprite->image;
    t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    t.width = img.width;
    t.height = img.height;
    t.version = sprite->version;
    if (!t.texture) return white;
    SDL_UpdateTexture(t.texture, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return t;
}

void SdlDrawer::Draw(const std::vector<DrawCommand>& commands) {
    SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = false;
    for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::Clear) {
            if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
            clipOn = false;
            const SDL_Color bg = ToSdl(c.color.WithAlpha(1));
            SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
            SDL_RenderClear(renderer);
            continue;
        }
        SetClip(c);
        switch (c.kind) {
        case DrawCommand::Kind::Sprite: {
            const Part whole{0, 0, 1, 1, 0, 0, 1, 1};
            DrawParts(c, TextureOf(c.sprite), &whole, 1);
            break;
        }
        case DrawCommand::Kind::Sliced: DrawSliced(c); break;
        case DrawCommand::Kind::Filled: DrawFilled(c); break;
        case DrawCommand::Kind::Line: DrawLine(c); break;
        case DrawCommand::Kind::Text: DrawText(c); break;
        case DrawCommand::Kind::Clear: break;
        }
    }
    if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = false;
    texts.EndFrame();
}

void SdlDrawer::SetClip(const DrawCommand& c) {
    if (!c.clipped) {
        if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
        clipOn = false;
        return;
    }
    const int x0 = static_cast<int>(std::floor(c.clip.x)), y0 = static_cast<int>(std::floor(c.clip.y));
    const int x1 = static_cast<int>(std::ceil(c.clip.x + c.clip.width)), y1 = static_cast<int>(std::ceil(c.clip.y + c.clip.height));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer, &r);
    clipOn = true;
}

// Bilinear position inside the command's quad.
Vector2 SdlDrawer::At(const DrawCommand& c, float u, float v) const {
    const Vector2 top = c.corners[0] + (c.corners[1] - c.corners[0]) * u;
    const Vector2 bottom = c.corners[3] + (c.corners[2] - c.corners[3]) * u;
    return top + (bottom - top) * v;
}

// Upright or rotated rectangles go through RenderCopyEx, which filters smoothly on every
// renderer; sheared quads fall back to textured triangles.
void SdlDrawer::DrawParts(const DrawCommand& c, const Texture& tex, const Part* parts, int count) {
    const SDL_Color col = ToSdl(c.color);
    SDL_SetTextureColorMod(tex.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex.texture, col.a);
    for (int i = 0; i < count; ++i) {
        const Part& p = parts[i];
        if (p.u1 - p.u0 <= 0 || p.v1 - p.v0 <= 0) continue;
        const Vector2 tl = At(c, p.u0, p.v0), tr = At(c, p.u1, p.v0), bl = At(c, p.u0, p.v1), br = At(c, p.u1, p.v1);
        const Vector2 e1 = tr - tl, e2 = bl - tl;
        const float w = e1.Length(), h = e2.Length();
        if (w < 0.01f || h < 0.01f) continue;
        const SDL_Rect src{static_cast<int>(std::lround(p.s0 * tex.width)), static_cast<int>(std::lround(p.t0 * tex.height)),
                           static_cast<int>(std::lround((p.s1 - p.s0) * tex.width)),
                           static_cast<int>(std::lround((p.t1 - p.t0) * tex.height))};
        const bool rectangular = std::fabs(Dot(e1, e2)) <= 1e-3f * w * h && std::fabs(Cross(e1, (br - bl))) <= 1e-3f * w * w;
        if (rectangular && src.w > 0 && src.h > 0) {
            const Vector2 centre = tl + (e1 + e2) * 0.5f;
            SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
            const float angle = std::atan2(e1.y, e1.x) * RadToDeg;
            const bool mirrored = Cross(e1, e2) < 0;
            if (!mirrored && std::fabs(angle) < 1e-3f) {
                // The parts of a sliced picture meet on whole pixels, or rounding leaves seams.
                if (count > 1) {
                    const float x0 = std::round(tl.x), y0 = std::round(tl.y);
                    dst = {x0, y0, std::round(tl.x + w) - x0, std::round(tl.y + h) - y0};
                }
                SDL_RenderCopyF(renderer, tex.texture, &src, &dst);
            } else {
                SDL_RenderCopyExF(renderer, tex.texture, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            }
            continue;
        }
        SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex.texture, 255);
        const SDL_Vertex quad[4] = {{{tl.x, tl.y}, col, {p.s0, p.t0}}, {{tr.x, tr.y}, col, {p.s1, p.t0}},
                                    {{br.x, br.y}, col, {p.s1, p.t1}}, {{bl.x, bl.y}, col, {p.s0, p.t1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, tex.texture, quad, 4, idx, 6);
        SDL_SetTextureColorMod(tex.texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex.texture, col.a);
    }
}

void SdlDrawer::DrawSliced(const DrawCommand& c) {
    const Texture& tex = TextureOf(c.sprite);
    const Sprite* s = c.sprite;
    const float pw = static_cast<float>(tex.width), ph = static_cast<float>(tex.height);
    const float su[4] = {0, s ? s->borderLeft / pw : 0, s ? 1 - s->borderRight / pw : 1, 1};
    const float sv[4] = {0, s ? s->borderTop / ph : 0, s ? 1 - s->borderBottom / ph : 1, 1};
    const float qu[4] = {0, c.sliceLeft, 1 - c.sliceRight, 1};
    const float qv[4] = {0, c.sliceTop, 1 - c.sliceBottom, 1};
    Part parts[9];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            parts[n++] = {qu[col], qv[row], qu[col + 1], qv[row + 1], su[col], sv[row], su[col + 1], sv[row + 1]};
    DrawParts(c, tex, parts, n);
}

void SdlDrawer::DrawFilled(const DrawCommand& c) {
    const Texture& tex = TextureOf(c.sprite);
    const float a = c.fillAmount;
    switch (c.fillMethod) {
    case DrawCommand::FillMethod::Horizontal: {
        const Part p{0, 0, a, 1, 0, 0, a, 1};
        DrawParts(c, tex, &p, 1);
        break;
    }
    case DrawCommand::FillMethod::Vertical: {
        const Part p{0, 1 - a, 1, 1, 0, 1 - a, 1, 1};
        DrawParts(c, tex, &p, 1);
        break;
    }
    case DrawCommand::FillMethod::Radial360:
        if (a >= 1) {
            const Part whole{0, 0, 1, 1, 0, 0, 1, 1};
            DrawParts(c, tex, &whole, 1);
        } else {
            DrawRadial(c, tex);
        }
        break;
    }
}

// A fan from the centre: from the top, around through the corners it passes, to where the
// swept angle meets the edge.
void SdlDrawer::DrawRadial(const DrawCommand& c, const Texture& tex) {
    const float sweep = c.fillAmount * 360;
    const float mirror = c.fillClockwise ? 1.0f : -1.0f;
    vertices.clear();
    indices.clear();
    const SDL_Color col = ToSdl(c.color);
    auto add = [&](float u, float v) {
        const float mu = 0.5f + (u - 0.5f) * mirror;
        const Vector2 p = At(c, mu, v);
        vertices.push_back({{p.x, p.y}, col, {mu, v}});
    };
    auto edgePoint = [&](float degrees) {
        const float rad = degrees / RadToDeg;
        const float dx = std::sin(rad), dy = -std::cos(rad);
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        add(0.5f + dx * t, 0.5f + dy * t);
    };
    add(0.5f, 0.5f);
    add(0.5f, 0);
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
    if (len < 1e-3f) return;
    const Vector2 n{-d.y / len, d.x / len};
    vertices.clear();
    indices.clear();
    auto end = [&](Vector2 p, float width, Color colour) {
        const float half = width / 2;
        const float core = std::max(half - 0.5f, 0.0f);
        const float outer = half + 0.5f;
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
        const int a = strip, b = strip + 1, e = strip + 4, f = strip + 5;
        for (int i : {a, b, f, a, f, e}) indices.push_back(i);
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlDrawer::DrawText(const DrawCommand& c) {
    if (!c.text) return;
    const float rectW = (c.corners[1] - c.corners[0]).Length();
    const float rectH = (c.corners[3] - c.corners[0]).Length();
    if (rectW < 1 || rectH < 1) return;
    const auto align = c.align == DrawCommand::Align::Left    ? SdlTextCache::Align::Left
                       : c.align == DrawCommand::Align::Right ? SdlTextCache::Align::Right
                                                              : SdlTextCache::Align::Center;
    const SdlTextCache::Entry* e =
        texts.Get(*c.text, static_cast<int>(std::lround(c.fontPixels)), c.bold, static_cast<int>(rectW), align);
    if (!e) return;
    const float x0 = align == SdlTextCache::Align::Left    ? 0
                     : align == SdlTextCache::Align::Right ? rectW - e->width
                                                           : (rectW - e->width) / 2;
    const float y0 = (rectH - e->height) / 2;
    const Part p{x0 / rectW, y0 / rectH, (x0 + e->width) / rectW, (y0 + e->height) / rectH, 0, 0, 1, 1};
    const Texture tex{e->texture, e->width, e->height, 0};
    DrawParts(c, tex, &p, 1);
}
