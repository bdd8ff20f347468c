// Entity pools: built when the registry wakes, last in first out, growth with its warning, the
// release rule for untagged entities, and that a pool never moves what it hands back.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "os/Log.h"
#include "view/EntityType.h"
#include "view/PoolCtrl.h"
#include "view/PoolEntityCtrl.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Counts its enables, so a test can see that a copy is enabled before the caller gets it.
struct EnableProbe : Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// Makes a template that builds a parent with a probe and one child. The name is captured by value
// because the pool calls the template after this function has returned.
EntityTemplate Template(std::string name) {
    return [name] {
        Engine::BuildScope scope;
        Entity* e = Entity::Create(name);
        e->AddComponent<EnableProbe>();
        Entity::Create(name + "Child", e);
        return e;
    };
}

// Each test builds its own registry from a list of rows, then asks for and releases entities while
// the captured log shows what was reported. No board, theme or art is needed, as the templates are
// plain probes.
class PoolCtrlTest : public ::testing::Test {
protected:
    // The rows are assigned after AddComponent, so the build scope has to stay open until then:
    // waking makes the pools from poolDataArray. The scope closes on return, so the caller gets a
    // registry that is already filled.
    PoolCtrl* Build(std::vector<PoolData> rows) {
        Engine::BuildScope scope;
        Entity* e = Entity::Create("PoolCtrl");
        auto* pools = e->AddComponent<PoolCtrl>();
        pools->poolDataArray = std::move(rows);
        return pools;
    }
    const MemoryLogSink& Log() const { return logs.sink; }

    // Declared before the engine, so it is destroyed after it and still captures what the engine
    // logs while starting up or shutting down.
    ScopedLogCapture logs;
    Engine engine;
};
}

TEST_F(PoolCtrlTest, WakingBuildsEveryRowHiddenAndTagged) {
    PoolCtrl* pools = Build({{EntityType::Block, Template("Block"), 3}, {EntityType::Digit, Template("Digit"), 2}});
    ASSERT_EQ(PoolCtrl::Instance, pools);
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Block), 3);
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Digit), 2);
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Line), 0);

    int copies = 0;
    for (const auto& root : engine.Roots()) {
        // The registry's own entity is a root as well but has no tag, so it is skipped. The
        // templates' children are not roots, which leaves 3 + 2 = 5 copies.
        const auto* tag = root->GetComponent<PoolEntityCtrl>();
        if (!tag) continue;
        ++copies;
        EXPECT_FALSE(root->activeSelf()) << root->name;
        EXPECT_EQ(tag->GetEntityType(), root->name == "Block" ? EntityType::Block : EntityType::Digit);
    }
    EXPECT_EQ(copies, 5) << "copies sit at the top level of the scene";
    EXPECT_TRUE(Log().lines.empty());
}

// The available copies work as a stack: a is released first and b second, so b comes out first and
// a after it.
TEST_F(PoolCtrlTest, GetHandsOutTheLastReleasedFirstAndEnablesIt) {
    PoolCtrl* pools = Build({{EntityType::Block, Template("Block"), 2}});
    Entity* a = pools->GetObject(EntityType::Block);
    Entity* b = pools->GetObject(EntityType::Block);
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->GetComponent<EnableProbe>()->enables, 2) << "woken with the template, enabled again when handed out";

    pools->ReleaseObject(a);
    pools->ReleaseObject(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Block), 2);
    EXPECT_EQ(pools->GetObject(EntityType::Block), b);
    EXPECT_EQ(pools->GetObject(EntityType::Block), a);
    EXPECT_TRUE(Log().lines.empty()) << "no growth while copies are available";
}

