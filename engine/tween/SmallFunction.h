// SmallFunction<R(Args...), Capacity>: a move-only callable wrapper that keeps
// small callables inline instead of on the heap.
//
// Design note. Tween callbacks are made and dropped by the thousand, so a
// capture of a pointer or two and a float must not allocate (std::function in
// libstdc++ keeps only 16 bytes inline). A callable is stored inline when it fits
// in `Capacity` bytes, is no more aligned than std::max_align_t and moves without
// throwing; anything else goes to the heap. Trivially copyable inline callables
// (plain lambdas capturing pointers, references and numbers) move by memcpy with
// no manager call at all.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 32>
class SmallFunction;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
  public:
    // True when a callable of type F is kept inline (no heap allocation).
    template <class F>
    static constexpr bool fitsInline() {
        using D = std::decay_t<F>;
        return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}
    // Wraps any callable that can be called as R(Args...). A null function pointer
    // (or an empty std::function) gives an empty SmallFunction.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      detail::IsStdFunction<D>::value) {
            if (f == nullptr) {
                return;
            }
        }
        if constexpr (fitsInline<D>()) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            if constexpr (!(std::is_trivially_copyable_v<D> &&
                            std::is_trivially_destructible_v<D>)) {
                manage_ = &manageInline<D>;
            }
        } else {
            D* heap = new D(std::forward<F>(f));
            std::memcpy(buffer_, &heap, sizeof(heap));
            manage_ = &manageHeap<D>;
        }
        invoke_ = &invokeStored<D>;
    }

    SmallFunction(SmallFunction&& other) noexcept { takeFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            reset();
            takeFrom(other);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    // True when a callable is held.
    explicit operator bool() const noexcept { return invoke_ != nullptr; }

    // Calls the held callable (which must be there).
    R operator()(Args... args) const {
        return invoke_(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }

    // Drops the held callable.
    void reset() noexcept {
        if (manage_ != nullptr) {
            manage_(Op::Destroy, buffer_, nullptr);
        }
        invoke_ = nullptr;
        manage_ = nullptr;
    }

  private:
    enum class Op { Move, Destroy };
    using Invoke = R (*)(void*, Args&&...);
    using Manage = void (*)(Op, void* self, void* from);

    template <class D>
    static R invokeStored(void* storage, Args&&... args) {
        D* target;
        if constexpr (fitsInline<D>()) {
            target = std::launder(static_cast<D*>(storage));
        } else {
            std::memcpy(&target, storage, sizeof(target));
        }
        return std::invoke(*target, std::forward<Args>(args)...);
    }

    template <class D>
    static void manageInline(Op op, void* self, void* from) {
        if (op == Op::Move) {
            D* source = std::launder(static_cast<D*>(from));
            ::new (self) D(std::move(*source));
            source->~D();
        } else {
            std::launder(static_cast<D*>(self))->~D();
        }
    }

    template <class D>
    static void manageHeap(Op op, void* self, void* from) {
        if (op == Op::Move) {
            std::memcpy(self, from, sizeof(D*));
        } else {
            D* target;
            std::memcpy(&target, self, sizeof(target));
            delete target;
        }
    }

    void takeFrom(SmallFunction& other) noexcept {
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        if (invoke_ != nullptr) {
            if (manage_ == nullptr) {
                std::memcpy(buffer_, other.buffer_, Capacity);
            } else {
                manage_(Op::Move, buffer_, other.buffer_);
            }
        }
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity];
    Invoke invoke_ = nullptr;
    Manage manage_ = nullptr;
};

}  // namespace engine
