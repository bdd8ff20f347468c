// Kinds of pooled scene entities; the value is what a pool tag stores.
#pragma once
#include <cstdint>
#include <string>

enum class EntityType : int32_t {
    Invalid = 0,   // a tag no pool has set; no configuration row names it
    Block = 1,
    Digit = 2,
    Line = 3,
    Coin = 4,
    CoinUI = 5,
};

// The enumeration name as the log writes it ("Block", "CoinUI"); a value outside the
// enumeration gives its number.
std::string EntityTypeName(EntityType type);
