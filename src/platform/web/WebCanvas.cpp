/*
 * Flattens the engine's draw list into floats and passes them to the page in one call per drawn
 * frame. Render builds the list and stops if it matches what is shown; otherwise Pack fills one
 * block of Stride floats per command. While packing, SpriteId and TextId swap pictures and texts
 * for small integer ids, uploading what the page lacks, so uploads come before the draw that names
 * them. A lost context is merely counted when reported, and the next Render acts on it.
 */
#include "platform/web/WebCanvas.h"
#include "assets/art/ArtNames.h"
#include "engine/render/Sprite.h"
#include <emscripten.h>
#include <memory>

// clang-format off
EM_JS(void, tv_canvas_upload_sprite, (int id, int w, int h, const uint8_t* rgba, float bl, float bb, float br, float bt), {
    Module.tvCanvas.uploadSprite(id, w, h, rgba, bl, bb, br, bt);
});
EM_JS(void, tv_canvas_set_text, (int id, const char* text, int length), {
    Module.tvCanvas.setText(id, UTF8ToString(text, length));
});
EM_JS(void, tv_canvas_clear_texts, (), { Module.tvCanvas.clearTexts(); });
// The pointer is a byte address; shifting by 2 makes it an index into the heap seen as 4-byte
// floats.
EM_JS(void, tv_canvas_draw, (const float* commands, int count, int stride), {
    Module.tvCanvas.draw(commands >> 2, count, stride);
});
EM_JS(int, tv_canvas_draw_glyph, (int ch, int cellW, int cellH, uint8_t* alphaOut), {
    return Module.tvCanvas.drawDigitGlyph(String.fromCharCode(ch), cellW, cellH, alphaOut);
});
// clang-format on

namespace {
// Bumped when the page's WebGL context came back after a loss: every picture goes over again.
unsigned lostContexts = 0;

// Texts come and go (scores, prices); past this many the ids start afresh on both sides.
constexpr std::size_t MaxTexts = 2048;

float AlignCode(DrawCommand::Align a) {
    return a == DrawCommand::Align::Left ? 0.0f : a == DrawCommand::Align::Right ? 2.0f : 1.0f;
}
}  // namespace

// Returns -1 for a sprite without a usable picture. The id belongs to the sprite's address: when
// its version changes, the new picture is uploaded under the same id.
int WebCanvas::SpriteId(const Sprite* sprite) {
    if (!sprite || !sprite->image || sprite->image->width <= 0 || sprite->image->height <= 0) return -1;
    // try_emplace leaves an existing entry alone, so its old version can still be compared below;
    // a new entry skips that comparison and goes on to the upload.
    auto [it, added] = sprites.try_emplace(sprite, Uploaded{nextSpriteId, sprite->version});
    if (added) ++nextSpriteId;
    else if (it->second.version == sprite->version) return it->second.id;
    it->second.version = sprite->version;
    const Bitmap& img = *sprite->image;
    tv_canvas_upload_sprite(it->second.id, img.width, img.height, img.rgba.data(), sprite->borderLeft, sprite->borderBottom,
                            sprite->borderRight, sprite->borderTop);
    return it->second.id;
}

int WebCanvas::TextId(const std::string& text) {
    if (auto it = texts.find(text); it != texts.end()) return it->second;
    if (texts.size() >= MaxTexts) {
        texts.clear();
        tv_canvas_clear_texts();
    }
    // Entries are only added or cleared all together, so the table's size is the next free id.
    const int id = static_cast<int>(texts.size());
    texts.emplace(text, id);
    tv_canvas_set_text(id, text.data(), static_cast<int>(text.size()));
    return id;
}

