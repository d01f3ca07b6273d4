// Time: the frame clock the game reads (scaled and unscaled frame duration, the
// global time scale, frame count, target frame rate, time since start).
//
// The world advances it once per frame from its Clock; game code only reads it
// and sets the time scale and target frame rate.
#pragma once

namespace engine {

class Time {
  public:
    float deltaTime() const { return deltaTime_; }                  // scaled seconds of this frame
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }  // real seconds of this frame
    float timeScale() const { return timeScale_; }                  // 0 pauses game time
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }  // never negative
    double time() const { return time_; }                         // scaled seconds since start
    double unscaledTime() const { return unscaledTime_; }         // real seconds since start
    long long frameCount() const { return frameCount_; }          // frames begun so far
    int targetFrameRate() const { return targetFrameRate_; }      // -1: as fast as possible
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }  // the app paces to this
    float fixedDeltaTime() const { return fixedDeltaTime_; }      // game seconds per physics step
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0f ? dt : fixedDeltaTime_; }

    // Starts a frame that lasted `unscaledSeconds` of real time.
    void beginFrame(float unscaledSeconds);

  private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    long long frameCount_ = 0;
    int targetFrameRate_ = -1;
    float fixedDeltaTime_ = 0.02f;
};

}  // namespace engine
