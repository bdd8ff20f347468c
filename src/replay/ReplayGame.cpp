/*
 * Plays a replay through the game's rules to find out whether it is legal and where it ends.
 * Verify decodes the text, Play runs it, and Run feeds the actions to Apply, stopping at the first
 * one refused. The opening board and later blocks are drawn from the seed, so the draws must
 * happen in the same order and under the same move numbers as in the recorded game. Apply checks
 * an action fully before BeginMove saves the board and opens the next move's draws, so a refused
 * action changes nothing.
 */
#include "replay/ReplayGame.h"

#include "os/Json.h"
#include "replay/ReplayCodec.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstdio>

namespace {
constexpr int RowNum = BoardConst::RowNum;
constexpr int ColNum = BoardConst::ColNum;

std::string ActionName(std::size_t index, const ReplayAction& a) {
    // Indexed by Kind, so the order must follow the enum.
    static constexpr const char* names[] = {"chain", "double", "destroy", "undo", "continue"};
    return "action " + std::to_string(index + 1) + " (" + names[static_cast<int>(a.kind)] + ")";
}
} // namespace

ReplayGame::ReplayGame(uint64_t seed) : seed(seed), draws(RandomStream::ForMove(seed, 0)) {
    board = BoardRules::GenBoardData(draws);
    for (const auto& row : board)
        for (const BlockData& cell : row) Note(cell.Number());
}

// Only rises: an undo does not lower it.
void ReplayGame::Note(int number) { biggestBlock = std::max(biggestBlock, number); }

// Call once an action is known to be legal and before the board changes. The draws depend on seed
// and move number only, so when move 5 is undone the next action is move 5 again and meets the
// same draws.
void ReplayGame::BeginMove() {
    history.push_back({board, moveNumber});
    ++moveNumber;
    draws = RandomStream::ForMove(seed, moveNumber);
}

// The emptied cells settle and fill as the board does it: gravity first, then new blocks
// row-major from the bottom-left; then the end of the game is looked for.
void ReplayGame::Refill() {
    BoardRules::ApplyShift(board, BoardRules::GetShiftPlan(BoardRules::ToValueGrid(board)));
    // Each new block takes from the same stream, so another loop order could give another board.
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c)
            if (board[r][c].IsEmpty()) {
                board[r][c] = BoardRules::GenBlockData(draws);
                Note(board[r][c].Number());
            }
    over = BoardRules::IsGameOver(BoardRules::ToValueGrid(board));
}

bool ReplayGame::ApplyChain(const Replay& replay, const ReplayAction& action, std::string& error) {
    const auto cells = replay.CellsOf(action);
    const BlockCoor first = Replay::CellCoor(cells[0]);
    const int number = board[first.row()][first.col()].Number();
    std::array<bool, RowNum * ColNum> used{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const BlockCoor at = Replay::CellCoor(cells[i]);
        if (used[cells[i]]) {
            error = "passes " + at.ToString() + " twice";
            return false;
        }
        used[cells[i]] = true;
        if (board[at.row()][at.col()].Number() != number) {
            error = "reaches " + at.ToString() + ", which holds " + std::to_string(board[at.row()][at.col()].Number()) +
                    ", not " + std::to_string(number);
            return false;
        }
        if (i > 0) {
            const BlockCoor prev = Replay::CellCoor(cells[i - 1]);
            if (std::abs(prev.row() - at.row()) + std::abs(prev.col() - at.col()) != 1) {
                error = "jumps from " + prev.ToString() + " to " + at.ToString();
                return false;
            }
        }
    }
    BeginMove();
    const int count = static_cast<int>(cells.size());
    const BlockCoor target = Replay::CellCoor(cells.back());
    // Every coin on the chain is collected, the target's too.
    const BlockData merged(BoardRules::CalMergedNumber(number, count), false);
    // Leaves out the last cell, which takes the merged block.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        const BlockCoor at = Replay::CellCoor(cells[i]);
        board[at.row()][at.col()] = {};
    }
    board[target.row()][target.col()] = merged;
    Note(merged.Number());
    // One point a block, stopping at the top: the comparison comes before the addition, which
    // could overflow.
    score = score > INT64_MAX - count ? INT64_MAX : score + count;
    ++moves;
    Refill();
    return true;
}

