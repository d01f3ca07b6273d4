// Routine: a timed routine written as a C++20 coroutine.
//
//   engine::Routine Blink(Ref<SceneObject> light) {
//       while (true) {
//           light->setActive(!light->activeSelf());
//           co_await engine::WaitSeconds{0.5f};
//       }
//   }
//   RoutineHandle h = startRoutine(Blink(lamp));   // inside a component
//
// A routine runs at once up to its first wait, then from the routines phase of
// later frames. It may wait one frame, seconds of game time (stalls at time scale
// 0), seconds of real time, until a condition holds, or until another routine
// ends. A wait object can be kept in a field and awaited again and again.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class World;

// Names a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    uint32_t id = 0;  // 0: no routine
    // True when the handle names a routine (running or not).
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Waits until the next frame's routines phase.
struct WaitFrame {};
// Waits `seconds` of game time (scaled by the time scale).
struct WaitSeconds {
    float seconds = 0.0f;
};
// Waits `seconds` of real time (ignores the time scale).
struct WaitRealSeconds {
    float seconds = 0.0f;
};
// Waits until `condition` returns true, checked once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
  public:
    // What the routine waits for now.
    struct Wait {
        enum class Kind { Frame, GameTime, RealTime, Until };
        Kind kind = Kind::Frame;
        long long afterFrame = 0;         // never resumes in this frame or before
        double until = 0.0;               // end time for the timed kinds
        std::function<bool()> condition;  // for Until
    };

    struct promise_type {
        World* world = nullptr;
        Wait wait;
        std::exception_ptr error;

        // Frames live in kept blocks (RoutineFrames): a routine whose frame size
        // has run on this thread before is made without allocating.
        static void* operator new(std::size_t bytes);
        static void operator delete(void* frame, std::size_t bytes) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitFrame);
        std::suspend_always await_transform(const WaitSeconds& w);
        std::suspend_always await_transform(const WaitRealSeconds& w);
        std::suspend_always await_transform(const WaitUntil& w);
        std::suspend_always await_transform(RoutineHandle other);

      private:
        std::suspend_always suspendFor(Wait::Kind kind, double until);
    };

    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    CoroutineHandle release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(CoroutineHandle handle) : handle_(handle) {}
    CoroutineHandle handle_;
};

}  // namespace engine
