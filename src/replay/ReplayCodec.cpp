/*
 * Turns a replay into base64url text and back. Encode lays down the header bytes, lets PutAction
 * write each action as a few bits after them, adds the end mark and the checksum, and converts the
 * whole to text. Decode goes the other way: text to bytes, checks on size, format, checksum and
 * rules, then ReadAction until the end mark. Writer and reader must agree on bit order, action
 * prefixes, direction numbers and alphabet, so a change on one side needs its mirror on the other.
 */
#include "replay/ReplayCodec.h"

#include <array>
#include <cassert>
#include <cstdlib>

namespace {

using Kind = ReplayAction::Kind;
constexpr std::size_t SeedBytes = 8;
constexpr std::size_t HeaderBytes = 2 + SeedBytes;
constexpr std::size_t ChecksumBytes = 4;
// Room for 0 to 31, so a board of more than 32 cells needs more bits; the reader refuses values
// from CellCount up.
constexpr int CellBits = 5;
constexpr int CellCount = BoardConst::RowNum * BoardConst::ColNum;
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Directions of a step: 0 up (row + 1), 1 right, 2 down, 3 left.
constexpr int Opposite(int d) { return (d + 2) % 4; }

// -1 when the cells are the same, diagonal or further apart. Rows count too: cells 4 and 5 follow
// each other but are no neighbours.
int DirectionOf(uint8_t from, uint8_t to) {
    const BlockCoor a = Replay::CellCoor(from);
    const BlockCoor b = Replay::CellCoor(to);
    if (b.row() == a.row() + 1 && b.col() == a.col()) return 0;
    if (b.col() == a.col() + 1 && b.row() == a.row()) return 1;
    if (b.row() == a.row() - 1 && b.col() == a.col()) return 2;
    if (b.col() == a.col() - 1 && b.row() == a.row()) return 3;
    return -1;
}

// The neighbour in direction d, or -1 off the board.
int Step(uint8_t from, int d) {
    const BlockCoor a = Replay::CellCoor(from);
    const int row = a.row() + (d == 0 ? 1 : d == 2 ? -1 : 0);
    const int col = a.col() + (d == 1 ? 1 : d == 3 ? -1 : 0);
    if (row < 0 || row >= BoardConst::RowNum || col < 0 || col >= BoardConst::ColNum) return -1;
    return row * BoardConst::ColNum + col;
}

// Table-driven CRC-32, with the table built once on the first call. `length` lets Decode sum the
// body without the four checksum bytes behind it.
uint32_t Crc32(const std::string& bytes, std::size_t length) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void AddChecksum(std::string& bytes) {
    // Summed before the first push, so the checksum does not cover itself; stored lowest byte
    // first, as Decode reads it.
    const uint32_t crc = Crc32(bytes, bytes.size());
    for (std::size_t i = 0; i < ChecksumBytes; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
}

// Bits appended least significant first into whole bytes.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out(out) {}
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            // A byte is opened only when a bit needs it, so a full one leaves no empty byte
            // behind. The first bit opens a fresh byte after the header.
            if (used == 0) out.push_back('\0');
            if ((value >> i) & 1) out.back() = static_cast<char>(static_cast<uint8_t>(out.back()) | (1u << used));
            used = (used + 1) % 8;
        }
    }

private:
    std::string& out;
    int used = 0;   // bits used in the last byte
};

// Mirror of BitWriter over bytes [begin, end). It keeps a reference, so the bytes must outlive it.
class BitReader {
public:
    BitReader(const std::string& bytes, std::size_t begin, std::size_t end) : bytes(bytes), pos(begin * 8), end(end * 8) {}
    bool Get(int count, uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (pos >= end) return false;
            const uint8_t byte = static_cast<uint8_t>(bytes[pos / 8]);
            value |= static_cast<uint32_t>((byte >> (pos % 8)) & 1) << i;
            ++pos;
        }
        return true;
    }
    // Every bit after the end mark is zero and no byte follows it.
    bool OnlyPaddingLeft() const {
        if (end - pos >= 8) return false;
        for (std::size_t p = pos; p < end; ++p)
            if ((static_cast<uint8_t>(bytes[p / 8]) >> (p % 8)) & 1) return false;
        return true;
    }

private:
    const std::string& bytes;
    std::size_t pos, end;
};