// A request to a pool with nothing available makes one copy and hands it straight out, so the
// available count stays at 0. The Block row starts with none, so its first request already warns,
// with total 1.
TEST_F(PoolCtrlTest, AnEmptyPoolGrowsByOneAndWarnsWithItsNewTotal) {
    PoolCtrl* pools = Build({{EntityType::Block, Template("Block"), 0}, {EntityType::CoinUI, Template("CoinUI"), 1}});

    Entity* first = pools->GetObject(EntityType::Block);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    ASSERT_EQ(Log().lines.size(), 1u);
    EXPECT_EQ(Log().lines[0].level, LogLevel::Warning);
    EXPECT_EQ(Log().lines[0].text, "Add To Pool: Block : 1");

    // The first copy is still out, so this request has to make another, and the total becomes 2.
    EXPECT_NE(pools->GetObject(EntityType::Block), first);
    EXPECT_TRUE(Log().Contains("Add To Pool: Block : 2")) << "the total counts the copies handed out";

    pools->GetObject(EntityType::CoinUI);   // the one made up front
    EXPECT_FALSE(Log().ContainsPart("CoinUI"));
    // The prepared copy is now in use, so this request grows the pool from 1 to 2.
    pools->GetObject(EntityType::CoinUI);
    EXPECT_TRUE(Log().Contains("Add To Pool: CoinUI : 2"));
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Block), 0);
}

TEST_F(PoolCtrlTest, KindsWithoutAPoolGiveNothingAndLogNothing) {
    PoolCtrl* pools = Build({{EntityType::Block, Template("Block"), 1}});
    // Coin is a proper kind that merely has no row here, and 42 lies outside the named kinds; both
    // are treated like Invalid.
    for (EntityType kind : {EntityType::Invalid, EntityType::Coin, static_cast<EntityType>(42)}) {
        EXPECT_EQ(pools->GetObject(kind), nullptr);
        EXPECT_EQ(pools->GetAvaiableCount(kind), 0);
        pools->LogTest(kind);
    }
    EXPECT_TRUE(Log().lines.empty());
}

// The release rule needs a tag whose kind has a pool. An entity with no tag, an Invalid tag or a
// kind without a row is refused with one Info line and stays active under its parent.
TEST_F(PoolCtrlTest, ReleasingWhatNoPoolOwnsLogsAndLeavesItAsItWas) {
    PoolCtrl* pools = Build({{EntityType::Block, Template("Block"), 1}});
    Entity* container = Entity::Create("container");

    Entity* untagged = Entity::Create("untagged", container);
    Entity* invalid = Entity::Create("invalid", container);
    invalid->AddComponent<PoolEntityCtrl>();   // tag left at Invalid
    Entity* coin = Entity::Create("coin", container);
    coin->AddComponent<PoolEntityCtrl>()->SetEntityType(EntityType::Coin);   // no Coin pool

    for (Entity* e : {untagged, invalid, coin}) {
        // Cleared for each entity, so the count of one line below belongs to this release alone.
        logs.sink.Clear();
        pools->ReleaseObject(e);
        ASSERT_EQ(Log().lines.size(), 1u) << e->name;
        EXPECT_EQ(Log().lines[0].level, LogLevel::Info);
        EXPECT_EQ(Log().lines[0].text, "Object Is Not In Pool");
        EXPECT_TRUE(e->activeInHierarchy()) << e->name;
        EXPECT_EQ(e->parent(), container) << e->name;
    }
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Block), 1);
}

// In the line, u counts the copies handed out and a those available. The name is that of the first
// handed out, or else of the first available; with neither, as for the empty Line pool, it is xxx.
TEST_F(PoolCtrlTest, LogTestNamesTheFirstHandedOutThenTheFirstAvailable) {
    PoolCtrl* pools = Build({{EntityType::Line, Template("Line"), 0}, {EntityType::Coin, Template("Coin"), 2}});
    pools->LogTest(EntityType::Line);
    EXPECT_EQ(Log().lines.back().text, "xxx : u: 0, a: 0");
    EXPECT_EQ(Log().lines.back().level, LogLevel::Info);

    pools->LogTest(EntityType::Coin);
    EXPECT_EQ(Log().lines.back().text, "Coin : u: 0, a: 2");

    Entity* used = pools->GetObject(EntityType::Coin);
    // Renamed so the text shows which copy was picked: the one in use, not the available one still
    // called Coin.
    used->name = "CoinInUse";
    pools->LogTest(EntityType::Coin);
    EXPECT_EQ(Log().lines.back().text, "CoinInUse : u: 1, a: 1");
}

