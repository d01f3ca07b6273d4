/*
 * Turns each co_await in a routine into a Wait record on its promise, which the scheduler polls to
 * decide when to resume. Every await_transform overload goes through suspendFor, which reads the
 * clock of the promise's world, so that pointer must be set before the first resume.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineFrames.h"
#include "engine/routine/Routines.h"
#include "engine/scene/World.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t bytes) {
    return RoutineFrames::allocate(bytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
    RoutineFrames::deallocate(frame, bytes);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

std::suspend_always Routine::promise_type::suspendFor(Wait::Kind kind, double until) {
    wait.kind = kind;
    wait.afterFrame = world->time().frameCount();
    wait.until = until;
    // Drops the previous wait's condition and whatever it captured; the Until overloads set theirs
    // after this call.
    wait.condition = nullptr;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    return suspendFor(Wait::Kind::Frame, 0.0);
}

std::suspend_always Routine::promise_type::await_transform(const WaitSeconds& w) {
    // At game time 10.0, a 0.5 second wait gets the end time 10.5 and is over in the first later
    // frame that reaches it.
    return suspendFor(Wait::Kind::GameTime, world->time().time() + w.seconds);
}

std::suspend_always Routine::promise_type::await_transform(const WaitRealSeconds& w) {
    return suspendFor(Wait::Kind::RealTime, world->time().unscaledTime() + w.seconds);
}

std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) {
    suspendFor(Wait::Kind::Until, 0.0);
    wait.condition = w.condition;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle other) {
    suspendFor(Wait::Kind::Until, 0.0);
    Routines* routines = &world->routines();
    // An ended or unknown id counts as not running, so such a wait is over at its first check.
    wait.condition = [routines, other] { return !routines->isRunning(other); };
    return {};
}

}  // namespace engine
