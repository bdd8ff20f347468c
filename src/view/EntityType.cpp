/*
 * Maps each kind to fixed text for log messages.
 */
#include "view/EntityType.h"

std::string EntityTypeName(EntityType type) {
    switch (type) {
    case EntityType::Invalid: return "Invalid";
    case EntityType::Block: return "Block";
    case EntityType::Digit: return "Digit";
    case EntityType::Line: return "Line";
    case EntityType::Coin: return "Coin";
    case EntityType::CoinUI: return "CoinUI";
    }
    // Reached only by a value without a case: 9 gives "9".
    return std::to_string(static_cast<int32_t>(type));
}