// Releasing hides the entity but resets neither parent, position nor scale. Whoever takes a copy
// must therefore set all of these, as the fixture's TakeBlock does.
TEST_F(PoolCtrlTest, AReleasedEntityComesBackWhereItWasLeft) {
    PoolCtrl* pools = Build({{EntityType::Block, Template("Block"), 1}});
    Entity* board = Entity::Create("board");
    board->transform().SetLocalPosition({10, 0, 0});

    Entity* block = pools->GetObject(EntityType::Block);
    block->transform().SetParent(&board->transform(), false);
    block->transform().SetLocalPosition({1, 2, 0});
    block->transform().SetLocalScale({0.5f, 0.5f, 1});
    pools->ReleaseObject(block);

    EXPECT_EQ(block->parent(), board) << "released still attached, as blocks and lines are";
    EXPECT_FALSE(block->activeInHierarchy());
    ASSERT_EQ(pools->GetObject(EntityType::Block), block);
    EXPECT_EQ(block->parent(), board);
    EXPECT_EQ(block->transform().localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(block->transform().localScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_TRUE(block->activeInHierarchy());
}

// A repeated kind is an error that ends the set-up at that row: pools made earlier keep working,
// while later rows, here Digit, are never reached.
TEST_F(PoolCtrlTest, ASecondRowForAKindStopsTheSetUpThere) {
    PoolCtrl* pools = Build({{EntityType::Block, Template("Block"), 2},
                             {EntityType::Block, Template("Other"), 5},
                             {EntityType::Digit, Template("Digit"), 1}});
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Block), 2) << "the first row's pool stays";
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Digit), 0) << "rows after the bad one get no pool";
    EXPECT_EQ(engine.Find("Other"), nullptr) << "the refused row made no copies";
    ASSERT_EQ(Log().lines.size(), 1u);
    EXPECT_EQ(Log().lines[0].level, LogLevel::Error);
    EXPECT_NE(Log().lines[0].text.find("Block"), std::string::npos);
}

// A template may return null. No copy is then counted as available, and a request gives null to
// the caller, who has to be ready for it.
TEST_F(PoolCtrlTest, TemplatesWithoutAnEntityAreReportedNotHandedOut) {
    PoolCtrl* pools = Build({{EntityType::Digit, [] { return static_cast<Entity*>(nullptr); }, 1}});
    EXPECT_EQ(pools->GetAvaiableCount(EntityType::Digit), 0);
    EXPECT_EQ(pools->GetObject(EntityType::Digit), nullptr);
    EXPECT_GE(Log().lines.size(), 2u);
    EXPECT_EQ(Log().lines[0].level, LogLevel::Error);
}

// A value without a name is written as its number, so 9 gives "9".
TEST(EntityTypeTest, NamesAreTheEnumerationNames) {
    const std::pair<EntityType, const char*> cases[] = {
        {EntityType::Invalid, "Invalid"}, {EntityType::Block, "Block"}, {EntityType::Digit, "Digit"},
        {EntityType::Line, "Line"},       {EntityType::Coin, "Coin"},   {EntityType::CoinUI, "CoinUI"},
        {static_cast<EntityType>(9), "9"},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(EntityTypeName(type), name);
    // Pins the numeric value as well, so reordering the kinds or inserting one before CoinUI fails
    // here.
    EXPECT_EQ(static_cast<int32_t>(EntityType::CoinUI), 5);
}
