/*
 * Removes at most one matching listener, so one added twice still hears the event once.
 */
#include "services/MyEvent.h"
#include <algorithm>

void MyEvent::RemoveListener(const EventListener& listener) {
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [&](const EventListener& l) { return l.SameAs(listener); });
    if (it != listeners.end()) listeners.erase(it);
}
