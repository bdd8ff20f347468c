// Behaviour both stores share: the game cannot tell which one it runs on.
#include "store/MemoryPrefs.h"
#include "os/Json.h"
#include "store/sqlite/SqlitePrefs.h"
#include "store/StoredText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct MemoryMaker {
    std::unique_ptr<PrefsStore> Make() { return std::make_unique<MemoryPrefs>(); }
};

// The folder belongs to the maker, and GoogleTest builds a new fixture per test, so no test sees
// the database of another.
struct SqliteMaker {
    TempDir dir;
    std::unique_ptr<PrefsStore> Make() { return SqlitePrefs::Open(dir / "prefs.sqlite"); }
};

template <typename Maker>
class PrefsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        store = maker.Make();
        ASSERT_NE(store, nullptr);
    }
    // Members are destroyed in reverse order, so the store closes its database before the maker
    // removes the folder that holds it. Swapping these two fields would delete the file under an
    // open store.
    Maker maker;
    std::unique_ptr<PrefsStore> store;
};

using Stores = testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(PrefsStoreTest, Stores);

} // namespace

TYPED_TEST(PrefsStoreTest, AbsentKeysGiveTheDefault) {
    PrefsStore& s = *this->store;
    EXPECT_EQ(s.GetInt("Setting_KeyCoin", 17), 17);
    EXPECT_EQ(s.GetString("Setting_KeySavedGameData", "none"), "none");
    EXPECT_EQ(s.GetString("Setting_KeySavedGameData"), "");
    EXPECT_FALSE(s.HasKey("Setting_KeyCoin"));
}

TYPED_TEST(PrefsStoreTest, IntsAndTextsRoundTripAndOverwrite) {
    PrefsStore& s = *this->store;
    // The default passed below, 9, is not in this list, so a set that was lost cannot pass for a
    // stored value. The two limits catch a store that narrows or widens integers wrongly.
    for (int value : {0, 1, -1, INT_MAX, INT_MIN, 250}) {
        s.SetInt("Setting_KeyCoin", value);
        EXPECT_EQ(s.GetInt("Setting_KeyCoin", 9), value);
    }
    // The explicit length 3 keeps the zero byte and the b after it; built from the bare literal,
    // the string would stop at "a". The empty text must also come back as itself, not as the
    // default.
    const std::string texts[] = {"1625-348-Eng", "", std::string("a\0b", 3), "ünïcødé ✓", std::string(4000, 'x')};
    for (const std::string& text : texts) {
        s.SetString("FirebaseUtil_KeyPlayerId", text);
        EXPECT_EQ(s.GetString("FirebaseUtil_KeyPlayerId", "default"), text);
    }
    EXPECT_TRUE(s.HasKey("Setting_KeyCoin"));
    EXPECT_TRUE(s.HasKey("FirebaseUtil_KeyPlayerId"));
}

TYPED_TEST(PrefsStoreTest, AKeyHoldsOneTypeAndTheOtherTypeReadsAsDefault) {
    PrefsStore& s = *this->store;
    // The last set decides the type of a key: text replaces the integer and the other way round,
    // with no conversion. HasKey does not look at the type, so it stays true throughout.
    s.SetInt("k", 42);
    EXPECT_EQ(s.GetString("k", "dflt"), "dflt");   // not "42"
    s.SetString("k", "42");
    EXPECT_EQ(s.GetInt("k", -1), -1);              // not 42
    EXPECT_EQ(s.GetString("k", "dflt"), "42");
    s.SetInt("k", 7);
    EXPECT_EQ(s.GetInt("k", -1), 7);
    EXPECT_EQ(s.GetString("k", "dflt"), "dflt");
    EXPECT_TRUE(s.HasKey("k"));
}

TYPED_TEST(PrefsStoreTest, KeysAreExactAndCaseSensitive) {
    PrefsStore& s = *this->store;
    s.SetInt("Setting_KeyBoughtThemeId_1", 1);
    // The three probes are a prefix of the stored key, the same key in lower case and a longer key
    // that starts with it. They would catch prefix matching or a comparison that ignores case.
    EXPECT_FALSE(s.HasKey("Setting_KeyBoughtThemeId_"));
    EXPECT_FALSE(s.HasKey("setting_keyboughtthemeid_1"));
    EXPECT_FALSE(s.HasKey("Setting_KeyBoughtThemeId_10"));
    s.SetInt("", 5);
    EXPECT_EQ(s.GetInt("", 0), 5);
}

TYPED_TEST(PrefsStoreTest, CheckedReadsTellAbsentFromFound) {
    PrefsStore& s = *this->store;
    int n = 9;
    std::string text = "untouched";
    EXPECT_EQ(s.ReadInt("k", n), PrefsRead::Absent);
    EXPECT_EQ(s.ReadString("k", text), PrefsRead::Absent);
    s.SetInt("k", 0);
    // A stored 0 is Found and overwrites the 9, which is what a plain read with a default of 0
    // could not tell apart from an absent key. When the result is Absent, the output argument
    // keeps its old value.
    EXPECT_EQ(s.ReadInt("k", n), PrefsRead::Found);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(s.ReadString("k", text), PrefsRead::Absent) << "an integer is no text";
    EXPECT_EQ(text, "untouched");
    s.SetString("t", "");
    EXPECT_EQ(s.ReadString("t", text), PrefsRead::Found);
    EXPECT_EQ(text, "");
}

