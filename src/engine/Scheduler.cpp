#include "engine/Scheduler.h"
#include "engine/Component.h"
#include <algorithm>
#include <cassert>

namespace {
// Waits are measured in float seconds; a microsecond of slack keeps 30 steps of 1/60 s from
// falling just short of half a second.
constexpr double WaitSlack = 1e-6;
}

Scheduler::~Scheduler() { slots.clear(); }

uint64_t Scheduler::Start(Component* host, Task task) {
    if (!task.handle) return 0;
    Slot slot;
    slot.host = host;
    slot.task = std::move(task);
    slot.id = nextId++;
    const uint64_t id = slot.id;
    slots.push_back(std::move(slot));
    ++host->taskCount;
    Run(slots.size() - 1);
    return id;
}

void Scheduler::Run(std::size_t index) {
    const uint64_t id = slots[index].id;
    const uint64_t outer = running;
    running = id;
    Task::Handle leaf = slots[index].task.Leaf();
    leaf.resume();
    running = outer;
    // The vector may have grown while the task ran; find the slot again by position.
    Slot& s = slots[index];
    assert(s.id == id);
    if (s.cancelled || s.task.Done()) Finish(index);
}

void Scheduler::Finish(std::size_t index) {
    Slot& s = slots[index];
    if (!s.host) return;
    --s.host->taskCount;
    s.host = nullptr;
    Task dying = std::move(s.task);   // destroyed after the slot is cleared
    s.id = 0;
    dirty = true;
}

void Scheduler::Stop(uint64_t id) {
    if (id == 0) return;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].id != id) continue;
        if (running == id) slots[i].cancelled = true;   // finished when its step returns
        else Finish(i);
        return;
    }
}

void Scheduler::StopAll(Component* host) {
    for (std::size_t i = 0; i < slots.size() && host->taskCount > 0; ++i) {
        if (slots[i].host != host) continue;
        if (slots[i].cancelled) continue;
        if (running == slots[i].id) slots[i].cancelled = true;
        else Finish(i);
    }
}

bool Scheduler::IsDue(const Task::promise_type& p, uint64_t frame, double gameTime, double realTime) {
    if (frame <= p.waitFrame) return false;   // never in the frame in which the wait began
    switch (p.wait) {
    case Task::Wait::GameSeconds: return gameTime - p.waitStart + WaitSlack >= p.waitSeconds;
    case Task::Wait::RealSeconds: return realTime - p.waitStart + WaitSlack >= p.waitSeconds;
    default: return true;
    }
}

void Scheduler::ResumeDue(uint64_t frame, double gameTime, double realTime) {
    const std::size_t count = slots.size();   // tasks started during this pass wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        if (!slots[i].host || slots[i].cancelled) continue;
        Task::Handle leaf = slots[i].task.Leaf();
        if (!IsDue(leaf.promise(), frame, gameTime, realTime)) continue;
        Run(i);
    }
    if (dirty && running == 0) {
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return s.host == nullptr; }),
                    slots.end());
        dirty = false;
    }
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.host; }));
}

Scheduler::Due Scheduler::NextDue() const {
    Due due;
    for (const Slot& s : slots) {
        if (!s.host || s.cancelled) continue;
        const Task::promise_type& p = s.task.Leaf().promise();
        switch (p.wait) {
        case Task::Wait::GameSeconds: due.gameAt = std::min(due.gameAt, p.waitStart + p.waitSeconds); break;
        case Task::Wait::RealSeconds: due.realAt = std::min(due.realAt, p.waitStart + p.waitSeconds); break;
        default: due.nextFrame = true; return due;
        }
    }
    return due;
}
