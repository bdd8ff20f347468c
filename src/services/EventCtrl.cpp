/*
 * Keeps one MyEvent per event name and publishes the component through Instance, which is null
 * until Awake runs. Adding a listener creates the name's entry on first use; removing, raising and
 * counting only look it up, so an unknown name leaves the map unchanged.
 */
#include "services/EventCtrl.h"
#include "os/Log.h"

EventCtrl* EventCtrl::Instance = nullptr;

void EventCtrl::Awake() {
    Instance = this;
    // Listeners added before Awake are dropped here.
    eventDictionary.clear();
}

void EventCtrl::OnDestroy() {
    // If another EventCtrl has since awoken and taken Instance, destroying this one must not clear
    // it.
    if (Instance == this) Instance = nullptr;
}

void EventCtrl::AddListener(std::string_view eventName, EventListener listener) {
    // Taken before the move below, since the log line still needs the owner's text afterwards.
    const std::string owner = listener.OwnerText();
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) it = eventDictionary.emplace(std::string(eventName), MyEvent{}).first;
    it->second.AddListener(std::move(listener));
    Log::Info("AddListener: " + std::string(eventName) + " : " + owner);
}

void EventCtrl::RemoveListener(std::string_view eventName, const EventListener& listener) {
    // The name's entry stays in the map even when its last listener goes.
    if (auto it = eventDictionary.find(eventName); it != eventDictionary.end()) it->second.RemoveListener(listener);
    Log::Info("RemoveListener: " + std::string(eventName) + " : " + listener.OwnerText());
}

void EventCtrl::TriggerEvent(std::string_view eventName, const void* sender, const void* arg) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) return;
    // A handler may add or remove listeners (a menu hiding itself unsubscribes): this raise
    // calls the listeners it began with.
    const std::vector<EventListener> listeners = it->second.Snapshot();
    for (const EventListener& listener : listeners) listener(sender, arg);
}

std::size_t EventCtrl::ListenerCount(std::string_view eventName) const {
    auto it = eventDictionary.find(eventName);
    return it == eventDictionary.end() ? 0 : it->second.Count();
}