bool ReplayGame::Apply(const Replay& replay, const ReplayAction& action, std::string& error) {
    using Kind = ReplayAction::Kind;
    // Handled before the `over` check, being the one action allowed after game over.
    if (action.kind == Kind::Continue) {
        if (!over || didUseContinue || !BoardRules::CanContinue(BoardRules::ToValueGrid(board))) {
            error = didUseContinue ? "is a second continue"
                    : !over        ? "comes while moves are left"
                                   : "comes on a board where no number shows on three blocks";
            return false;
        }
        // The board saved here is dropped by the next line, but the call is needed for the new
        // move number and the draws that regroup the board.
        BeginMove();
        history.clear();   // no undo reaches back past a continue
        board = BoardRules::RegroupForContinue(board, draws);
        didUseContinue = true;
        over = false;
        return true;
    }
    if (over) {
        error = "comes after the game is over";
        return false;
    }
    if (action.kind == Kind::Chain) return ApplyChain(replay, action, error);
    if (action.kind == Kind::Undo) {
        if (history.empty()) {
            error = "has nothing to undo";
            return false;
        }
        // Takes back the board and move number only; score, moves and the biggest block stay.
        // `over` needs no restoring, as it is false here.
        board = history.back().board;
        moveNumber = history.back().moveNumber;
        history.pop_back();
        ++itemsUsed;
        return true;
    }
    const BlockCoor at = Replay::CellCoor(replay.CellsOf(action)[0]);
    BlockData& cell = board[at.row()][at.col()];
    if (action.kind == Kind::Double) {
        const int doubled = BoardRules::CalDoubledNumber(cell.Number());
        if (doubled == cell.Number()) {
            error = "doubles " + at.ToString() + ", which is at the largest number";
            return false;
        }
        // `cell` refers into `board`, which BeginMove copies and does not replace, so the
        // reference holds. No block is drawn, yet a move number is used.
        BeginMove();
        cell = BlockData(doubled, cell.HasCoin());
        Note(doubled);
        ++itemsUsed;
        return true;
    }
    BeginMove();   // destroy: the block and its coin go, the column settles and refills
    cell = {};
    ++itemsUsed;
    Refill();
    return true;
}

// 64-bit FNV-1a over five bytes a cell, the number lowest byte first and then the coin flag, so
// the result does not depend on the machine's byte order. Printed as 16 hex digits, zeros in front
// included.
std::string ReplayGame::BoardHash(const DataGrid& board) {
    uint64_t h = 0xcbf29ce484222325ULL;
    auto eat = [&h](uint8_t byte) {
        h ^= byte;
        h *= 0x100000001b3ULL;
    };
    for (const auto& row : board)
        for (const BlockData& cell : row) {
            const auto n = static_cast<uint32_t>(cell.Number());
            for (int i = 0; i < 4; ++i) eat(static_cast<uint8_t>(n >> (8 * i)));
            eat(cell.HasCoin() ? 1 : 0);
        }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string ReplayVerdict::ToJson() const {
    Json line = Json::object();
    line["valid"] = valid;
    if (!valid) {
        line["error"] = error;
        return line.dump();
    }
    line["score"] = score;
    line["moves"] = moves;
    line["biggestBlock"] = biggestBlock;
    line["rules"] = rules;
    line["boardHash"] = boardHash;
    return line.dump();
}

ReplayVerdict ReplayCheck::Verify(std::string_view text) {
    ReplayVerdict verdict;
    const auto replay = ReplayCodec::Decode(ReplayCodec::CodeOf(text), verdict.error);
    if (!replay) return verdict;
    return Play(*replay);
}

// Gives the game as it stands after the last action, which need not be over; no actions give the
// opening board. A refusal reads like "action 3 (undo) is not legal: it has nothing to undo".
std::optional<ReplayGame> ReplayCheck::Run(const Replay& replay, std::string& error) {
    ReplayGame game(replay.seed);
    for (std::size_t i = 0; i < replay.actions.size(); ++i) {
        std::string why;
        if (!game.Apply(replay, replay.actions[i], why)) {
            error = ActionName(i, replay.actions[i]) + " is not legal: it " + why;
            return std::nullopt;
        }
    }
    return game;
}

ReplayVerdict ReplayCheck::Play(const Replay& replay) {
    ReplayVerdict verdict;
    const std::optional<ReplayGame> end = Run(replay, verdict.error);
    if (!end) return verdict;
    const ReplayGame& game = *end;
    verdict.valid = true;
    verdict.score = game.Score();
    verdict.moves = game.Moves();
    verdict.biggestBlock = game.BiggestBlock();
    verdict.rules = replay.rules;
    verdict.boardHash = ReplayGame::BoardHash(game.Board());
    return verdict;
}
