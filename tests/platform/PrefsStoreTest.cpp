// Behaviour both stores share: the game cannot tell which one it runs on.
#include "platform/MemoryPrefs.h"
#include "platform/SqlitePrefs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct MemoryMaker {
    std::unique_ptr<PrefsStore> Make() { return std::make_unique<MemoryPrefs>(); }
};

// Keeps the directory as a member, so it outlives the call to Make and is there for as long as the
// store uses its file.
struct SqliteMaker {
    TempDir dir;
    std::unique_ptr<PrefsStore> Make() { return SqlitePrefs::Open(dir / "prefs.sqlite"); }
};

template <typename Maker>
class PrefsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        store = maker.Make();
        // A null store is a fatal failure here, and the test body, which dereferences the store,
        // is then not run.
        ASSERT_NE(store, nullptr);
    }
    // Declared before the store, so it is destroyed after it: the database is let go before its
    // directory object.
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
    for (int value : {0, 1, -1, INT_MAX, INT_MIN, 250}) {
        s.SetInt("Setting_KeyCoin", value);
        // The default 9 is not among the values written, so a lost write cannot pass as a stored
        // one.
        EXPECT_EQ(s.GetInt("Setting_KeyCoin", 9), value);
    }
    // The length 3 is given because a plain C string would end at the zero byte; a store has to
    // keep text by length, not by terminator.
    const std::string texts[] = {"1625-348-Eng", "", std::string("a\0b", 3), "ünïcødé ✓", std::string(4000, 'x')};
    for (const std::string& text : texts) {
        s.SetString("FirebaseUtil_KeyPlayerId", text);
        EXPECT_EQ(s.GetString("FirebaseUtil_KeyPlayerId", "default"), text);
    }
    EXPECT_TRUE(s.HasKey("Setting_KeyCoin"));
    EXPECT_TRUE(s.HasKey("FirebaseUtil_KeyPlayerId"));
}

// Writing one type replaces the other under the same key, and nothing is converted on reading:
// after SetInt the text is gone, after SetString the number is.
TYPED_TEST(PrefsStoreTest, AKeyHoldsOneTypeAndTheOtherTypeReadsAsDefault) {
    PrefsStore& s = *this->store;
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
    EXPECT_FALSE(s.HasKey("Setting_KeyBoughtThemeId_"));
    EXPECT_FALSE(s.HasKey("setting_keyboughtthemeid_1"));
    EXPECT_FALSE(s.HasKey("Setting_KeyBoughtThemeId_10"));
    // The empty string is a key like others.
    s.SetInt("", 5);
    EXPECT_EQ(s.GetInt("", 0), 5);
}

TEST(Prefs, StoreIsAMemoryStoreUntilOneIsInstalled) {
    Prefs::Install(nullptr);
    Prefs::SetInt("a", 1);
    EXPECT_NE(dynamic_cast<MemoryPrefs*>(&Prefs::Store()), nullptr);
    EXPECT_EQ(Prefs::GetInt("a", 0), 1);

    auto installed = std::make_unique<MemoryPrefs>();
    PrefsStore* raw = installed.get();
    // Ownership moves to Prefs, while the raw pointer still names the same object and serves until
    // the next Install.
    Prefs::Install(std::move(installed));
    EXPECT_EQ(&Prefs::Store(), raw);
    // Installing starts from the new store's own content; the value set before is not carried
    // over.
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetString("b", "x");
    EXPECT_EQ(raw->GetString("b", ""), "x");
    Prefs::Install(nullptr);
}
