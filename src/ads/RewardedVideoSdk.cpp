// Handler lists of the advertising SDK and the installed instance.
#include "ads/RewardedVideoSdk.h"

#include <algorithm>

namespace {
// A function-local static is built on first use, so other static initializers may call this early.
// It owns the installed SDK and stays empty until Install.
std::unique_ptr<RewardedVideoSdk>& Installed() {
    static std::unique_ptr<RewardedVideoSdk> sdk;
    return sdk;
}

// One counter serves both lists and every SDK, starting at 1. An id therefore matches at most one
// entry, which lets RemoveHandler search both lists with it.
RewardedVideoSdk::HandlerId NextHandlerId() {
    static RewardedVideoSdk::HandlerId next = 1;
    return next++;
}

template <class List> void Erase(List& list, RewardedVideoSdk::HandlerId id) {
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}
}

RewardedVideoSdk::HandlerId RewardedVideoSdk::AddRewardedHandler(RewardHandler handler) {
    const HandlerId id = NextHandlerId();
    rewardedHandlers.emplace_back(id, std::move(handler));
    return id;
}

RewardedVideoSdk::HandlerId RewardedVideoSdk::AddClosedHandler(ClosedHandler handler) {
    const HandlerId id = NextHandlerId();
    closedHandlers.emplace_back(id, std::move(handler));
    return id;
}

void RewardedVideoSdk::RemoveHandler(HandlerId id) {
    Erase(rewardedHandlers, id);
    Erase(closedHandlers, id);
}

// Copies first: a handler may add or remove handlers.
void RewardedVideoSdk::RaiseRewarded(const AdReward& reward) {
    // A handler that an earlier one removes during this round still runs from the copy, so
    // whatever it captures must outlive the round.
    const auto handlers = rewardedHandlers;
    for (const auto& [id, handler] : handlers)
        if (handler) handler(reward);
}

void RewardedVideoSdk::RaiseClosed() {
    const auto handlers = closedHandlers;
    for (const auto& [id, handler] : handlers)
        if (handler) handler();
}

RewardedVideoSdk* RewardedVideoSdk::Current() { return Installed().get(); }

// Replacing the SDK destroys the previous one with its handler lists, so pointers taken from
// Current earlier must not be kept.
void RewardedVideoSdk::Install(std::unique_ptr<RewardedVideoSdk> sdk) { Installed() = std::move(sdk); }
