// Routines: the world's scheduler of timed routines.
//
// Every routine has a host component. It ends when it returns, when it is
// stopped, when its host is destroyed (from the moment that is asked), or when the host's object is
// deactivated (disabling only the component does not stop it). Starting a routine on an inactive
// object is refused with a log line. Stopping a routine from inside itself is safe: it never
// resumes, and its frame is freed once it suspends.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/System.h"

namespace engine {

class Component;
class World;

class Routines final : public System {
  public:
    // After the animators' step; dropped with the world before the other systems.
    static constexpr int kRank = SystemRank::kRoutines;
    static constexpr bool kDroppedFirst = true;

    // The world's scheduler, added on first use (World::routines()).
    static Routines& of(World& world);

    explicit Routines(World& world);
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;
    ~Routines() override;

    // The routines phase of the frame.
    void onAfterUpdate(World& world) override;
    // A host that stops (destruction asked, object deactivated) ends its routines.
    void onComponentStops(World& world, Handle component) override;

    // Starts `routine` on `host`; it runs at once up to its first wait.
    RoutineHandle start(Component& host, Routine routine);
    // Stops one routine; a no-op for an ended or unknown handle.
    void stop(RoutineHandle handle);
    // Stops every routine hosted by the component with handle `host`.
    void stopAllOf(Handle host);
    // True while the routine has neither ended nor been stopped.
    bool isRunning(RoutineHandle handle) const;
    // Number of routines running now.
    std::size_t runningCount() const;
    // The routines phase of the frame: resumes every routine whose wait is over.
    void step();

  private:
    // Room the kept lists have from the start, so that the first frames to run
    // or end more routines than ever before do not grow them.
    static constexpr std::size_t kEntriesReserved = 64;
    // Frame blocks kept from the start for each frame size up to kFramesReservedUpTo
    // bytes, so the first routines of a size do not allocate either.
    static constexpr std::size_t kFramesReservedPerSize = 4;
    static constexpr std::size_t kFramesReservedUpTo = 512;

    struct Entry {
        uint32_t id = 0;
        Handle host;
        Routine::CoroutineHandle coroutine;
        bool ended = false;
    };

    bool ready(const Entry& e) const;
    void resume(std::size_t index);
    void collect();

    World& world_;
    std::vector<Entry> entries_;
    std::vector<Routine::CoroutineHandle> ended_;  // collect's frames to free, kept between frames
    uint32_t nextId_ = 1;
    uint32_t running_ = 0;
};

}  // namespace engine
