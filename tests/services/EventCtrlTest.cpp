// The event bus as the menus use it: subscribe on enable, unsubscribe on disable; raises call
// the listeners registered when the raise began, in order.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "os/Log.h"
#include "services/EventCtrl.h"
#include "services/EventName.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {
// Shared by all handlers so that the order of calls across menus can be seen; the fixture empties
// it before each test.
std::vector<std::string> journal;

// A menu of the usual shape: listens to the reward while enabled.
struct TestMenu : Component {
    // Runs after the call is noted, so a menu that hides itself in here still appears in the
    // journal.
    std::function<void()> onReward;   // what the handler does besides noting the call
    void OnEnable() override {
        EventCtrl::Instance->AddListener(EventName::VideoAdsRewarded, this, &TestMenu::OnEvent_VideoAdsRewarded);
    }
    void OnDisable() override {
        EventCtrl::Instance->RemoveListener(EventName::VideoAdsRewarded, this, &TestMenu::OnEvent_VideoAdsRewarded);
    }
    // Takes the sender and the argument, while the closed handler below takes nothing; the bus
    // accepts both forms.
    void OnEvent_VideoAdsRewarded(const void* sender, const void* arg) {
        journal.push_back(entity().name);
        if (onReward) onReward();
    }
    void OnEvent_VideoAdsClosed() { journal.push_back(entity().name + " closed"); }
};

// Handlers declared on a base class, registered by a derived owner.
struct BaseMenu : Component {
    void OnEvent_VideoAdsClosed(const void*, const void*) { journal.push_back("base"); }
};
// Adds nothing of its own, so the handler pointer belongs to the base while the owner is of the
// derived type.
struct DerivedMenu : BaseMenu {};

class EventCtrlTest : public ::testing::Test {
protected:
    EventCtrlTest() {
        journal.clear();
        // The bus comes before any menu, because a menu subscribes through the bus instance as
        // soon as it is enabled.
        bus = Entity::Create("EventCtrl")->AddComponent<EventCtrl>();
    }
    // The new menu is already subscribed when this returns, so the order of these calls is the
    // order of listening.
    TestMenu* Menu(const char* name) { return Entity::Create(name)->AddComponent<TestMenu>(); }
    void Reward() { bus->TriggerEvent(EventName::VideoAdsRewarded, nullptr, nullptr); }

    ScopedLogCapture logs;
    Engine engine;
    EventCtrl* bus = nullptr;
};
}

TEST_F(EventCtrlTest, ListenersAreCalledInTheOrderTheySubscribed) {
    Menu("Continue");
    Menu("GameOver");
    Menu("Shop");
    Reward();
    EXPECT_EQ(journal, (std::vector<std::string>{"Continue", "GameOver", "Shop"}));
}

TEST_F(EventCtrlTest, AddAndRemoveLogTheEventAndTheOwner) {
    TestMenu* shop = Menu("Shop");
    const std::string owner = shop->ToString();
    EXPECT_NE(owner.find("Shop"), std::string::npos);
    // Exactly one line: creating the bus logs nothing, and the menu's subscription logs once.
    ASSERT_EQ(logs.sink.lines.size(), 1u);
    EXPECT_EQ(logs.sink.lines[0].level, LogLevel::Info);
    EXPECT_EQ(logs.sink.lines[0].text, "AddListener: VideoAdsRewarded : " + owner);

    shop->entity().SetActive(false);
    EXPECT_EQ(logs.sink.lines.back().text, "RemoveListener: VideoAdsRewarded : " + owner);

    // Removing what is not there, even from an event never named, still says so.
    bus->RemoveListener("NoSuchEvent", shop, &TestMenu::OnEvent_VideoAdsRewarded);
    EXPECT_EQ(logs.sink.lines.back().text, "RemoveListener: NoSuchEvent : " + owner);
    EXPECT_EQ(bus->ListenerCount("NoSuchEvent"), 0u);
}

TEST_F(EventCtrlTest, AHandlerThatUnsubscribesItselfDoesNotDisturbTheRaise) {
    TestMenu* first = Menu("Continue");
    TestMenu* second = Menu("GameOver");
    // The list changes while it is being called. Walking the live list by position would move
    // GameOver into the freed place and skip it.
    first->onReward = [first] { first->entity().SetActive(false); };   // hides itself
    Reward();
    EXPECT_EQ(journal, (std::vector<std::string>{"Continue", "GameOver"}));

    journal.clear();
    Reward();
    // The removal takes effect from the next raise on.
    EXPECT_EQ(journal, (std::vector<std::string>{"GameOver"}));
    (void)second;
}

TEST_F(EventCtrlTest, ARaiseCallsTheListenersItBeganWith) {
    TestMenu* first = Menu("Continue");
    TestMenu* second = Menu("GameOver");
    TestMenu* late = nullptr;
    // The first handler hides the second menu and opens a third: neither change counts now.
    first->onReward = [&] {
        // GameOver is already disabled when its turn comes and is still called, so a handler can
        // run on a hidden menu.
        second->entity().SetActive(false);
        // The handler runs in both raises; the check keeps the second one from opening another
        // Shop.
        if (!late) late = Menu("Shop");
    };
    Reward();
    EXPECT_EQ(journal, (std::vector<std::string>{"Continue", "GameOver"}));

    journal.clear();
    Reward();
    // Now both changes count: GameOver has left, and Shop, added during the first raise, comes
    // after Continue.
    EXPECT_EQ(journal, (std::vector<std::string>{"Continue", "Shop"}));
}

