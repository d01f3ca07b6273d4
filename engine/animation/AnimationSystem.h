// AnimationSystem: advances the world's enabled animators once a frame, after the
// components' per-frame steps, and calls their clip events' operations.
//
// Design note. Animators enrol themselves when enabled and are dropped on the next
// pass once disabled or destroyed, so a disabled animator costs nothing. The app
// adds the system at start-up with the run's event table
// (world.addSystem<AnimationSystem>(&events)); an animator enabled in a world
// without one adds a system with no table, and its events are then reported as
// unknown. Problems with an event name are logged once per name per world.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Ref.h"
#include "engine/scene/System.h"

namespace engine {

class Animator;
class AnimationEvents;
struct ClipEvent;
class SceneObject;

class AnimationSystem : public System {
  public:
    // A system calling operations from `events` (null: events only get reported).
    explicit AnimationSystem(const AnimationEvents* events = nullptr) : events_(events) {}

    // The world's animation system, added when there is none yet; it then calls the
    // clip events of the world's component registry.
    static AnimationSystem& of(World& world);
    // Replaces the table of operations clip events call.
    void setEvents(const AnimationEvents* events) { events_ = events; }
    // Number of animators enrolled (enabled ones, plus any disabled since the last pass).
    std::size_t enrolledCount() const { return animators_.size(); }

    void onAfterUpdate(World& world) override;

  private:
    friend class Animator;
    void enrol(Animator& animator);
    // Calls operation `name` on the enabled components of `object`.
    void dispatch(SceneObject& object, const std::string& name, std::string_view clipName);
    // Logs `message` unless a message with the same `key` was logged before.
    void reportOnce(World& world, const std::string& key, const std::string& message,
                    const std::string& context);

    const AnimationEvents* events_ = nullptr;
    std::vector<Ref<Animator>> animators_;
    std::vector<const ClipEvent*> passed_;  // scratch: the events one animator's advance passed
    std::vector<Handle> receivers_;         // scratch: the components one event goes to
    std::vector<std::string> reported_;     // keys of the problems already logged
};

}  // namespace engine
