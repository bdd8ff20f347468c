#include "replay/ReplayLink.h"

#include "replay/ReplayCodec.h"

namespace {
std::string& Page() {
    static std::string page = ReplayLink::PublicPage;
    return page;
}
} // namespace

void ReplayLink::SetPage(std::string address) {
    // Whatever followed a '#' was the page's own fragment, not part of its address.
    if (const auto hash = address.find('#'); hash != std::string::npos) address.resize(hash);
    Page() = std::move(address);
}

std::string ReplayLink::For(const Replay& replay) { return Page() + "#r=" + ReplayCodec::Encode(replay); }