void WebCanvas::Pack(const DrawCommand& c) {
    // Writes into the last block of the buffer, so the caller must have grown it by Stride first.
    // The slot numbers are a contract with the page's drawing code: moving one means changing both
    // sides.
    float* f = &packed[packed.size() - Stride];
    f[0] = static_cast<float>(c.kind);
    // A text command sends -1 here and its text id in slot 40.
    f[1] = static_cast<float>(c.kind == DrawCommand::Kind::Text ? -1 : SpriteId(c.sprite));
    // The four corners fill slots 2 to 9 as x, y pairs; corner 3 lands in 8 and 9.
    for (int i = 0; i < 4; ++i) {
        f[2 + i * 2] = c.corners[i].x;
        f[3 + i * 2] = c.corners[i].y;
    }
    const Color col = c.color;
    f[10] = col.r, f[11] = col.g, f[12] = col.b, f[13] = col.a;
    f[14] = c.clipped ? 1.0f : 0.0f;
    f[15] = c.clip.x, f[16] = c.clip.y, f[17] = c.clip.width, f[18] = c.clip.height;
    f[19] = c.sliceLeft, f[20] = c.sliceBottom, f[21] = c.sliceRight, f[22] = c.sliceTop;
    f[23] = static_cast<float>(c.fillMethod);
    f[24] = c.fillAmount;
    f[25] = c.fillClockwise ? 1.0f : 0.0f;
    f[26] = c.from.x, f[27] = c.from.y, f[28] = c.to.x, f[29] = c.to.y;
    f[30] = c.fromWidth, f[31] = c.toWidth;
    f[32] = c.fromColor.r, f[33] = c.fromColor.g, f[34] = c.fromColor.b, f[35] = c.fromColor.a;
    f[36] = c.toColor.r, f[37] = c.toColor.g, f[38] = c.toColor.b, f[39] = c.toColor.a;
    f[40] = c.text ? static_cast<float>(TextId(*c.text)) : -1.0f;
    f[41] = c.fontPixels;
    f[42] = (c.bold ? 1.0f : 0.0f) + (c.singleLine ? 2.0f : 0.0f);   // bits: bold, one line
    f[43] = AlignCode(c.align);
}

// Called from the page by its exported name. It has no canvas object at hand, so it only counts,
// and each WebCanvas compares the count with its own seenLosses.
extern "C" EMSCRIPTEN_KEEPALIVE void tv_canvas_lost() { ++lostContexts; }

bool WebCanvas::Render(const Engine& engine) {
    if (seenLosses != lostContexts) {
        seenLosses = lostContexts;
        // With the table empty, each sprite uploads again when next packed, under a fresh id
        // because nextSpriteId runs on. The shown frame must be forgotten too, or an unchanged
        // list would return early and leave the canvas undrawn.
        sprites.clear();
        shown.Forget();
    }
    list.Build(engine);
    const auto& commands = list.Commands();
    if (shown.Matches(commands)) return false;
    packed.clear();
    // Reserving the whole size up front keeps the resizes in the loop from reallocating.
    packed.reserve(commands.size() * Stride);
    for (const DrawCommand& c : commands) {
        packed.resize(packed.size() + Stride);
        Pack(c);
    }
    // The count comes from the packed buffer: 3 commands make 132 floats, and 132 / 44 = 3.
    tv_canvas_draw(packed.data(), LastCommandCount(), Stride);
    shown.Keep(commands);
    return true;
}

void WebCanvas::MakeDigitSprites() {
    constexpr int cellW = ArtNames::DigitPixelWidth, cellH = ArtNames::DigitPixelHeight;
    std::vector<uint8_t> alpha(static_cast<std::size_t>(cellW) * cellH);
    for (char ch : ArtNames::DigitChars) {
        // When the page reports no glyph, no sprite is added for that character.
        if (!tv_canvas_draw_glyph(ch, cellW, cellH, alpha.data())) continue;
        auto bitmap = std::make_shared<Bitmap>(cellW, cellH);
        // White where transparent too, so filtering never darkens the glyph's edge.
        for (std::size_t i = 0; i < alpha.size(); ++i) {
            // One alpha byte becomes four colour bytes: alpha[2] goes with bytes 8 to 11.
            uint8_t* p = &bitmap->rgba[i * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha[i];
        }
        Sprite s;
        s.name = ArtNames::Digit(ch);
        s.image = std::move(bitmap);
        s.pixelWidth = cellW;
        s.pixelHeight = cellH;
        s.pixelsPerUnit = ArtNames::DigitPixelsPerUnit;
        Sprites::Add(std::move(s));
    }
}
