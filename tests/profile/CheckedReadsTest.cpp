// A read the store cannot answer never turns into a write: counters, the record, the report
// queue and the player id keep what they held, instead of a default plus the change.
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "services/FirebaseUtil.h"
#include "store/PrefsStore.h"
#include "store/Settings.h"
#include "support/doubles/UnreadablePrefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// One row names the key that fails, fills it, and runs an update that would normally read it
// first.
struct Case {
    const char* what;
    std::string key;                 // the key whose read fails
    std::function<void()> before;    // what the profile held
    std::function<void()> change;    // the update that must not write over it
};

TEST(CheckedReads, AFailedReadLeavesTheStoredValueAsItWas) {
    Settings withEndpoint;
    withEndpoint.telemetryEndpoint = "https://reports.example.test/db";
    Settings::Install(withEndpoint);
    const std::string queued = R"([{"_p7":"40","_r":"01/01 07:00"}])";
    // The held values are chosen so that a failed read taken as a default would show. A move
    // counter of 5000 read as 0 would be written back as 1, and a record of 500 read as 0 would
    // let 12 replace it.
    const Case cases[] = {
        {"moves", std::string(Statistics::KeyTotalMoves), [] { Prefs::SetInt(Statistics::KeyTotalMoves, 5000); },
         [] { Statistics::RecordMove(3, 16); }},
        {"longest chain", std::string(Statistics::KeyLongestChain), [] { Prefs::SetInt(Statistics::KeyLongestChain, 9); },
         [] { Statistics::RecordMove(3, 16); }},
        {"games played", std::string(Statistics::KeyGamesPlayed), [] { Prefs::SetInt(Statistics::KeyGamesPlayed, 300); },
         [] { Statistics::RecordGameEnd(50); }},
        {"total score", std::string(Statistics::KeyTotalScore), [] { Prefs::SetString(Statistics::KeyTotalScore, "90000"); },
         [] { Statistics::RecordGameEnd(50); }},
        {"coins earned", std::string(Statistics::KeyCoinsEarned), [] { Prefs::SetInt(Statistics::KeyCoinsEarned, 700); },
         [] { Statistics::AddCoinsEarned(2); }},
        {"record", std::string(Setting::KeyRecord), [] { Setting::SetRecord(500); }, [] { Setting::RaiseRecord(12); }},
        {"report queue", FirebaseUtil::KeyReportQueue, [&] { Prefs::SetString(FirebaseUtil::KeyReportQueue, queued); },
         [] { FirebaseUtil::QueueScore(60, false); }},
        {"report counter", FirebaseUtil::KeyPlayCounter, [] { Prefs::SetInt(FirebaseUtil::KeyPlayCounter, 7); },
         [] { FirebaseUtil::QueueScore(60, false); }},
        {"player id", FirebaseUtil::KeyPlayerId, [] { Prefs::SetString(FirebaseUtil::KeyPlayerId, "1234-567-en"); },
         [] { FirebaseUtil::GetPlayerId(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<UnreadablePrefs>();
        // Taken before the pointer is moved; Prefs then owns the object, but it stays at the same
        // address.
        UnreadablePrefs& store = *owned;
        Prefs::Install(std::move(owned));
        FirebaseUtil::ResetForNewRun();
        c.before();
        // Copies just the MemoryPrefs part, which gives a snapshot that has no unreadable keys and
        // does not change with the live store.
        MemoryPrefs held = static_cast<MemoryPrefs&>(store);   // everything as it was
        // Set after the row's values are stored, so the fault meets the update and not the
        // preparation.
        store.unreadable.insert(c.key);
        {
            // The batch ends with this block, so the comparison below sees the store after it has
            // closed.
            auto batch = Prefs::Batch();
            c.change();
        }
        // Lets the key be read again, to see what is really stored.
        store.unreadable.clear();
        std::string now, then;
        // The key is read both as text and as a number, and the success of each read is compared
        // as well as its value. This also catches an update that removed the key or changed its
        // type.
        EXPECT_EQ(store.ReadString(c.key, now), held.ReadString(c.key, then));
        EXPECT_EQ(now, then);
        int nowInt = 0, thenInt = 0;
        EXPECT_EQ(store.ReadInt(c.key, nowInt), held.ReadInt(c.key, thenInt));
        EXPECT_EQ(nowInt, thenInt);
    }
    // Settings and store belong to the whole process, so later tests get plain ones back.
    Settings::Install(Settings{});
    Prefs::Install(std::make_unique<MemoryPrefs>());
}

} // namespace