void PutAction(BitWriter& bits, const Replay& replay, const ReplayAction& a) {
    const auto cells = replay.CellsOf(a);
    switch (a.kind) {
    case Kind::Chain: {
        // A chain of n cells takes 2n + 6 bits. Cells 0, 1, 6 become the bit 0, start 0, steps
        // right (1) and up (0), then 2 (down), the reverse of the last step, as the end: 12 bits.
        bits.Put(0b0, 1);
        bits.Put(cells[0], CellBits);
        int previous = -1;
        for (std::size_t i = 1; i < cells.size(); ++i) {
            const int d = DirectionOf(cells[i - 1], cells[i]);
            assert(d >= 0 && "a recorded chain steps between neighbours");
            bits.Put(static_cast<uint32_t>(d), 2);
            previous = d;
        }
        // Needs a step before it, hence at least two cells. The value is free to mean the end
        // because a legal chain cannot turn straight back onto a used block.
        bits.Put(static_cast<uint32_t>(Opposite(previous)), 2);
        return;
    }
    case Kind::Double: bits.Put(0b001, 3); bits.Put(cells[0], CellBits); return;    // read as 1, 0, 0
    case Kind::Destroy: bits.Put(0b101, 3); bits.Put(cells[0], CellBits); return;   // 1, 0, 1
    case Kind::Undo: bits.Put(0b011, 3); return;                                   // 1, 1, 0
    case Kind::Continue: bits.Put(0b0111, 4); return;                              // 1, 1, 1, 0
    }
}

// Continue and the end mark share three set bits; the fourth tells them apart.
constexpr uint32_t EndMark = 0b1111;

int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

bool FromBase64(std::string_view code, std::string& bytes, std::string& error) {
    // A pass of its own, so a bad character is reported by its position counted from 1 and the
    // loop below does not meet -1.
    for (std::size_t i = 0; i < code.size(); ++i)
        if (DecodeChar(code[i]) < 0) {
            error = "character " + std::to_string(i + 1) + " of the code is not one a replay code uses";
            return false;
        }
    // One character over a multiple of four carries 6 bits, too few for a byte: no byte count
    // encodes to such a length.
    if (code.size() % 4 == 1) {
        error = "the code is cut short";
        return false;
    }
    uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const int v = DecodeChar(code[i]);
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // 2 or 4 bits can be left over, and ToBase64 fills them with zeros. Refusing others keeps a
    // single spelling for the same bytes.
    if ((buffer & ((1u << bits) - 1)) != 0) {
        error = "the code's last character is damaged";
        return false;
    }
    return true;
}

void ToBase64(const std::string& bytes, std::string& out) {
    out.clear();   // its room is kept, and grows by doubling
    uint32_t buffer = 0;
    int bits = 0;
    for (const char ch : bytes) {
        buffer = (buffer << 8) | static_cast<uint8_t>(ch);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(Alphabet[(buffer >> bits) & 63]);
        }
    }
    // The remaining bits go to the top of a last character: the byte 0xFF alone gives 63 and then
    // 48, "_w".
    if (bits > 0) out.push_back(Alphabet[(buffer << (6 - bits)) & 63]);
}

// Appends one action to the replay or sets `ended` at the end mark; false means `error` is set.
// `number` serves the messages only.
bool ReadAction(BitReader& bits, Replay& replay, std::size_t number, bool& ended, std::string& error) {
    const std::string where = "action " + std::to_string(number);
    auto cutShort = [&] {
        error = "the actions stop in the middle of " + where + " (the code is cut short or damaged)";
        return false;
    };
    uint32_t b = 0;
    if (!bits.Get(1, b)) return cutShort();
    if (b == 0) {   // a chain
        uint32_t start = 0;
        if (!bits.Get(CellBits, start)) return cutShort();
        if (start >= CellCount) {
            error = where + " starts on cell " + std::to_string(start) + ", which is not on the board";
            return false;
        }
        std::array<BlockCoor, CellCount> chain{};
        std::size_t length = 0;
        chain[length++] = Replay::CellCoor(static_cast<uint8_t>(start));
        int previous = -1;
        uint8_t at = static_cast<uint8_t>(start);
        while (true) {
            uint32_t d = 0;
            if (!bits.Get(2, d)) return cutShort();
            // Tested before the length check, so a chain over the whole board can still end. The
            // first step has no reverse to match, so a decoded chain has at least two cells, as
            // AddChain requires.
            if (previous >= 0 && static_cast<int>(d) == Opposite(previous)) break;
            const int next = Step(at, static_cast<int>(d));
            if (next < 0) {
                error = where + " leaves the board";
                return false;
            }
            // Keeps the write below inside the array. A chain that crosses itself can pass here;
            // ApplyChain refuses it.
            if (length == CellCount) {
                error = where + " is longer than the board";
                return false;
            }
            at = static_cast<uint8_t>(next);
            chain[length++] = Replay::CellCoor(at);
            previous = static_cast<int>(d);
        }
        replay.AddChain(std::span<const BlockCoor>(chain.data(), length));
        return true;
    }
    uint32_t op = 0;
    if (!bits.Get(2, op)) return cutShort();
    // Get puts the first bit read lowest, so the stream bits 0, 1 arrive as 0b10.
    if (op == 0b00 || op == 0b10) {   // bits 1,0,0 double; 1,0,1 destroy
        uint32_t cell = 0;
        if (!bits.Get(CellBits, cell)) return cutShort();
        if (cell >= CellCount) {
            error = where + " names cell " + std::to_string(cell) + ", which is not on the board";
            return false;
        }
        replay.AddItem(op == 0b00 ? Kind::Double : Kind::Destroy, Replay::CellCoor(static_cast<uint8_t>(cell)));
        return true;
    }
    if (op == 0b01) {   // 1,1,0
        replay.Add(Kind::Undo);
        return true;
    }
    if (!bits.Get(1, b)) return cutShort();
    if (b == 0) replay.Add(Kind::Continue);
    else ended = true;
    return true;
}

} // namespace

