// Component lifecycle: wake before start, enable/disable on activation, destroy at frame end.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// One log for all probes, in the order the calls came. It outlives each fixture object, so it has
// to be emptied between tests.
std::vector<std::string> calls;

// Writes each lifecycle call to the shared log as "tag.Event", so a test can compare the order
// across several entities in one list. Updates are only counted, since they come every frame and
// would swamp the log.
class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    int updates = 0;
    // When set, this entity is activated from inside Start, which changes the set of active
    // components while the engine is starting them. Null means Start only logs.
    Entity* activateOnStart = nullptr;
protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override {
        calls.push_back(tag + ".Start");
        if (activateOnStart) activateOnStart->SetActive(true);
    }
    void Update() override { ++updates; }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { calls.push_back(tag + (p ? ".Pause" : ".Resume")); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Engine engine;
};
}

// The hidden entity gets its component while still active and is switched off before the builder
// returns. That it logs nothing shows that waking waits for the whole scene to be built. The
// others wake parent first, each with Awake directly followed by OnEnable.
TEST_F(LifecycleTest, SceneWakesEveryComponentBeforeAnyStarts) {
    engine.RegisterScene("S", [] {
        Entity* a = Entity::Create("a");
        a->AddComponent<Probe>("a");
        Entity* b = Entity::Create("b", a);
        b->AddComponent<Probe>("b");
        Entity* hidden = Entity::Create("hidden");
        hidden->AddComponent<Probe>("hidden");
        hidden->SetActive(false);
    });
    engine.LoadSceneNow("S");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    // Loading has woken the components but started none. Clearing here leaves the list to what the
    // first step adds.
    calls.clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start"}));
    calls.clear();
    engine.Step(1.0f / 60);
    EXPECT_TRUE(calls.empty()) << "Start runs once";
}

TEST_F(LifecycleTest, ActivationEnablesAndWakesLazily) {
    Entity* parent = Entity::Create("p");
    Entity* child = Entity::Create("c", parent);
    // The flag goes off before the component is added, so its Awake is still owed when the entity
    // is first activated.
    child->SetActive(false);
    auto* probe = child->AddComponent<Probe>("c");
    EXPECT_TRUE(calls.empty()) << "an inactive entity's component does not wake";

    child->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();

    parent->SetActive(false);
    // activeInHierarchy depends on the ancestors too, while activeSelf is the entity's own flag.
    // Switching the parent off changes the first and must leave the second, or the child could not
    // come back with its parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    calls.clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(probe->updates, 0) << "inactive components do not update";

    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable"})) << "Awake runs only once";
    engine.Step(1.0f / 60);
    EXPECT_EQ(probe->updates, 1);
}

TEST_F(LifecycleTest, ChildWithOwnFlagOffStaysInactiveWhenParentActivates) {
    Entity* parent = Entity::Create("p");
    parent->SetActive(false);
    Entity* child = Entity::Create("c", parent);
    child->AddComponent<Probe>("c");
    child->SetActive(false);
    // Activation of the parent reaches the child, whose own flag still holds it back. Its probe
    // has never been active, so not even Awake is logged.
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, ComponentEnabledDuringStartGetsStartedTheSameOrNextFrame) {
    // Created ahead of its activator on purpose. It is activated from the other probe's Start in
    // the first step, gets no update in that step, and its single update comes in the second.
    Entity* later = Entity::Create("later");
    later->SetActive(false);
    auto* lateProbe = later->AddComponent<Probe>("late");
    Entity* first = Entity::Create("first");
    first->AddComponent<Probe>("first")->activateOnStart = later;
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(lateProbe->updates, 1) << "a component created before its activator starts in the next frame";
}

