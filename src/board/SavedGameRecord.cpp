/*
 * Converts an unfinished game to JSON text and back, checking everything on the way in. Writing
 * has two routes: Build makes a JSON tree of the score, price, continue flag and blocks, while
 * WriteText appends the text by hand and can also add the seed, move number and replay. Reading
 * goes from Read to FromJson, which checks the board members in turn and stops at the first bad
 * one with a reason. The replay members come last, and damage there costs only the replay, not the
 * board.
 */
#include "board/SavedGameRecord.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace {

constexpr int CellCount = BoardConst::RowNum * BoardConst::ColNum;

// A power of two has a single bit set, so clearing its lowest set bit leaves 0: 8 & 7 is 0, but 12
// & 11 is 8. The lower bound is needed as well, because 0 and 1 would pass the bit test.
bool IsPowerOfTwoNumber(int64_t n) { return n >= 2 && n <= BoardConst::MaxBlockNumber && (n & (n - 1)) == 0; }

// The member as a 64-bit integer when it is a JSON integer that fits.
std::optional<int64_t> IntegerMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // Unsigned values are tested first because is_number_integer is true for them too; without
    // this branch, a value above the int64_t maximum would be converted to a wrong, possibly
    // negative, number. A float such as 2.0 matches neither branch and is refused.
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(value);
    }
    if (it->is_number_integer()) return it->get<int64_t>();
    return std::nullopt;
}

// Strict about type: a 0 or 1 in place of false or true counts as missing.
std::optional<bool> BoolMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// Checks one array element and puts it in its cell. The cell is written only after every check has
// passed, and `index` serves just to name the element in `problem`.
bool ReadBlock(const Json& element, std::size_t index, DataGrid& blocks, std::string& problem) {
    const std::string where = "block " + std::to_string(index);
    if (!element.is_object()) {
        problem = where + " is not an object";
        return false;
    }
    const auto row = IntegerMember(element, "row");
    const auto col = IntegerMember(element, "col");
    // The range is checked on the 64-bit values, before they become array indexes below.
    if (!row || !col || *row < 0 || *row >= BoardConst::RowNum || *col < 0 || *col >= BoardConst::ColNum) {
        problem = where + " has no cell on the board";
        return false;
    }
    const auto hasCoin = BoolMember(element, "hasCoin");
    if (!hasCoin) {
        problem = where + " has no boolean \"hasCoin\"";
        return false;
    }
    const auto number = IntegerMember(element, "curNumber");
    if (!number || !IsPowerOfTwoNumber(*number)) {
        problem = where + " has no power of two from 2 up as \"curNumber\"";
        return false;
    }
    BlockData& cell = blocks[static_cast<std::size_t>(*row)][static_cast<std::size_t>(*col)];
    // The grid starts out empty and only numbers from 2 up are stored, so a filled cell means an
    // earlier element already claimed it.
    if (!cell.IsEmpty()) {
        problem = where + " repeats the cell [" + std::to_string(*row) + ", " + std::to_string(*col) + "]";
        return false;
    }
    cell = BlockData(static_cast<int>(*number), *hasCoin);
    return true;
}