TYPED_TEST(PrefsStoreTest, ABatchIsSeenWhileItRunsAndKeptWhenItsOutermostScopeEnds) {
    PrefsStore& s = *this->store;
    s.SetInt("coins", 1000);
    {
        PrefsBatch outer(s);
        s.SetInt("coins", 0);
        {
            PrefsBatch inner(s);
            s.SetInt("Setting_KeyBoughtThemeId_3", 1);
        }
        // The inner scope has ended but the outer one is still open: its sets must be readable
        // here although the batch is not finished yet.
        EXPECT_EQ(s.GetInt("coins", -1), 0);
        EXPECT_EQ(s.GetInt("Setting_KeyBoughtThemeId_3", 0), 1);
    }
    EXPECT_EQ(s.GetInt("coins", -1), 0);
    EXPECT_EQ(s.GetInt("Setting_KeyBoughtThemeId_3", 0), 1);
    s.SetInt("after", 2);   // back to one write per set
    EXPECT_EQ(s.GetInt("after", 0), 2);
}

TYPED_TEST(PrefsStoreTest, AnAbandonedBatchKeepsNoneOfItsSetsAtAnyDepth) {
    PrefsStore& s = *this->store;
    s.SetInt("coins", 1000);
    s.SetString("saved", "board A");
    {
        PrefsBatch outer(s);
        s.SetInt("coins", 975);
        s.SetString("saved", "board B");
        s.SetInt("new key", 5);
        {
            PrefsBatch inner(s);
            s.SetInt("coins", 950);
            // Abandoning the inner batch condemns the outer one as well, and the set to 900 that
            // follows is dropped with the rest. Coins therefore return to 1000, the value before
            // the outer batch, not to 975.
            inner.Abandon();
            s.SetInt("coins", 900);
        }
    }
    EXPECT_EQ(s.GetInt("coins", -1), 1000);
    EXPECT_EQ(s.GetString("saved", ""), "board A");
    EXPECT_FALSE(s.HasKey("new key"));
    // The next batch starts clean.
    {
        PrefsBatch again(s);
        s.SetInt("coins", 10);
    }
    EXPECT_EQ(s.GetInt("coins", -1), 10);
}

// Batch after batch, as moves make them: keys in another order, a key that changes type, a
// text that grows. Abandoning the last one still puts back exactly what was there.
TYPED_TEST(PrefsStoreTest, AnAbandonedBatchAfterManyKeptOnesRestoresTheLastKeptValues) {
    PrefsStore& s = *this->store;
    for (int move = 1; move <= 5; ++move) {
        PrefsBatch batch(s);
        if (move % 2) s.SetInt("exp", move);
        // Move 5 is the last one kept, so the saved text ends as 5 * 40 = 200 times 'a' + 5, which
        // is 'f'. Odd moves set "exp" before this text and even ones after it, which varies the
        // order of the keys.
        s.SetString("saved", std::string(static_cast<std::size_t>(move) * 40, 'a' + static_cast<char>(move)));
        if (move % 2 == 0) s.SetInt("exp", move);
        if (move == 3) s.SetString("flip", "text");
        if (move == 4) s.SetInt("flip", 4);
    }
    {
        PrefsBatch batch(s);
        // By now "flip" went from text in move 3 to the integer 4 in move 4. Undoing this batch
        // must bring back the integer and its type, and must remove "fresh", which had no earlier
        // value.
        s.SetString("flip", "again");
        s.SetString("saved", "short");
        s.SetInt("exp", 99);
        s.SetInt("fresh", 1);
        batch.Abandon();
    }
    EXPECT_EQ(s.GetInt("exp", -1), 5);
    EXPECT_EQ(s.GetString("saved", ""), std::string(200, 'f'));
    EXPECT_EQ(s.GetInt("flip", -1), 4);
    EXPECT_FALSE(s.HasKey("fresh"));
}

TEST(Prefs, StoreIsAMemoryStoreUntilOneIsInstalled) {
    // The installed store is shared by the whole process, so the test clears it first and again at
    // the end. Otherwise it would depend on, or leak into, other tests.
    Prefs::Install(nullptr);
    Prefs::SetInt("a", 1);
    EXPECT_NE(dynamic_cast<MemoryPrefs*>(&Prefs::Store()), nullptr);
    EXPECT_EQ(Prefs::GetInt("a", 0), 1);

    auto installed = std::make_unique<MemoryPrefs>();
    // The plain pointer is taken before the move, which empties the unique_ptr. It is used only
    // while the store is installed, before the final Install(nullptr).
    PrefsStore* raw = installed.get();
    Prefs::Install(std::move(installed));
    EXPECT_EQ(&Prefs::Store(), raw);
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetString("b", "x");
    EXPECT_EQ(raw->GetString("b", ""), "x");
    Prefs::Install(nullptr);
}

// The browser's store writes texts as JSON: bytes that are not UTF-8 must not fail the write
// (the page would abort), and what is written must read back as JSON.
TEST(StoredText, BytesThatAreNotUtf8AreReplacedNotFatal) {
    // The bytes EF BF BD are the replacement character U+FFFD in UTF-8. Some literals are split
    // before the letter b because a hex escape takes as many hex digits as follow, and b is one.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"ünï ✓", "\"ünï ✓\""},
        {std::string("a\xff" "b"), "\"a\xEF\xBF\xBD" "b\""},
        {std::string("\xC3"), "\"\xEF\xBF\xBD\""},   // cut off in the middle of a character
        {std::string("q\"\\\n", 4), "\"q\\\"\\\\\\n\""},
    };
    for (const auto& c : cases) {
        const std::string encoded = StoredText::Encode(c.in);
        EXPECT_EQ(encoded, c.out);
        // With false as the last argument the parser reports bad input as a discarded value
        // instead of throwing, so a failure here shows the encoded text.
        EXPECT_FALSE(Json::parse(encoded, nullptr, false).is_discarded()) << encoded;
    }
}
