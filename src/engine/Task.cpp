#include "engine/Task.h"
#include "engine/Time.h"
#include <cstdio>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TESSAVOY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSAVOY_ASAN 1
#endif
#endif
#ifndef TESSAVOY_ASAN
#define TESSAVOY_ASAN 0
#endif
#if TESSAVOY_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {
// Coroutine frames by size, in steps of 64 bytes up to 4 KiB; bigger ones go to the heap.
// A freed frame keeps its block on a list of its size, linked through the block itself; the
// blocks stay until the process ends. Frame tasks run on the main loop only.
constexpr std::size_t FrameStep = 64;
constexpr std::size_t FrameClasses = 64;
struct FreeFrame { FreeFrame* next; };
FreeFrame* freeFrames[FrameClasses] = {};

std::size_t FrameClass(std::size_t size) { return (size + FrameStep - 1) / FrameStep - 1; }

// Under AddressSanitizer a frame on a free list stays poisoned, so a touch of a destroyed
// task's frame is still caught.
void Poison(void* p, std::size_t size) {
#if TESSAVOY_ASAN
    __asan_poison_memory_region(p, size);
#else
    (void)p, (void)size;
#endif
}
void Unpoison(void* p, std::size_t size) {
#if TESSAVOY_ASAN
    __asan_unpoison_memory_region(p, size);
#else
    (void)p, (void)size;
#endif
}
}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= FrameClasses) return ::operator new(size);
    const std::size_t block = (c + 1) * FrameStep;
    if (FreeFrame* f = freeFrames[c]) {
        Unpoison(f, block);
        freeFrames[c] = f->next;
        return f;
    }
    return ::operator new(block);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c >= FrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
    Poison(reinterpret_cast<char*>(f) + sizeof(FreeFrame), (c + 1) * FrameStep - sizeof(FreeFrame));
}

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
