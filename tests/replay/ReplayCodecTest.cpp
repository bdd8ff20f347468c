// The replay code: every kind of action comes back as it went in, a long game stays short, and
// a damaged, foreign or padded code is refused with its reason.
#include "replay/ReplayCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Kind = ReplayAction::Kind;

Replay EveryKind() {
    Replay r;
    // All eight bytes of the seed differ and its top bit is set, so a byte lost or swapped, or a
    // sign extended, would change it.
    r.Clear(0xfedcba9876543210ULL);
    const BlockCoor pair[] = {{0, 0}, {0, 1}};
    // The snake steps down in both coordinates and, at its end, up in the first; the pair steps up
    // in the second. Between them every direction of a step is encoded.
    const BlockCoor snake[] = {{4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}, {1, 0}};
    r.AddChain(pair);
    r.AddItem(Kind::Double, {4, 4});
    r.AddChain(snake);
    r.AddItem(Kind::Destroy, {0, 0});
    r.Add(Kind::Undo);
    r.Add(Kind::Continue);
    r.AddItem(Kind::Destroy, {4, 0});
    return r;
}

// Our own base64url and CRC-32, to build codes the encoder never would.
std::string Bytes(const std::string& code) {
    // Takes characters of the alphabet only. Each adds six bits, high bits first, and a byte
    // leaves once eight are there: "AQEx" is 0, 16, 4, 49 and gives the bytes 1, 1, 0x31. Fewer
    // than eight bits left at the end are padding and are dropped.
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : code) {
        const auto pos = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_").find(c);
        buffer = (buffer << 6) | static_cast<uint32_t>(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// The reverse of Bytes. By default it appends a matching checksum, so that a body altered on
// purpose gets past that check and is refused for the alteration itself.
std::string Code(std::string bytes, bool withCrc = true) {
    if (withCrc) {
        uint32_t crc = 0xFFFFFFFFu;
        for (const char ch : bytes) {
            crc ^= static_cast<uint8_t>(ch);
            // The bitwise, reflected form of CRC-32: the low bit goes first, hence the shift to
            // the right.
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        crc ^= 0xFFFFFFFFu;
        // The checksum goes in low byte first.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    }
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char ch : bytes) {
        buffer = (buffer << 8) | static_cast<uint8_t>(ch);
        bits += 8;
        // A loop, since four bits left over plus eight new ones make 12, enough for two
        // characters.
        while (bits >= 6) {
            bits -= 6;
            out.push_back(alphabet[(buffer >> bits) & 63]);
        }
    }
    // The last bits are moved to the high end of their character and filled with zeros; no "=" is
    // added.
    if (bits > 0) out.push_back(alphabet[(buffer << (6 - bits)) & 63]);
    return out;
}

// The bytes of a code less its checksum: header and actions.
std::string Body(const Replay& r) {
    const std::string bytes = Bytes(ReplayCodec::Encode(r));
    // The checksum is the last four bytes.
    return bytes.substr(0, bytes.size() - 4);
}

// Checks that the code is refused with some message and returns it, so the caller can look for the
// particular reason.
std::string Refusal(const std::string& code) {
    std::string error;
    const auto decoded = ReplayCodec::Decode(code, error);
    EXPECT_FALSE(decoded.has_value()) << code;
    EXPECT_FALSE(error.empty());
    return error;
}

} // namespace

TEST(ReplayCodec, EveryKindOfActionComesBackAsItWentIn) {
    const Replay r = EveryKind();
    const std::string code = ReplayCodec::Encode(r);
    // These characters can stand in a link without being escaped.
    for (const char c : code) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << code;
    std::string error;
    const auto back = ReplayCodec::Decode(code, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, r);
    EXPECT_EQ(back->seed, 0xfedcba9876543210ULL);

    // A replay without actions is valid and must not be taken for one cut short.
    Replay empty;
    empty.Clear(0);
    const auto none = ReplayCodec::Decode(ReplayCodec::Encode(empty), error);
    ASSERT_TRUE(none.has_value()) << error;
    EXPECT_TRUE(none->actions.empty());
}

TEST(ReplayCodec, ThreeHundredMovesOfThreeBlocksTakeWellUnderAThousandCharacters) {
    Replay r;
    r.Clear(~0ULL);
    const BlockCoor bend[] = {{2, 2}, {3, 2}, {3, 3}};
    for (int i = 0; i < 300; ++i) r.AddChain(bend);
    // 699 characters carry 4194 bits, so a move of three blocks may take 13 bits on average, the
    // header and checksum included.
    EXPECT_LT(ReplayCodec::Encode(r).size(), 700u);
}

TEST(ReplayCodec, LinksAndLinesGiveTheirCode) {
    EXPECT_EQ(ReplayCodec::CodeOf("https://example.org/tessavoy/#r=AQEx-_9"), "AQEx-_9");
    EXPECT_EQ(ReplayCodec::CodeOf("  AQEx\r\n"), "AQEx");
}

TEST(ReplayCodec, DamagedCodesAreRefusedWithTheirReason) {
    const Replay r = EveryKind();
    const std::string code = ReplayCodec::Encode(r);
    const std::string body = Body(r);

    std::string flipped = code;
    // Swaps in a character that surely differs: A, or B where A already stood.
    flipped[code.size() / 2] = flipped[code.size() / 2] == 'A' ? 'B' : 'A';
    std::string otherVersion = body;
    // The first byte of the header is the format, the second the rules version.
    otherVersion[0] = 2;
    std::string otherRules = body;
    otherRules[1] = static_cast<char>(Replay::CurrentRules + 1);

    struct Case { const char* what; std::string code; const char* reason; };
    // Positions in messages count from 1, so the "+" at index 5 is character 6. "rules version 2"
    // is CurrentRules + 1 written out, so raising CurrentRules means changing that text too.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"a character outside the alphabet", code.substr(0, 5) + "+" + code.substr(6), "character 6"},
        {"one character flipped", flipped, "checksum"},
        {"cut short", code.substr(0, code.size() - 3), ""},
        {"header only", Code(body.substr(0, 10)), "too short"},
        {"another format", Code(otherVersion), "format 2"},
        {"other rules", Code(otherRules), "rules version 2"},
        {"a byte after the end mark", Code(body + std::string(1, '\0')), "follow"},
        {"no end mark", Code(body.substr(0, 10) + std::string(1, '\0')), "stop in the middle"},
        {"no checksum at all", Code(body, false), ""},
        {"far too long", std::string(ReplayCodec::MaxCodeLength + 1, 'A'), "longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = Refusal(c.code);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ReplayCodec, ActionsOffTheBoardAreRefused) {
    // Header, then a chain from cell 24 (top right) stepping up, off the board.
    Replay r;
    // The ten header bytes come from a real encoding, so only the action bits after them are made
    // by hand.
    r.Clear(1);
    std::string header = Body(r).substr(0, 10);
    // bits, first first: 0 (chain), 24 in 5 bits (0,0,0,1,1), step up (0,0)
    header.push_back(static_cast<char>(0b00110000));
    // Bits fill a byte from its low end, so 0b00110000 is read from the right. This second byte
    // gives the decoder more bits to read, so that the chain does not simply break off there.
    header.push_back(static_cast<char>(0));
    EXPECT_NE(Refusal(Code(header)).find("leaves the board"), std::string::npos);

    // A chain that starts on cell 30.
    header = Body(r).substr(0, 10);
    // Five bits can hold up to 31, but the board's 25 cells end at 24, so 30 can be written and
    // has to be refused.
    header.push_back(static_cast<char>(0b00111100));   // 0, then 30 = 0,1,1,1,1
    header.push_back(static_cast<char>(0));
    EXPECT_NE(Refusal(Code(header)).find("not on the board"), std::string::npos);
}
