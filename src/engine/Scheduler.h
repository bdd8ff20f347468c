// Runs the frame tasks of all components in the order they were started.
#pragma once
#include "engine/Task.h"
#include <cstdint>
#include <vector>

class Component;

class Scheduler {
public:
    ~Scheduler();
    // Registers the task on its host and runs its first step now.
    uint64_t Start(Component* host, Task task);
    void Stop(uint64_t id);
    void StopAll(Component* host);
    // Resumes every task whose wait is over (called once per frame, after the updates).
    void ResumeDue(uint64_t frame, double gameTime, double realTime);
    std::size_t Count() const;

    // When the next task wakes, as seen from the frame just run: `nextFrame` when one waits for
    // a frame (or a child), else the earliest game and real clock values a wait ends at.
    struct Due {
        bool nextFrame = false;
        double gameAt = Never, realAt = Never;
        static constexpr double Never = 1e300;
    };
    Due NextDue() const;

private:
    struct Slot {
        Component* host = nullptr;
        Task task;
        uint64_t id = 0;
        bool cancelled = false;
    };
    void Run(std::size_t index);
    void Finish(std::size_t index);
    static bool IsDue(const Task::promise_type& p, uint64_t frame, double gameTime, double realTime);

    std::vector<Slot> slots;
    uint64_t nextId = 1;
    uint64_t running = 0;   // id of the task being resumed, 0 when none
    bool dirty = false;     // some slots are empty and await compaction
};
