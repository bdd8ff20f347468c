// The game as assistive technology reads it in the page (js/access.js draws it): the board as a
// grid of cells with their numbers and the chain, the score, coins and level as text, the
// controls a finger could reach now as buttons with their translated labels, and short news of
// what happened (a merge, an item, a level, the end of a game) for a polite live region.
//
// Watching costs a few reads a frame; the mirror is built and handed to the page only when it
// changed, at most every SyncInterval while frames run and once more as the page goes to rest.
#pragma once
#include "board/BoardRules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BattleCtrl;

class WebAccess {
public:
    static constexpr double SyncIntervalMs = 100;

    // Before a frame's step: a press the page asked for.
    void ApplyPending();
    // After a frame's step: notes what happened since the last frame.
    void Observe();
    // Hands the mirror to the page if it changed, with any news. `resting`: the page stops
    // taking frames after this one, so it is sent whatever the time since the last.
    void Sync(double nowMs, bool resting);

    // From the page: presses the reachable control of that name at the next frame; false
    // when no such control is reachable now.
    bool QueuePress(const std::string& name);

    // The whole mirror as JSON, as the page gets it (without the news).
    static std::string Describe();

private:
    void Rebase(const BattleCtrl* now);
    void NoteActions(const BattleCtrl& battle);
    void Settle(const BattleCtrl& battle);

    const BattleCtrl* battle = nullptr;
    std::size_t actionsSeen = 0;
    uint64_t replaySeed = 0;
    ValueGrid grid{};              // the values as the last frame left them
    int level = 0;
    int64_t score = 0;
    std::size_t chainSeen = 0;
    bool outOfMoves = false, ended = false;
    std::vector<std::string> move;   // what the move under way did, said once it settles
    std::vector<std::string> news;   // to be said with the next sync

    std::string pendingPress;
    std::string sent;
    double sentAtMs = -1e300;
};
