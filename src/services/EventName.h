// The names of the events raised on the event bus.
#pragma once
#include <string_view>

class EventName {
public:
    static constexpr std::string_view VideoAdsRewarded = "VideoAdsRewarded";
    static constexpr std::string_view VideoAdsClosed = "VideoAdsClosed";
};
