/*
 * Maps each turn state to its enumerator's spelling; a number outside the cases leaves the switch
 * and is printed in decimal.
 */
#include "board/GameSate.h"

std::string ToString(GameSate state) {
    switch (state) {
    case GameSate::WaittingInput: return "WaittingInput";
    case GameSate::ProcessingInput: return "ProcessingInput";
    case GameSate::UsingItem: return "UsingItem";
    case GameSate::Pause: return "Pause";
    case GameSate::GameOver: return "GameOver";
    }
    return std::to_string(static_cast<int32_t>(state));
}
