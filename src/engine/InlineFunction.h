// A callable kept inside the object itself, never on the heap: what the tweens store for their
// callbacks, getters and setters, so that a move makes none. A callable bigger than the
// capacity does not compile; capture pointers and small values, not containers.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class Signature, std::size_t Capacity = 48> class InlineFunction;

template <class R, class... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class Fn = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Fn, InlineFunction> && std::is_invocable_r_v<R, Fn&, Args...>>>
    InlineFunction(F&& f) {   // NOLINT: converts from any fitting callable, as std::function does
        static_assert(sizeof(Fn) <= Capacity, "callable too big for InlineFunction: capture less");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned callable");
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "callable must move without throwing");
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> || IsStdFunctionLike<Fn>::value) {
            if (!f) return;   // an empty function pointer or std::function stays empty here too
        }
        ::new (static_cast<void*>(storage)) Fn(std::forward<F>(f));
        invoke = [](void* p, Args&&... args) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); };
        manage = [](void* dst, void* src) noexcept {
            Fn* from = static_cast<Fn*>(src);
            if (dst) ::new (dst) Fn(std::move(*from));
            from->~Fn();
        };
    }

    InlineFunction(InlineFunction&& o) noexcept { TakeFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            TakeFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return invoke != nullptr; }
    R operator()(Args... args) const { return invoke(const_cast<unsigned char*>(storage), std::forward<Args>(args)...); }

    // Destroys the held callable (and what it captured) now.
    void Reset() noexcept {
        if (manage) manage(nullptr, storage);
        invoke = nullptr;
        manage = nullptr;
    }

private:
    template <class T, class = void> struct IsStdFunctionLike : std::false_type {};
    template <class T>
    struct IsStdFunctionLike<T, std::void_t<decltype(static_cast<bool>(std::declval<const T&>())),
                                            typename T::result_type>> : std::true_type {};

    void TakeFrom(InlineFunction& o) noexcept {
        if (!o.manage) return;
        o.manage(storage, o.storage);
        invoke = std::exchange(o.invoke, nullptr);
        manage = std::exchange(o.manage, nullptr);
    }

    alignas(std::max_align_t) unsigned char storage[Capacity];
    R (*invoke)(void*, Args&&...) = nullptr;
    void (*manage)(void* dst, void* src) noexcept = nullptr;   // moves into dst (if any), destroys src
};
