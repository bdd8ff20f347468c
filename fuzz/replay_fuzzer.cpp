// Any bytes as a replay code, and any bytes as the actions behind a well-formed header and
// checksum. Decoding never crashes; what decodes writes back to the very same code; what plays
// through ends on a full board of powers of two, and one that does not says why.
#include "FuzzCheck.h"

#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(std::string_view code) {
    std::string error;
    const auto replay = ReplayCodec::Decode(code, error);
    if (!replay) {
        FuzzCheck(!error.empty(), "a refused code says why");
        return;
    }
    FuzzCheck(ReplayCodec::Encode(*replay) == code, "a code that decodes is the code of what it decodes to");
    std::string why;
    const auto end = ReplayCheck::Run(*replay, why);
    if (!end) {
        FuzzCheck(!why.empty(), "an illegal action is named");
        return;
    }
    for (const auto& row : end->Board())
        for (const BlockData& cell : row) FuzzCheck(IsBlockNumber(cell.Number()), "the board ends full of powers of two");
    FuzzCheck(end->Score() >= end->Moves() * 2, "every chain scores at least two");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        Check(rest);
        return 0;
    }
    // Format and rules of this game, seed from the input's next bytes, then its actions.
    std::string bytes;
    bytes.push_back(static_cast<char>(ReplayCodec::FormatVersion));
    bytes.push_back(static_cast<char>(Replay::CurrentRules));
    bytes.append(rest);
    Check(ReplayCodec::Seal(bytes));
    return 0;
}
