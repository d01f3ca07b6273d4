// Tweens: the world's tweening facility: transform tweens, tweens of any float or
// Vec3 through a getter and a setter, punches, jumps and delayed calls.
//
//   world.tweens().moveY(popup.transform(), 1.5f, 0.5f).relative().onComplete([&w, h] {...});
//   world.tweens().punchScale(button.transform(), {0.2f, 0.2f, 0.2f}, 0.3f);
//   world.tweens().to(image, [&image] { return image.fill(); },
//                     [&image](float v) { image.setFill(v); }, 1.0f, 0.4f);
//   world.tweens().delayedCall(1.0f, [this] { showResults(); }).unscaledTime();
//
// Timing. World::runFrame runs the tween phase once a frame, after the per-frame
// steps and routines. A tween started during frame N before that phase (in a
// component step, a routine) advances in frame N's tween phase already: after k
// tween phases it has played k x delta seconds. One started after the phase, or
// between frames, first advances in the next frame's phase, and so does one
// started from a tween callback (inside the phase), so a chain "A, then on
// completion B" plays A and B back to back. The start value is read when the
// tween starts, i.e. in its first tween phase after its delay, not when it is
// made. At time scale 0 a scaled tween does nothing at all (no start, no step).
// The default ease is OutQuad (see setDefaultEase).
//
// Targets. Every tween has a target: the transform's scene object for transform
// tweens, else an explicit EngineObject (or none, for a delayed call or a
// getter/setter tween that was given none). A tween whose target has been
// destroyed stops silently: no setter call, no completion step. Captures of the
// target's raw pointer in the getter and setter are therefore safe.
//
// Handles. Starters return a Tween: a small view (this facility and a
// TweenHandle) whose option methods chain. Keep the TweenHandle (8 bytes,
// generational) across frames, never a pointer; options, kill and complete on a
// finished tween are harmless no-ops.
//
// Design note. The running tweens are a tight array of 64-byte records holding
// everything the per-frame step reads (rate, ease, start and end values, the
// target's handle), plus a parallel array of progress values, the only thing a
// running tween writes each frame; finished ones are swap-removed. A started
// position or value tween in mid-play takes an inline path (one handle lookup,
// the ease, one write), and the target's transform is prefetched a few tweens
// ahead. Callbacks, getters and setters and the rarely used parameters live in a
// separate pool of slots (in fixed chunks, so they never move while a callback
// runs), touched only when a tween starts, ends, or has a step callback or a
// setter. Handles name slots. Removal during the tween phase (and inside
// callbacks) is deferred to the end of the outermost call, so callbacks may
// start and kill tweens freely. In steady state, starting and finishing tweens
// allocates nothing: records and slots are pooled and callbacks keep captures up
// to 32 bytes inline (SmallFunction).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/System.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"

namespace engine {

class World;
class EngineObject;
class Transform;
class Tweens;

namespace tween_detail {
template <class G>
concept FloatGetter = std::convertible_to < std::invoke_result_t<G&>,
float > ;
template <class S>
concept FloatSetter = std::invocable<S&, float>;
template <class G>
concept VectorGetter = std::convertible_to<std::invoke_result_t<G&>, Vec3>;
template <class S>
concept VectorSetter = std::invocable<S&, Vec3>;
}  // namespace tween_detail

// The callback type of step and completion callbacks and delayed calls.
using TweenCallback = SmallFunction<void(), 32>;

// What a tween does at the end of each play when it loops.
enum class LoopType : uint8_t {
    Restart,  // every play runs from the start value to the end value
    Yoyo,     // plays alternate forwards and backwards (the ease mirrored in time)
};

// Names one tween; stays safe to use after the tween ended (it is then inactive).
struct TweenHandle {
    uint32_t index1 = 0;      // slot index + 1; 0: no tween
    uint32_t generation = 0;  // slot generation when the tween started
    // True when the handle names a tween (running or not).
    explicit operator bool() const { return index1 != 0; }
    bool operator==(const TweenHandle&) const = default;
};

// A started tween's options, chainable. Every method is a no-op once the tween
// has ended. Options that shape the start (delay, relative, speedBased) only take
// effect before the tween starts; the others apply at once.
class Tween {
  public:
    Tween() = default;
    Tween(Tweens* tweens, TweenHandle handle) : tweens_(tweens), handle_(handle) {}

