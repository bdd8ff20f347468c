/*
 * Turns sprites and sound clips into one block of bytes and back, and moves that block to and from
 * a file. Encode writes a body of counted records behind a head holding magic, format, key, body
 * size and checksum. Decode checks the head in that order and parses the body only once its
 * checksum agrees. Write and Read wrap these two with the file handling. Writer and Reader carry
 * the byte layout, so the field order in Encode must stay in step with ReadSprite and ReadClip.
 */
#include "assets/pack/AssetPack.h"
#include "store/AtomicFile.h"
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

namespace {
constexpr char Magic[4] = {'T', 'V', 'A', 'P'};
// Raise it with any change to the byte layout, so that Decode refuses older files before it
// interprets what follows.
constexpr uint32_t Format = 2;   // 2: the checksum takes eight bytes a step
constexpr int LargestSide = 8192;
constexpr std::size_t LargestFile = std::size_t{1} << 30;

// FNV-1a's steps over eight bytes at a time, then the bytes left: each step is a bijection of
// the state, so any one changed byte changes the sum. A byte at a time cost most of the
// pack's decoding at every start.
uint64_t Checksum(std::string_view bytes) {
    constexpr uint64_t Prime = 1099511628211ull;
    uint64_t h = 14695981039346656037ull;
    std::size_t at = 0;
    // The remainder is compared, not at + 8, so the sum cannot wrap. For 20 bytes this loop takes
    // two words and the next one the last four bytes.
    for (; bytes.size() - at >= sizeof(uint64_t); at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        h ^= word;
        h *= Prime;
    }
    for (; at < bytes.size(); ++at) {
        // Without the cast, a byte of 0x80 or more would sign-extend where char is signed and flip
        // the upper bits of h too.
        h ^= static_cast<unsigned char>(bytes[at]);
        h *= Prime;
    }
    return h;
}

// Little-endian, as every target we build for is; the checksum catches any other reader.
class Writer {
public:
    // Writes exactly sizeof v bytes, so callers cast to the fixed-width type that Reader::Get will
    // ask for.
    template <class T> void Put(T v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    // Reader::Text accepts 4096 bytes by default, so a longer name or key would make the pack
    // unreadable.
    void Text(std::string_view s) {
        Put(static_cast<uint32_t>(s.size()));
        out.append(s);
    }
    void Raw(const void* p, std::size_t n) {
        if (n > 0) out.append(static_cast<const char*>(p), n);
    }
    std::string out;
};

// A cursor over bytes it does not own, which must outlive it. The cursor never passes the end, so
// in.size() - at cannot wrap, and each read checks what is left before it copies.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in(bytes) {}
    template <class T> bool Get(T& v) {
        if (in.size() - at < sizeof v) return false;
        std::memcpy(&v, in.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
    bool Text(std::string& s, std::size_t longest = 4096) {
        uint32_t n = 0;
        if (!Get(n) || n > longest || in.size() - at < n) return false;
        s.assign(in.data() + at, n);
        at += n;
        return true;
    }
    bool Raw(void* p, std::size_t n) {
        if (in.size() - at < n) return false;
        // An empty vector may hand over a null pointer, which memcpy must not get even for zero
        // bytes.
        if (n == 0) return true;
        std::memcpy(p, in.data() + at, n);
        at += n;
        return true;
    }
    std::size_t Left() const { return in.size() - at; }
    std::string_view Rest() const { return in.substr(at); }

private:
    std::string_view in;
    std::size_t at = 0;
};

// The || chain reads the fields in the order Encode puts them and stops at the first that fails. A
// failed sprite may be half filled; Decode then drops the whole result.
bool ReadSprite(Reader& r, Sprite& s) {
    int32_t w = 0, h = 0;
    uint8_t hasImage = 0;
    if (!r.Text(s.name) || !r.Get(w) || !r.Get(h) || !r.Get(s.pixelsPerUnit) || !r.Get(s.pivot.x) ||
        !r.Get(s.pivot.y) || !r.Get(s.borderLeft) || !r.Get(s.borderBottom) || !r.Get(s.borderRight) ||
        !r.Get(s.borderTop) || !r.Get(hasImage))
        return false;
    // Written as !(x > 0) so that NaN is refused along with zero and negatives. The side limit
    // keeps the pixel size at or below 8192 * 8192 * 4 = 268435456 bytes.
    if (w <= 0 || h <= 0 || w > LargestSide || h > LargestSide || !(s.pixelsPerUnit > 0)) return false;
    s.pixelWidth = w;
    s.pixelHeight = h;
    if (!hasImage) return true;
    auto image = std::make_shared<Bitmap>();
    image->width = w;
    image->height = h;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // Tested before the resize, so a false size fails without allocating its pixels.
    if (r.Left() < bytes) return false;
    image->rgba.resize(bytes);
    if (!r.Raw(image->rgba.data(), bytes)) return false;
    s.image = std::move(image);
    return true;
}

bool ReadClip(Reader& r, SoundClip& c) {
    uint32_t n = 0;
    // Dividing what is left avoids overflow in n * 2: with 7 bytes left, 3 samples fit and n = 4
    // is refused.
    if (!r.Text(c.name) || !r.Get(n) || r.Left() / sizeof(int16_t) < n) return false;
    c.samples.resize(n);
    return r.Raw(c.samples.data(), static_cast<std::size_t>(n) * sizeof(int16_t));
}
}  // namespace

std::string AssetPack::Encode(std::string_view key, const std::vector<const Sprite*>& sprites,
                              const std::vector<SoundClip>& clips) {
    Writer body;
    body.Put(static_cast<uint32_t>(sprites.size()));
    for (const Sprite* s : sprites) {
        // ReadSprite derives the pixel length from width and height, 24 bytes for 2 x 3, so an
        // image that disagrees is left out and only the sprite's settings are stored.
        const bool hasImage = s->image && s->image->width == s->pixelWidth && s->image->height == s->pixelHeight &&
                              s->image->rgba.size() == static_cast<std::size_t>(s->pixelWidth) * s->pixelHeight * 4;
        body.Text(s->name);
        body.Put(static_cast<int32_t>(s->pixelWidth));
        body.Put(static_cast<int32_t>(s->pixelHeight));
        for (float v : {s->pixelsPerUnit, s->pivot.x, s->pivot.y, s->borderLeft, s->borderBottom, s->borderRight, s->borderTop})
            body.Put(v);
        body.Put(static_cast<uint8_t>(hasImage));
        if (hasImage) body.Raw(s->image->rgba.data(), s->image->rgba.size());
    }
    body.Put(static_cast<uint32_t>(clips.size()));
    for (const SoundClip& c : clips) {
        body.Text(c.name);
        body.Put(static_cast<uint32_t>(c.samples.size()));
        body.Raw(c.samples.data(), c.samples.size() * sizeof(int16_t));
    }
    // The head is built last because it needs the finished body's size and checksum.
    Writer head;
    head.Raw(Magic, sizeof Magic);
    head.Put(Format);
    head.Text(key);
    head.Put(static_cast<uint64_t>(body.out.size()));
    head.Put(Checksum(body.out));
    return head.out + body.out;
}

std::optional<AssetPack::Contents> AssetPack::Decode(std::string_view key, std::string_view bytes, std::string& why) {
    Reader r(bytes);
    char magic[4] = {};
    uint32_t format = 0;
    std::string made;
    uint64_t size = 0, sum = 0;
    if (!r.Raw(magic, sizeof magic) || std::memcmp(magic, Magic, sizeof Magic) != 0) {
        why = "not an asset pack";
        return std::nullopt;
    }
    if (!r.Get(format) || format != Format) {
        why = "another format";
        return std::nullopt;
    }
    if (!r.Text(made) || made != key) {
        why = "made by another build";
        return std::nullopt;
    }
    // After both reads, what is left should be exactly the body. The length is compared first, so
    // a truncated file is refused without summing it.
    if (!r.Get(size) || !r.Get(sum) || size != r.Left() || Checksum(r.Rest()) != sum) {
        why = "damaged (length or checksum)";
        return std::nullopt;
    }
    Reader body(r.Rest());
    Contents out;
    uint32_t count = 0;
    // A record takes at least one byte, so a count above the bytes left cannot be true.
    bool ok = body.Get(count) && count <= body.Left();
    for (uint32_t i = 0; ok && i < count; ++i) ok = ReadSprite(body, out.sprites.emplace_back());
    ok = ok && body.Get(count) && count <= body.Left();
    for (uint32_t i = 0; ok && i < count; ++i) ok = ReadClip(body, out.clips.emplace_back());
    // Surplus bytes after the last clip also count as damage.
    if (!ok || body.Left() != 0) {
        why = "damaged (contents)";
        return std::nullopt;
    }
    return out;
}

bool AssetPack::Write(const std::filesystem::path& file, std::string_view key, const std::vector<const Sprite*>& sprites,
                      const std::vector<SoundClip>& clips, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    return AtomicFile::Write(file, Encode(key, sprites, clips), error);
}

std::optional<AssetPack::Contents> AssetPack::Read(const std::filesystem::path& file, std::string_view key, std::string& why) {
    // Opening at the end lets tellg give the length; seekg(0) must then go back before the read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "missing";
        return std::nullopt;
    }
    const std::streamoff length = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast to unsigned. Both tests
    // come before the buffer is allocated.
    if (length < 0 || static_cast<uint64_t>(length) > LargestFile) {
        why = "unreadable or too large";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), length)) {
        why = "unreadable";
        return std::nullopt;
    }
    return Decode(key, bytes, why);
}

std::filesystem::path AssetPack::CacheDirFor(const char* xdgCacheHome, const char* home) {
    // As for the data folder, a relative XDG_CACHE_HOME is to be ignored.
    if (xdgCacheHome && *xdgCacheHome && std::filesystem::path(xdgCacheHome).is_absolute())
        return std::filesystem::path(xdgCacheHome) / "tessavoy";
    // Reached when XDG_CACHE_HOME is null, empty or relative: "cache" with a home of /home/u gives
    // /home/u/.cache/tessavoy.
    if (home && *home) return std::filesystem::path(home) / ".cache" / "tessavoy";
    return {};
}