bool IsReplayText(const std::string& text) {
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes. An empty text passes.
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

std::optional<uint64_t> HexSeed(const Json& record) {
    const auto it = record.find("seed");
    if (it == record.end() || !it->is_string()) return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    // Sixteen hex digits are exactly 64 bits, so the parse below cannot overflow.
    if (text.size() != 16) return std::nullopt;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so success alone is
    // not enough: the end must also be the end of the text.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The seed, move number and replay: all three or none. A record without them restores as a
// game with no replay; one with them damaged does the same and says why.
void ReadReplayMembers(const Json& record, SavedGameRecord::Contents& contents) {
    // One member present is enough to expect all three, so a record holding just a seed gets a
    // replayProblem instead of passing as an older one.
    const bool any = record.contains("seed") || record.contains("moveNumber") || record.contains("replay");
    if (!any) return;
    const auto seed = HexSeed(record);
    const auto replay = record.find("replay");
    const auto move = IntegerMember(record, "moveNumber");
    if (!seed) {
        contents.replayProblem = "\"seed\" is not 16 hex digits";
        return;
    }
    // Compared as 64-bit, so 4294967296 is refused here rather than becoming 0 in the cast below.
    if (!move || *move < 0 || *move > std::numeric_limits<uint32_t>::max()) {
        contents.replayProblem = "\"moveNumber\" is not a 32-bit integer from 0 up";
        return;
    }
    if (replay == record.end() || !replay->is_string() || !IsReplayText(replay->get_ref<const std::string&>())) {
        contents.replayProblem = "\"replay\" is not a replay code";
        return;
    }
    // Assigned only once all three have passed, so a damaged record leaves `seed` empty, which
    // WriteText takes as having no replay to write.
    contents.seed = *seed;
    contents.moveNumber = static_cast<uint32_t>(*move);
    contents.replay = replay->get<std::string>();
}

} // namespace

Json SavedGameRecord::Build(int64_t score, int itemPrice, bool didUseContinue, const DataGrid& blocks) {
    Json record = Json::object();
    record["score"] = score;
    record["itemPrice"] = itemPrice;
    record["didUseContinue"] = didUseContinue;
    Json list = Json::array();
    for (int r = 0; r < BoardConst::RowNum; ++r) {
        for (int c = 0; c < BoardConst::ColNum; ++c) {
            const BlockData& cell = blocks[r][c];
            // Empty cells are left out, so a board with gaps gives a shorter list, which FromJson
            // refuses.
            if (cell.IsEmpty()) continue;
            Json block = Json::object();
            block["row"] = r;
            block["col"] = c;
            block["hasCoin"] = cell.HasCoin();
            block["curNumber"] = cell.Number();
            list.push_back(std::move(block));
        }
    }
    record["blocks"] = std::move(list);
    return record;
}

namespace {
template <class Int> void AppendInt(std::string& out, Int value) {
    // Enough for any 64-bit integer, which takes at most 20 characters with its sign. to_chars
    // adds no terminator, hence the append by range.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}
void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }
}  // namespace

void SavedGameRecord::WriteText(const Contents& record, std::string& out) {
    // The longest record: 20-digit score, 10-digit price, every cell a 10-digit number.
    // The longest record, with room for the replay of a long game (a 1 000-move one is
    // about 2 000 characters).
    constexpr std::size_t Longest = 80 + CellCount * 60 + 80 + 2048;
    // The replay's length comes on top of the fixed allowance. With a capacity of 4000 and 4010
    // needed, 8000 is reserved, so the next few moves fit without another allocation.
    const std::size_t needed = Longest + record.replay.size();
    out.clear();
    // Room grows by doubling: a replay a little longer each move does not cost a new buffer each.
    if (out.capacity() < needed) out.reserve(std::max(needed, 2 * out.capacity()));
    out += "{\"score\":";
    AppendInt(out, record.score);
    out += ",\"itemPrice\":";
    AppendInt(out, record.itemPrice);
    out += ",\"didUseContinue\":";
    AppendBool(out, record.didUseContinue);
    out += ",\"blocks\":[";
    // Tracks the first block written, not the first cell visited, since skipped empty cells must
    // not leave a leading comma.
    bool first = true;
    for (int r = 0; r < BoardConst::RowNum; ++r) {
        for (int c = 0; c < BoardConst::ColNum; ++c) {
            const BlockData& cell = record.blocks[r][c];
            if (cell.IsEmpty()) continue;
            out += first ? "{\"row\":" : ",{\"row\":";
            first = false;
            AppendInt(out, r);
            out += ",\"col\":";
            AppendInt(out, c);
            out += ",\"hasCoin\":";
            AppendBool(out, cell.HasCoin());
            out += ",\"curNumber\":";
            AppendInt(out, cell.Number());
            out += '}';
        }
    }
    out += ']';
    // The seed decides for all three members; without it, the move number and replay are not
    // written even if set.
    if (record.seed) {
        char seed[17];
        // Zero padding keeps the width HexSeed insists on: 255 becomes 00000000000000ff. The 17th
        // char is for the terminator.
        std::snprintf(seed, sizeof seed, "%016llx", static_cast<unsigned long long>(*record.seed));
        out += ",\"seed\":\"";
        out += seed;
        out += "\",\"moveNumber\":";
        AppendInt(out, record.moveNumber);
        out += ",\"replay\":\"";
        out += record.replay;   // base64url: nothing to escape
        out += '"';
    }
    out += '}';
}

std::optional<SavedGameRecord::Contents> SavedGameRecord::Read(std::string_view text, std::string& problem) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of throwing.
    Json record = Json::parse(text, nullptr, false);
    if (record.is_discarded()) {
        problem = "the text is not JSON";
        return std::nullopt;
    }
    return FromJson(record, problem);
}

std::optional<SavedGameRecord::Contents> SavedGameRecord::FromJson(const Json& record, std::string& problem) {
    if (!record.is_object()) {
        problem = "the record is not a JSON object";
        return std::nullopt;
    }
    Contents contents;
    const auto score = IntegerMember(record, "score");
    if (!score || *score < 0) {
        problem = "\"score\" is not an integer from 0 up";
        return std::nullopt;
    }
    contents.score = *score;
    const auto price = IntegerMember(record, "itemPrice");
    // The upper bound is what makes the narrowing to int below lossless.
    if (!price || *price < 1 || *price > std::numeric_limits<int>::max()) {
        problem = "\"itemPrice\" is not a 32-bit integer from 1 up";
        return std::nullopt;
    }
    contents.itemPrice = static_cast<int>(*price);
    const auto continued = BoolMember(record, "didUseContinue");
    if (!continued) {
        problem = "\"didUseContinue\" is not true or false";
        return std::nullopt;
    }
    contents.didUseContinue = *continued;
    const auto blocks = record.find("blocks");
    if (blocks == record.end() || !blocks->is_array()) {
        problem = "\"blocks\" is not an array";
        return std::nullopt;
    }
    // The exact count, together with ReadBlock's refusal of repeated and out-of-range cells,
    // proves the board full: as many distinct cells as the board has must cover it.
    if (blocks->size() != CellCount) {
        problem = "\"blocks\" holds " + std::to_string(blocks->size()) + " blocks, not " + std::to_string(CellCount);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < blocks->size(); ++i)
        if (!ReadBlock((*blocks)[i], i, contents.blocks, problem)) return std::nullopt;
    // Runs after the board is accepted and cannot reject it; a fault here is reported only through
    // replayProblem.
    ReadReplayMembers(record, contents);
    return contents;
}
