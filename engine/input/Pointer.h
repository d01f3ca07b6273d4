// Pointer: the touch screen (or mouse) as the game reads it, one frame at a time.
//
// Design note. Every pointer event, from the platform layer or from a script in
// headless runs, goes through the same feed: feedDown/feedMove/feedUp queue it, and
// the queue is applied at the start of the next frame (onInput), so a frame sees
// one consistent state. The primary pointer is the first finger that touched while
// none was down; it keeps that role until it lifts. With multi-touch off, fingers
// that touch while another is down are ignored altogether.
//
// This raw state is independent of the UI: the runner steers from it even while
// the finger is over a widget. The UI system reads the primary pointer's events of
// the frame (primaryEvents) after this system has applied them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/math/Vec2.h"
#include "engine/scene/System.h"

namespace engine {

class World;

class Pointer final : public System {
  public:
    // Applied before anything reads it (the UI) in the input phase.
    static constexpr int kRank = SystemRank::kDevices;
    // The world's pointer, added on first use.
    static Pointer& of(World& world);

    // ---- Feed (platform layer, scripts, tests): applied at the start of the next frame ----
    void feedDown(Vec2 position, int64_t id = 0);  // a finger touches at `position`
    void feedMove(Vec2 position, int64_t id = 0);  // a held finger moves to `position`
    void feedUp(Vec2 position, int64_t id = 0);    // a held finger lifts at `position`

    // ---- The primary pointer ----
    bool pressedThisFrame() const { return pressed_; }      // it went down this frame
    bool held() const { return hasPrimary_; }               // it is down now
    bool releasedThisFrame() const { return released_; }    // it went up this frame
    Vec2 position() const { return position_; }             // latest position in screen pixels
    Vec2 delta() const { return position_ - frameStart_; }  // movement while down this frame
    // Its events of this frame, in order (a quick tap may press and release in one frame).
    const std::vector<PointerEvent>& primaryEvents() const { return primaryEvents_; }

    // ---- Every finger ----
    bool multiTouch() const { return multiTouch_; }  // more than one finger is tracked
    // Switches multi-touch; off, a finger touching while another is down is ignored.
    void setMultiTouch(bool on) { multiTouch_ = on; }
    // Fingers down this frame, and those that lifted this frame.
    const std::vector<Touch>& touches() const { return touches_; }

    // Applies the queued events.
    void onInput(World& world) override;

  private:
    void apply(const PointerEvent& event);
    void press(const PointerEvent& event);
    void moveTouch(Touch& touch, const PointerEvent& event);
    void release(Touch& touch, const PointerEvent& event);
    Touch* heldTouch(int64_t id);
    bool isPrimary(int64_t id) const { return hasPrimary_ && primaryId_ == id; }

    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> primaryEvents_;
    std::vector<Touch> touches_;
    bool multiTouch_ = true;
    bool hasPrimary_ = false;
    int64_t primaryId_ = 0;
    bool pressed_ = false;
    bool released_ = false;
    Vec2 position_;
    Vec2 frameStart_;
};

}  // namespace engine
