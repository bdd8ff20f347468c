#include "engine/Task.h"
#include "engine/Time.h"
#include <cstdio>
#include <exception>

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested task hands control back to the task that awaits it, in the same step.
    if (Handle p = h.promise().parent) return p;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    std::fputs("frame task threw an exception\n", stderr);
    std::terminate();
}

std::suspend_always Task::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    waitFrame = Time::frameCount();
    return {};
}

std::suspend_always Task::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameSeconds;
    waitFrame = Time::frameCount();
    waitStart = Time::time();
    waitSeconds = w.seconds;
    return {};
}

std::suspend_always Task::promise_type::await_transform(WaitRealSeconds w) {
    wait = Wait::RealSeconds;
    waitFrame = Time::frameCount();
    waitStart = Time::realtimeSinceStartup();
    waitSeconds = w.seconds;
    return {};
}

std::coroutine_handle<> Task::promise_type::ChildAwaiter::await_suspend(Handle outer) noexcept {
    outer.promise().wait = Wait::Child;
    outer.promise().child = inner.handle;
    inner.handle.promise().parent = outer;
    return inner.handle;   // the inner task's first step runs now
}

Task::Handle Task::Leaf() const {
    Handle h = handle;
    while (h && h.promise().wait == Wait::Child && h.promise().child && !h.promise().child.done())
        h = h.promise().child;
    return h;
}
