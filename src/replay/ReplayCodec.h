// A replay as short URL-safe text: a version byte, the rules version, the seed, the actions in
// a few bits each, an end mark and a CRC-32, in base64url without padding. A chain is a start
// cell and 2 bits a step (a step back the way it came ends it); items name their cell.
// Decoding is strict: anything but a code this game wrote is refused with a reason.
#pragma once
#include "replay/Replay.h"

#include <optional>
#include <string>
#include <string_view>

class ReplayCodec {
public:
    static constexpr uint8_t FormatVersion = 1;
    // Longer text is no replay this game could have written.
    static constexpr std::size_t MaxCodeLength = 1 << 20;

    // The code of `replay`, written into `out` (its old contents replaced, its room reused).
    static void Encode(const Replay& replay, std::string& out);
    static std::string Encode(const Replay& replay);
    // The replay of `code`, or nullopt with the reason in `error`. Checks the form only: whether
    // each chain is legal on its board is for ReplayGame to say. A replay of other rules is
    // refused here, before any of it is played.
    static std::optional<Replay> Decode(std::string_view code, std::string& error);
    // The code of raw bytes (header and actions as Encode lays them out) with their checksum
    // added: how the fuzzer and tests make codes the encoder never would.
    static std::string Seal(std::string bytes);
    // The code in a link ("…#r=CODE") or a line of a file, without the surrounding spaces.
    static std::string_view CodeOf(std::string_view text);
};
