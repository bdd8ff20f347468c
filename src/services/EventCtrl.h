// The event bus: named events with ordered listeners, raised synchronously. Menus subscribe
// while enabled; the rewarded-video controller raises what happened to a video.
#pragma once
#include "engine/Component.h"
#include "services/EventListener.h"
#include "services/MyEvent.h"
#include <map>
#include <string>
#include <string_view>

class EventCtrl : public Component {
public:
    static EventCtrl* Instance;

    void AddListener(std::string_view eventName, EventListener listener);
    // Logs in every case, also when nothing matched.
    void RemoveListener(std::string_view eventName, const EventListener& listener);
    template <class T, class Operation> void AddListener(std::string_view eventName, T* owner, Operation operation) {
        AddListener(eventName, EventListener(owner, operation));
    }
    template <class T, class Operation> void RemoveListener(std::string_view eventName, T* owner, Operation operation) {
        RemoveListener(eventName, EventListener(owner, operation));
    }
    // Calls exactly the listeners registered when the raise begins, in registration order.
    void TriggerEvent(std::string_view eventName, const void* sender = nullptr, const void* arg = nullptr);
    // Registrations of the event now; 0 for an unknown name.
    std::size_t ListenerCount(std::string_view eventName) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, MyEvent, std::less<>> eventDictionary;
};