    // The easing curve (default: Tweens::defaultEase(), OutQuad unless changed).
    Tween ease(Ease ease) const;
    // Waits `seconds` (of this tween's time) from now before starting.
    Tween delay(float seconds) const;
    // The end value is an offset: end = start + value, taken when the tween starts.
    Tween relative(bool on = true) const;
    // The duration argument is a speed in units (degrees for rotations) per second;
    // the duration becomes distance / speed when the tween starts. Ignored by
    // punches and delayed calls.
    Tween speedBased(bool on = true) const;
    // Plays `count` times in all (1: once, -1: endlessly).
    Tween loops(int count, LoopType type = LoopType::Restart) const;
    // Runs on real time: ignores the global time scale (and runs while it is 0).
    Tween unscaledTime(bool on = true) const;
    // This tween's own speed factor (1 by default; negative counts as 0).
    Tween timeScale(float scale) const;
    // Makes `target` this tween's target (getter/setter tweens and delayed calls;
    // transform tweens keep their object).
    Tween target(const EngineObject& target) const;
    // Called every frame the tween applies a value, after the value is applied.
    template <class F>
    Tween onStep(F&& callback) const {
        setStep(TweenCallback(std::forward<F>(callback)));
        return *this;
    }
    // Called once when the tween ends by itself or is completed (not when killed).
    template <class F>
    Tween onComplete(F&& callback) const {
        setComplete(TweenCallback(std::forward<F>(callback)));
        return *this;
    }

    // The handle to keep.
    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }
    // True while the tween runs (or waits for its delay).
    bool isActive() const;
    // Stops it; with `complete` it jumps to its end value and runs its completion step.
    void kill(bool complete = false) const;
    // Jumps to the end value and runs the completion step.
    void complete() const { kill(true); }

  private:
    void setStep(TweenCallback callback) const;
    void setComplete(TweenCallback callback) const;

    Tweens* tweens_ = nullptr;
    TweenHandle handle_;
};

class Tweens final : public System {
  public:
    // After the routines; dropped with the world before the other systems.
    static constexpr int kRank = SystemRank::kTweens;
    static constexpr bool kDroppedFirst = true;

    // The world's tweens, added on first use (World::tweens()).
    static Tweens& of(World& world);

    // How far (in seconds) a delay, and (as a fraction of the duration) a play, may
    // be short of its end and still count as over: frame times summed in floating
    // point are off by far less, and this keeps "0.5 s is 30 frames of 1/60 s" true.
    static constexpr double kTimeEpsilon = 1e-6;
    static constexpr double kProgressEpsilon = 1e-6;

    explicit Tweens(World& world);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;
    ~Tweens() override;
    // The tween phase of the frame (update).
    void onAfterUpdate(World& world) override;