void ReplayCodec::Encode(const Replay& replay, std::string& out) {
    thread_local std::string bytes;
    bytes.clear();
    bytes.push_back(static_cast<char>(FormatVersion));
    bytes.push_back(static_cast<char>(replay.rules));
    for (std::size_t i = 0; i < SeedBytes; ++i) bytes.push_back(static_cast<char>((replay.seed >> (8 * i)) & 0xFF));
    BitWriter bits(bytes);
    for (const ReplayAction& a : replay.actions) PutAction(bits, replay, a);
    bits.Put(EndMark, 4);
    AddChecksum(bytes);
    ToBase64(bytes, out);
}

std::string ReplayCodec::Seal(std::string bytes) {
    AddChecksum(bytes);
    std::string out;
    ToBase64(bytes, out);
    return out;
}

std::string ReplayCodec::Encode(const Replay& replay) {
    std::string out;
    Encode(replay, out);
    return out;
}

std::optional<Replay> ReplayCodec::Decode(std::string_view code, std::string& error) {
    if (code.empty()) {
        error = "the replay code is empty";
        return std::nullopt;
    }
    if (code.size() > MaxCodeLength) {
        error = "the code is longer than any replay";
        return std::nullopt;
    }
    std::string bytes;
    if (!FromBase64(code, bytes, error)) return std::nullopt;
    // The least is a header, one byte with the end mark and the checksum, 15 bytes in all; the
    // fixed offsets and `body` below rely on it.
    if (bytes.size() < HeaderBytes + 1 + ChecksumBytes) {
        error = "the code is too short to be a replay";
        return std::nullopt;
    }
    const auto version = static_cast<uint8_t>(bytes[0]);
    // Checked before the checksum, so a code of another format is reported as that and not as
    // damage.
    if (version != FormatVersion) {
        error = "the code is in replay format " + std::to_string(version) + "; this game reads format " +
                std::to_string(FormatVersion);
        return std::nullopt;
    }
    const std::size_t body = bytes.size() - ChecksumBytes;
    uint32_t stored = 0;
    for (std::size_t i = 0; i < ChecksumBytes; ++i) stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[body + i])) << (8 * i);
    if (stored != Crc32(bytes, body)) {
        error = "the checksum does not match: the code is damaged";
        return std::nullopt;
    }
    Replay replay;
    replay.rules = static_cast<uint8_t>(bytes[1]);
    if (replay.rules != Replay::CurrentRules) {
        error = "the replay was played by rules version " + std::to_string(replay.rules) + "; this game plays version " +
                std::to_string(Replay::CurrentRules) + " and cannot show it";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < SeedBytes; ++i) replay.seed |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[2 + i])) << (8 * i);
    BitReader bits(bytes, HeaderBytes, body);
    bool ended = false;
    // Each action takes at least one bit or fails, so this ends even when the end mark is lacking.
    for (std::size_t number = 1; !ended; ++number)
        if (!ReadAction(bits, replay, number, ended, error)) return std::nullopt;
    if (!bits.OnlyPaddingLeft()) {
        error = "bytes follow the replay's end mark";
        return std::nullopt;
    }
    return replay;
}

std::string_view ReplayCodec::CodeOf(std::string_view text) {
    // The first mark counts; text without one is only trimmed. The result points into the caller's
    // characters and lasts only as long as they do.
    if (const auto mark = text.find("#r="); mark != std::string_view::npos) text.remove_prefix(mark + 3);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}
