// One named event of the bus: its listeners in the order they were added.
#pragma once
#include "services/EventListener.h"
#include <vector>

class MyEvent {
public:
    void AddListener(EventListener listener) { listeners.push_back(std::move(listener)); }
    // Removes the first registration of that owner and operation, if any.
    void RemoveListener(const EventListener& listener);
    // The listeners as they stand now; a raise calls this copy, so changes made by a handler
    // take effect from the next raise.
    std::vector<EventListener> Snapshot() const { return listeners; }
    std::size_t Count() const { return listeners.size(); }

private:
    std::vector<EventListener> listeners;
};
