// Frame tasks: C++20 coroutines hosted on a component and resumed by the engine once per frame.
//
//   Task Blink() { while (true) { icon->SetActive(!icon->activeSelf()); co_await WaitSeconds{0.5f}; } }
//   StartCoroutine(Blink());
//
// Rules: the first step runs inside StartCoroutine; `co_await NextFrame{}` resumes in the next
// frame; `co_await WaitSeconds{s}` resumes at the first frame at which s seconds of game time
// have passed since the wait began, and never in the frame in which it began (also for s <= 0).
// `co_await OtherTask()` runs the inner task to its end as part of this one (its first step at
// once). Deactivating or destroying the host stops its tasks at once, destroying their frames.
// Write tasks as member functions or take arguments by value: a coroutine must not hold
// references to temporaries.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

struct NextFrame {};
struct WaitSeconds { float seconds; };
struct WaitRealSeconds { float seconds; };   // real time, unaffected by the time scale

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait : uint8_t { None, Frame, GameSeconds, RealSeconds, Child };

    struct promise_type {
        Wait wait = Wait::None;
        uint64_t waitFrame = 0;     // frame in which the wait began
        double waitStart = 0;       // clock value when the wait began
        float waitSeconds = 0;
        Handle child{};             // the inner task being awaited
        Handle parent{};            // who awaits this one, when nested

        // Frames come from free lists by size, so a task started on every move costs no heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        struct ChildAwaiter {
            Task& inner;
            bool await_ready() noexcept { return !inner.handle || inner.handle.done(); }
            std::coroutine_handle<> await_suspend(Handle outer) noexcept;
            void await_resume() noexcept {}
        };
        ChildAwaiter await_transform(Task&& inner) { return ChildAwaiter{inner}; }
        ChildAwaiter await_transform(Task& inner) { return ChildAwaiter{inner}; }
    };

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) { Reset(); handle = std::exchange(o.handle, {}); }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Done() const { return !handle || handle.done(); }
    void Reset() { if (handle) { handle.destroy(); handle = {}; } }
    // The innermost coroutine that is waiting (this one when nothing is nested).
    Handle Leaf() const;

    Handle handle{};
};
