// Clock: where a frame's real duration comes from.
//
// RealClock reads the steady wall clock (the app); FixedStepClock hands out the
// same step every frame, so tests and headless runs replay frame for frame.
#pragma once

#include <chrono>

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds of real time since the previous call.
    virtual float nextFrame() = 0;
};

class RealClock final : public Clock {
  public:
    // Longest frame the game is told about; a stall (breakpoint, window drag) is cut to this.
    static constexpr float kMaxFrame = 0.1f;
    float nextFrame() override;

  private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

class FixedStepClock final : public Clock {
  public:
    // Every frame lasts `step` seconds (1/60 by default).
    explicit FixedStepClock(float step = 1.0f / 60.0f) : step_(step) {}
    float nextFrame() override { return step_; }
    void setStep(float step) { step_ = step; }  // changes the step from the next frame on

  private:
    float step_;
};

}  // namespace engine