TEST_F(LifecycleTest, DestroyHappensAtFrameEndWithDisableThenDestroy) {
    Entity* e = Entity::Create("e");
    e->AddComponent<Probe>("e");
    Entity* child = Entity::Create("child", e);
    child->AddComponent<Probe>("child");
    // Lets both probes wake, start and update first, so that after the clear the log holds nothing
    // but the destruction.
    engine.Step(1.0f / 60);
    calls.clear();
    Entity::Destroy(e);
    EXPECT_TRUE(calls.empty()) << "destroy is deferred";
    // The mark is set at once although the callbacks wait, so code running later in the same frame
    // can already tell that the entity is going away.
    EXPECT_TRUE(e->IsDestroyed());
    engine.Step(1.0f / 60);
    // The whole subtree is disabled before the first OnDestroy, and the parent comes before the
    // child in both passes. The child goes with its parent without a Destroy call of its own.
    EXPECT_EQ(calls, (std::vector<std::string>{"e.OnDisable", "child.OnDisable", "e.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(engine.Find("e"), nullptr);
    EXPECT_EQ(engine.Find("child"), nullptr);
}

TEST_F(LifecycleTest, SceneLoadAppliesAtFrameEndAndKeepsMarkedEntities) {
    int builds = 0;
    engine.RegisterScene("S", [&] {
        ++builds;
        Entity::Create("scenery")->AddComponent<Probe>("scenery");
    });
    engine.LoadSceneNow("S");
    // Created after the load, with nothing but the DontDestroyOnLoad mark to set it apart from the
    // scenery that the next load removes.
    Entity* kept = Entity::Create("kept");
    kept->AddComponent<Probe>("kept");
    engine.DontDestroyOnLoad(kept);
    calls.clear();

    engine.LoadScene("S");
    EXPECT_EQ(builds, 1) << "not during the frame";
    engine.Step(1.0f / 60);
    EXPECT_EQ(builds, 2);
    // LoadSceneNow counts as a load as well, so the total is 2: one immediate and one deferred.
    EXPECT_EQ(engine.SceneLoadCount(), 2u);
    EXPECT_NE(engine.Find("kept"), nullptr);
    // Exactly one: the scenery of the first build is destroyed, while the one from the second
    // build is alive.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "scenery.OnDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "kept.OnDestroy"), 0);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponentsOnly) {
    Entity::Create("on")->AddComponent<Probe>("on");
    Entity* off = Entity::Create("off");
    off->AddComponent<Probe>("off");
    off->SetActive(false);
    // Drops what creating and deactivating the two entities logged, so only the pause calls
    // remain.
    calls.clear();
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"on.Pause", "on.Resume"}));
}

TEST_F(LifecycleTest, BuildScopeDefersWakingUntilReferencesAreSet) {
    // Awake notes whether the reference was already there at that moment. Checking ref after the
    // scope would prove nothing, since it is set by then in any case.
    struct NeedsRef : Component {
        int* ref = nullptr;
        bool sawRef = false;
        void Awake() override { sawRef = ref != nullptr; }
    };
    int value = 0;
    NeedsRef* c = nullptr;
    {
        Engine::BuildScope scope;
        // Inside the scope AddComponent returns before Awake has run, which leaves room to fill in
        // ref on the next line. The scope's end then wakes the component.
        c = Entity::Create("x")->AddComponent<NeedsRef>();
        c->ref = &value;
    }
    EXPECT_TRUE(c->sawRef);
}

TEST_F(LifecycleTest, HiddenComponentWakesWhenActivatedInALaterBuildScope) {
    Entity* e = nullptr;
    {
        Engine::BuildScope scope;
        e = Entity::Create("late");
        e->AddComponent<Probe>("late");
        // Switched off within the scope that created it, so the end of that scope finds nothing to
        // wake.
        e->SetActive(false);
    }
    EXPECT_TRUE(calls.empty());
    {
        Engine::BuildScope scope;
        // The component comes from an earlier scope, so this scope must pick it up through the
        // activation and not through its creation. Otherwise it would stay asleep for good.
        e->SetActive(true);
        EXPECT_TRUE(calls.empty()) << "not inside the scope";
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
    Entity* a = Entity::Create("a");
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalScale({2, 2, 1});
    Entity* b = Entity::Create("b");
    b->transform().SetLocalPosition({14, 4, 0});
    // With true the local values are recomputed against the new parent: x = (14 - 10) / 2 = 2, y =
    // (4 - 0) / 2 = 2 and scale = 1 / 2 = 0.5. The world x is then 10 + 2 * 2 = 14, as before.
    b->transform().SetParent(&a->transform(), true);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 2);
    EXPECT_FLOAT_EQ(b->transform().localPosition().y, 2);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(b->transform().position().x, 14);
    // Detaching does the reverse: y = 2 * 2 = 4 and scale = 0.5 * 2 = 1, so a round trip ends
    // where it began.
    b->transform().SetParent(nullptr, true);
    EXPECT_FLOAT_EQ(b->transform().position().y, 4);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1);
}
