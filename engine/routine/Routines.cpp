/*
 * Keeps a world's started routines in a list and resumes, once per frame, those whose wait is
 * over. start takes over the coroutine frame and runs it to its first wait; step later walks the
 * list in start order. Stopping or finishing only marks an entry as ended, and collect, at the end
 * of step, frees the frames, so an index stays valid while a routine runs.
 */
#include "engine/routine/Routines.h"

#include <algorithm>

#include "engine/routine/RoutineFrames.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Routines& Routines::of(World& world) {
    if (Routines* routines = world.system<Routines>()) {
        return *routines;
    }
    return world.addSystem<Routines>(world);
}

Routines& World::routines() {
    return Routines::of(*this);
}

void Routines::onAfterUpdate(World&) {
    step();
}

void Routines::onComponentStops(World&, Handle component) {
    stopAllOf(component);
}

Routines::Routines(World& world) : world_(world) {
    entries_.reserve(kEntriesReserved);
    ended_.reserve(kEntriesReserved);
    // Steps through 64, 128 and so on to 512 bytes: eight classes of four blocks, kept on the
    // thread that constructs the scheduler.
    for (std::size_t bytes = RoutineFrames::kClassBytes; bytes <= kFramesReservedUpTo;
         bytes += RoutineFrames::kClassBytes) {
        RoutineFrames::reserve(bytes, kFramesReservedPerSize);
    }
}

Routines::~Routines() {
    for (Entry& e : entries_) {
        e.coroutine.destroy();
    }
}

RoutineHandle Routines::start(Component& host, Routine routine) {
    Routine::CoroutineHandle coroutine = routine.release();
    if (!coroutine) {
        return {};
    }
    if (!host.object().activeInHierarchy()) {
        world_.log().error("Routine not started: its host object is inactive; activate it first",
                           host.object().name());
        // release() has ended the Routine's ownership, so this path must free the frame itself.
        coroutine.destroy();
        return {};
    }
    // Must be set before the first resume, because the wait functions read the clock through it.
    coroutine.promise().world = &world_;
    entries_.push_back({nextId_++, host.handle(), coroutine, false});
    RoutineHandle handle{entries_.back().id};
    // The routine may run to its end in here, so the returned handle can already name an ended
    // routine.
    resume(entries_.size() - 1);
    return handle;
}

void Routines::stop(RoutineHandle handle) {
    for (Entry& e : entries_) {
        if (e.id == handle.id) {
            e.ended = true;
        }
    }
}

void Routines::stopAllOf(Handle host) {
    for (Entry& e : entries_) {
        if (e.host == host) {
            e.ended = true;
        }
    }
}

bool Routines::isRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.ended; });
}

std::size_t Routines::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.ended; }));
}

bool Routines::ready(const Entry& e) const {
    const Routine::Wait& w = e.coroutine.promise().wait;
    const Time& time = world_.time();
    // A wait begun in frame 10 is first checked in frame 11, even one of zero seconds or with a
    // condition that already holds.
    if (time.frameCount() <= w.afterFrame) {
        return false;
    }
    switch (w.kind) {
        case Routine::Wait::Kind::Frame:
            return true;
        case Routine::Wait::Kind::GameTime:
            return time.time() >= w.until;
        case Routine::Wait::Kind::RealTime:
            return time.unscaledTime() >= w.until;
        case Routine::Wait::Kind::Until:
            // An empty condition counts as met; calling an empty std::function would throw.
            return !w.condition || w.condition();
    }
    return true;
}

void Routines::resume(std::size_t index) {
    // Copies, not references: the routine may start others and grow the list.
    uint32_t id = entries_[index].id;
    Routine::CoroutineHandle coroutine = entries_[index].coroutine;
    // Saved and put back because a routine may start another, whose first run is nested inside
    // this one.
    uint32_t outer = running_;
    running_ = id;
    coroutine.resume();
    running_ = outer;
    if (!coroutine.done()) {
        return;
    }
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    it->ended = true;
    // A throwing routine also counts as done: the promise stored the exception, and the frame
    // stays alive at its final suspend point, so the error can still be read.
    if (std::exception_ptr error = coroutine.promise().error) {
        auto* host = static_cast<Component*>(world_.lookup(it->host));
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            world_.log().error(std::string("Routine threw: ") + e.what(),
                               host ? host->object().name() : std::string_view{});
        } catch (...) {
            world_.log().error("Routine threw a non-standard exception");
        }
    }
}

void Routines::step() {
    // Counted once: routines started during the walk are added behind this count and have already
    // run to their first wait.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.ended) {
            continue;
        }
        auto* host = static_cast<Component*>(world_.lookup(e.host));
        if (host == nullptr || !host->object().activeInHierarchy() || host->isDestroyPending() ||
            host->object().isDestroyPending()) {
            e.ended = true;
            continue;
        }
        if (ready(e)) {
            resume(i);
        }
    }
    collect();
}

void Routines::collect() {
    // The entries kept close up in order; then the ended frames are freed, in
    // order (freeing runs the destructors of a routine's locals). A collect
    // inside one of those destructors frees its own frames above `first`.
    std::size_t first = ended_.size();
    std::size_t kept = 0;
    for (Entry& e : entries_) {
        // A routine still executing keeps its frame even when stopped, since only a suspended
        // coroutine may be destroyed. With ids 1, 2 and 3 where 2 has ended, 1 and 3 close up and
        // 2 goes to ended_.
        if (!e.ended || e.id == running_) {
            entries_[kept++] = e;
        } else {
            ended_.push_back(e.coroutine);
        }
    }
    entries_.resize(kept);
    // Goes by index and rereads the size, because a nested collect may grow ended_ and move its
    // storage.
    for (std::size_t i = first; i < ended_.size(); ++i) {
        ended_[i].destroy();
    }
    ended_.resize(first);
}

}  // namespace engine