    // ---- Transform tweens (target: the transform's scene object) ----
    // World position.
    Tween move(Transform& t, Vec3 end, float duration);
    // One world axis; the other two stay as they are each frame.
    Tween moveX(Transform& t, float end, float duration) {
        return moveAxis(t, 0, end, duration, false);
    }
    Tween moveY(Transform& t, float end, float duration) {
        return moveAxis(t, 1, end, duration, false);
    }
    Tween moveZ(Transform& t, float end, float duration) {
        return moveAxis(t, 2, end, duration, false);
    }
    // Local position (relative to the parent).
    Tween localMove(Transform& t, Vec3 end, float duration);
    Tween localMoveX(Transform& t, float end, float duration) {
        return moveAxis(t, 0, end, duration, true);
    }
    Tween localMoveY(Transform& t, float end, float duration) {
        return moveAxis(t, 1, end, duration, true);
    }
    Tween localMoveZ(Transform& t, float end, float duration) {
        return moveAxis(t, 2, end, duration, true);
    }
    // Local scale: uniform, per axis, or one axis.
    Tween scale(Transform& t, float end, float duration) {
        return scale(t, Vec3{end, end, end}, duration);
    }
    Tween scale(Transform& t, Vec3 end, float duration);
    Tween scaleX(Transform& t, float end, float duration) { return scaleAxis(t, 0, end, duration); }
    Tween scaleY(Transform& t, float end, float duration) { return scaleAxis(t, 1, end, duration); }
    Tween scaleZ(Transform& t, float end, float duration) { return scaleAxis(t, 2, end, duration); }
    // World rotation to Euler angles in degrees. Each angle takes the shorter way
    // round (at most 180 degrees); with relative() the angles are added as given,
    // so relative 360 spins a full turn.
    Tween rotate(Transform& t, Vec3 endDegrees, float duration);
    // Local rotation, the same way.
    Tween localRotate(Transform& t, Vec3 endDegrees, float duration);
    // Punches: a decaying oscillation about the start value that ends exactly on it.
    // `punch` is the first swing; `vibrato` the number of swings; `elasticity` in
    // [0, 1] how far the swings go back past the start (0: never, 1: as far).
    // Position punches move the local position; rotation punches the local angles.
    Tween punchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween punchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween punchRotation(Transform& t, Vec3 punchDegrees, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    // Moves to the world point `end` while hopping `numJumps` arcs of `height` on the
    // way (evenly spaced in time; the ease shapes the travel). Ends exactly on `end`.
    Tween jump(Transform& t, Vec3 end, float height, int numJumps, float duration);

    // ---- Any value, through a getter and a setter ----
    // The getter is read once when the tween starts; the setter gets every value.
    // Without a target the tween runs until it ends or is killed.
    template <tween_detail::FloatGetter G, tween_detail::FloatSetter S>
    Tween to(G getter, S setter, float end, float duration) {
        return floatTo(nullptr, std::move(getter), std::move(setter), end, duration);
    }
    template <tween_detail::VectorGetter G, tween_detail::VectorSetter S>
    Tween to(G getter, S setter, Vec3 end, float duration) {
        return startValue(nullptr, Kind::Vector, std::move(getter), std::move(setter), end,
                          duration);
    }
    // The same with an explicit target (any scene object or component).
    template <tween_detail::FloatGetter G, tween_detail::FloatSetter S>
    Tween to(const EngineObject& target, G getter, S setter, float end, float duration) {
        return floatTo(&target, std::move(getter), std::move(setter), end, duration);
    }
    template <tween_detail::VectorGetter G, tween_detail::VectorSetter S>
    Tween to(const EngineObject& target, G getter, S setter, Vec3 end, float duration) {
        return startValue(&target, Kind::Vector, std::move(getter), std::move(setter), end,
                          duration);
    }

    // ---- Delayed calls ----
    // Calls `callback` after `seconds` (scaled time unless unscaledTime() is set).
    template <class F>
    Tween delayedCall(float seconds, F&& callback) {
        return startCall(nullptr, seconds, TweenCallback(std::forward<F>(callback)));
    }
    // The same, skipped silently when `target` is destroyed first.
    template <class F>
    Tween delayedCall(const EngineObject& target, float seconds, F&& callback) {
        return startCall(&target, seconds, TweenCallback(std::forward<F>(callback)));
    }

    // ---- Control ----
    // Stops every tween of `target`. Without `complete` nothing more happens (no
    // completion step; values stay where they are); with it each jumps to its end
    // value and runs its completion step. Tweens started by those steps survive.
    // Returns the number stopped. (A scan of all running tweens.)
    int kill(const EngineObject& target, bool complete = false);
    int kill(const Transform& t, bool complete = false);
    // Stops one tween (see above); false when it was not running.
    bool kill(TweenHandle handle, bool complete = false);
    // Jumps one tween to its end and runs its completion step.
    bool complete(TweenHandle handle) { return kill(handle, true); }
    // Stops every tween.
    int killAll(bool complete = false);
    // True while the tween runs or waits for its delay (and its target lives).
    bool isActive(TweenHandle handle) const;
    // Seconds the tween has played since it started (all loops; its delay not
    // counted), or 0 when it is not active.
    double elapsed(TweenHandle handle) const;
    // The options view of a kept handle (inert when the tween has ended).
    Tween tween(TweenHandle handle) { return Tween(this, handle); }
    // Number of tweens running or waiting (ended ones leave at the end of the phase).
    std::size_t activeCount() const { return active_.size() - pendingDead_.size(); }

    // The ease new tweens get (OutQuad unless changed).
    Ease defaultEase() const { return defaultEase_; }
    void setDefaultEase(Ease ease) { defaultEase_ = ease; }

    // The tween phase: advances every tween by the frame's time. The world's
    // after-update phase calls it once a frame, after the routines.
    void update();

  private:
    friend class Tween;

    // Transform kinds first (up to Jump), the plain moves that the inline step
    // handles first of all.
    // clang-format off
    enum class Kind : uint8_t {
        Move, LocalMove, MoveAxis, LocalMoveAxis, Scale, ScaleAxis, Rotate, LocalRotate,
        PunchPosition, PunchScale, PunchRotation, Jump, Float, Vector, Call,
    };
    // clang-format on
    enum Flag : uint8_t {
        kStarted = 1 << 0,
        kRelative = 1 << 1,
        kSpeedBased = 1 << 2,
        kUnscaledShift = 3,
        kUnscaled = 1 << kUnscaledShift,
        kYoyo = 1 << 4,
        kDead = 1 << 5,
        kHasStep = 1 << 6,
        kFast = 1 << 7,  // started plain move or value tween, local or no target, no step
    };
    enum TargetMode : uint8_t { kNoTarget, kLocalTarget, kForeignTarget };

    // One running tween: what the per-frame step reads, in one 64-byte record.
    // In steady state the step writes only the tween's progress (kept apart in
    // progress_), so these records stay clean in the cache.
    struct Active {
        const void* hint = nullptr;  // the target's transform or the slot (prefetch only)
        Handle target;               // the target (see mode)
        float rate = 0.0f;           // plays per second of frame time: time scale / duration
        int32_t played = 0;          // plays finished
        uint32_t slot = 0;
        Vec3 from;  // start value (read at start)
        Vec3 to;    // end value (the offset given until a relative tween starts)
        Kind kind = Kind::Move;
        Ease ease = Ease::OutQuad;
        uint8_t flags = 0;
        uint8_t mode = 0;  // TargetMode in bits 0-1; the axis of axis kinds in bits 2-3

        TargetMode targetMode() const { return static_cast<TargetMode>(mode & 3); }
        int axis() const { return mode >> 2; }
    };
    static_assert(sizeof(Active) == 64);

    using Getter = SmallFunction<Vec3(), 32>;
    using Setter = SmallFunction<void(Vec3), 32>;

    // One tween's pooled data beside its record; handles name slots. The first
    // bytes hold what a punch or jump reads every frame and what handle checks
    // read. (A value tween's setter, read every frame, sits in a dense array of
    // its own, setterAt(slot).)
    struct Slot {
        float param = 0.0f;  // punch: elasticity; jump: height
        int32_t count = 0;   // punch: vibrato; jump: number of jumps
        uint32_t generation = 1;
        uint32_t dense = 0;  // index in active_ while the tween runs
        // Read when a tween starts, ends a play or ends, or has a step callback.
        float duration = 0.0f;   // seconds per play
        float timeScale = 1.0f;  // the tween's own speed factor
        int32_t loops = 1;       // plays in all, -1 endless
        Getter getter;
        TweenCallback onStep;
        TweenCallback onComplete;
        TweenCallback action;  // a delayed call's callback
    };

    static constexpr uint32_t kChunkBits = 9;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    // Keeps removals deferred while a call into user code may be running.
    struct Batch {
        explicit Batch(Tweens& t) : tweens(t) { ++tweens.depth_; }
        ~Batch() {
            if (--tweens.depth_ == 0) {
                tweens.flush();
            }
        }
        Tweens& tweens;
    };

    Slot& slotAt(uint32_t index) { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    const Slot& slotAt(uint32_t index) const {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    Setter& setterAt(uint32_t index) {
        return setterChunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    // The running record of a live handle, or null.
    Active* find(TweenHandle handle);
    const Active* find(TweenHandle handle) const;

    Tween moveAxis(Transform& t, int axis, float end, float duration, bool local);
    Tween scaleAxis(Transform& t, int axis, float end, float duration);
    Tween punch(Kind kind, Transform& t, Vec3 punch, float duration, int vibrato, float elasticity);
    Tween startValue(const EngineObject* target, Kind kind, Getter getter, Setter setter, Vec3 end,
                     float duration);
    template <class G, class S>
    Tween floatTo(const EngineObject* target, G getter, S setter, float end, float duration) {
        return startValue(
            target, Kind::Float,
            [g = std::move(getter)]() mutable {
                return Vec3{static_cast<float>(g()), 0, 0};
            },
            [s = std::move(setter)](Vec3 v) mutable { s(v.x); }, Vec3{end, 0, 0}, duration);
    }
    Tween startCall(const EngineObject* target, float seconds, TweenCallback callback);
    // A new record for `kind` on `target` (null: none); `dense` is its index in active_.
    Tween start(Kind kind, const EngineObject* target, Vec3 end, float duration, uint32_t& dense);
    void setTarget(Active& a, const EngineObject* target);

    // The target of a record, or null; `alive` tells whether it lives (or there is none).
    EngineObject* resolveTarget(const Active& a, bool& alive) const;
    // Reads the start value and settles the relative end and speed-based duration.
    // Returns false when the tween died meanwhile (a getter may do anything).
    bool begin(std::size_t dense, EngineObject* target);
    // Writes the value at eased progress `p` (linear progress `t` for jumps).
    void apply(std::size_t dense, EngineObject* target, float p, float t);
    // Writes a tween's current value to its transform (or through its setter).
    void writeValue(const Active& a, EngineObject* target, Vec3 v);
    static void writeTransform(Transform& tr, Kind kind, int axis, Vec3 v);
    // Writes the exact value at the end of a play: the end (atEnd) or the start value.
    void applyEdge(std::size_t dense, EngineObject* target, bool atEnd);
    // Advances record `dense` by a frame of `frameDt` seconds (before its own time scale).
    void advance(std::size_t dense, float frameDt);
    // Finishes a record: marks it dead and (with `runCompletion`) runs its completion step.
    void finish(std::size_t dense, bool runCompletion);
    // Jumps a record to the end of its last play and runs its completion step.
    void completeNow(std::size_t dense);
    void markDead(std::size_t dense);
    void flush();
    void grow();
    // Whether `handle` names an object of this world (learning this world's id on the way).
    bool isLocal(Handle handle);
    template <class F>
    void guarded(const char* what, F&& call);
    void runStep(std::size_t dense);

    void setDuration(Active& a, float seconds);
    void setTimeScale(Active& a, float scale);
    static void setMode(Active& a, TargetMode mode, int axis);
    void refreshFast(Active& a);

    World& world_;
    std::vector<Active> active_;
    // Per running tween (parallel to active_): before the start, minus the delay
    // seconds left; after it, the progress through the current play in [0, 1).
    std::vector<double> progress_;
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<std::unique_ptr<Setter[]>> setterChunks_;  // parallel to chunks_
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> pendingDead_;  // dense indices, removed when depth_ returns to 0
    std::vector<uint32_t> releasing_;    // slots being cleared by flush
    int depth_ = 0;
    Ease defaultEase_ = Ease::OutQuad;
    bool worldKnown_ = false;  // whether worldIndex_/worldGeneration_ are learnt
    uint16_t worldIndex_ = 0;
    uint16_t worldGeneration_ = 0;
};

}  // namespace engine
