/*
 * Keeps two flags and a display counter in the installed preference store, so every query reads
 * the store afresh and nothing is cached here.
 */
#include "services/SocialUtil.h"

#include "os/OpenUrl.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"

#include <limits>

namespace {
constexpr int NeverRateBtnEvery = 3;

// A missing key reads as 0 and so counts as not set, as does a 2.
bool IsFlagSet(std::string_view key) { return Prefs::GetInt(key, 0) == 1; }
}

std::string SocialUtil::StoreLink() { return std::string(StoreLinkPrefix) + std::string(Setting::PackageName); }

void SocialUtil::Rate() {
    OpenUrl::Open(StoreLink());
    Prefs::SetInt(KeyRated, 1);
}

void SocialUtil::NeverRate() { Prefs::SetInt(KeyNeverRate, 1); }

bool SocialUtil::IsRated() { return IsFlagSet(KeyRated); }

bool SocialUtil::IsNeverRate() { return IsFlagSet(KeyNeverRate); }

int SocialUtil::GetRateDialogDisplayNum() { return Prefs::GetInt(KeyRateDialogDisplayNum, 0); }

// An edited store may hold the largest count already: it stays there rather than overflowing.
void SocialUtil::IncreaseRateDialogDisplayNum() {
    const int count = GetRateDialogDisplayNum();
    Prefs::SetInt(KeyRateDialogDisplayNum, count < std::numeric_limits<int>::max() ? count + 1 : count);
}

// True for counts 0, 3 and 6, false for 1, 2 and 4. At the counter's ceiling, 2147483647, the
// remainder is 1, so the answer stays false.
bool SocialUtil::ShouldDisplayNeverRateBtn() { return GetRateDialogDisplayNum() % NeverRateBtnEvery == 0; }