TEST_F(EventCtrlTest, AMenuDisabledAndEnabledAgainHearsEachEventOnce) {
    TestMenu* shop = Menu("Shop");
    shop->entity().SetActive(false);
    Reward();
    EXPECT_TRUE(journal.empty()) << "a disabled menu does not react";
    shop->entity().SetActive(true);
    Reward();
    EXPECT_EQ(journal, (std::vector<std::string>{"Shop"}));
    // Enabling again adds one entry, not a second beside an old one, which would make the menu
    // react twice to a reward.
    EXPECT_EQ(bus->ListenerCount(EventName::VideoAdsRewarded), 1u);
}

TEST_F(EventCtrlTest, AnUnknownEventDoesNothingAndLogsNothing) {
    Menu("Shop");
    // The menu's own subscription was logged, so the capture is emptied before the silent raises.
    logs.sink.Clear();
    // This name was never registered. The next one is a known name without a listener, raised in
    // the short form without sender and argument.
    bus->TriggerEvent("VideoAdsFailed", nullptr, nullptr);
    bus->TriggerEvent(EventName::VideoAdsClosed);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(logs.sink.lines.empty());
}

TEST_F(EventCtrlTest, AnEventWhoseListenersLeftStaysAndIsReused) {
    TestMenu* shop = Menu("Shop");
    shop->entity().SetActive(false);
    Reward();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus->ListenerCount(EventName::VideoAdsRewarded), 0u);
    // Subscribing again after the list ran empty must work as it did the first time.
    shop->entity().SetActive(true);
    Reward();
    EXPECT_EQ(journal, (std::vector<std::string>{"Shop"}));
}

TEST_F(EventCtrlTest, RemovalMatchesOwnerAndOperationTogether) {
    TestMenu* a = Menu("A");
    TestMenu* b = Menu("B");
    // The list is now A's reward handler, B's reward handler, A's closed handler. Taking out the
    // first leaves B and then "A closed", in that order.
    bus->AddListener(EventName::VideoAdsRewarded, a, &TestMenu::OnEvent_VideoAdsClosed);
    // a's other handler, and b's registration of the same handler, stay.
    bus->RemoveListener(EventName::VideoAdsRewarded, a, &TestMenu::OnEvent_VideoAdsRewarded);
    Reward();
    EXPECT_EQ(journal, (std::vector<std::string>{"B", "A closed"}));
    (void)b;
}

TEST_F(EventCtrlTest, SenderAndArgReachTheHandler) {
    struct Probe : Component {
        const void* sender = nullptr;
        const void* arg = nullptr;
        // Both pointers are stored as they come, so the test can compare addresses: the bus hands
        // them on without looking at what they point to.
        void OnEvent(const void* s, const void* a) { sender = s, arg = a; }
    };
    auto* probe = Entity::Create("probe")->AddComponent<Probe>();
    bus->AddListener("Custom", probe, &Probe::OnEvent);
    int s = 1, a = 2;
    bus->TriggerEvent("Custom", &s, &a);
    EXPECT_EQ(probe->sender, &s);
    EXPECT_EQ(probe->arg, &a);
}

TEST_F(EventCtrlTest, AHandlerOfABaseClassIsRemovedThroughTheDerivedOwner) {
    auto* menu = Entity::Create("derived")->AddComponent<DerivedMenu>();
    bus->AddListener(EventName::VideoAdsClosed, menu, &BaseMenu::OnEvent_VideoAdsClosed);
    bus->TriggerEvent(EventName::VideoAdsClosed);
    // Add and remove both name the base class handler with the derived owner, and the two must
    // match for the entry to be found.
    bus->RemoveListener(EventName::VideoAdsClosed, menu, &BaseMenu::OnEvent_VideoAdsClosed);
    bus->TriggerEvent(EventName::VideoAdsClosed);
    // One entry for two raises: the first reached the handler, and the second came after its
    // removal.
    EXPECT_EQ(journal, (std::vector<std::string>{"base"}));
}

TEST_F(EventCtrlTest, TheSceneUnloadUnsubscribesBeforeTheBusGoes) {
    // Menus disable (and unsubscribe) before any component of the scene is destroyed, so
    // the bus is still there for them; afterwards nobody reaches a destroyed bus.
    engine.RegisterScene("Battle", [] {
        Entity::Create("EventCtrl")->AddComponent<EventCtrl>();
        Entity::Create("Shop")->AddComponent<TestMenu>();
    });
    engine.LoadSceneNow("Battle");
    // The second load unloads the first scene, which is the moment when the old menu has to leave
    // the old bus.
    engine.LoadSceneNow("Battle");
    ASSERT_NE(EventCtrl::Instance, nullptr);
    EXPECT_EQ(EventCtrl::Instance->ListenerCount(EventName::VideoAdsRewarded), 1u) << "only the new menu";
    int removals = 0;
    for (const auto& line : logs.sink.lines)
        if (line.text.starts_with("RemoveListener: VideoAdsRewarded : Shop")) ++removals;
    // Only the first scene's Shop was disabled; the second one is still listening, so a higher
    // count would mean a menu left twice.
    EXPECT_EQ(removals, 1) << "the old menu left the bus as its scene went";
}
