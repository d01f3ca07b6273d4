/*
 * Runs a pool of tweens that animate transforms, feed values to setters or call back after a wait.
 * A tween is split between a dense Active entry with a parallel progress_ value, which update
 * walks, and a Slot in a chunk that holds its loops, duration and callbacks; a handle reaches both
 * through the slot index and a generation. The factory methods go through start, the returned
 * Tween sets options, and begin samples the start value once the delay is over. update plays
 * simple tweens inline and sends the rest to advance. Ended tweens are only marked dead, and flush
 * removes them at depth 0.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/EngineObject.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

float& component(Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
float component(const Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The signed difference b - a in degrees taken the shorter way round, in [-180, 180).
float shortestAngle(float a, float b) {
    // fmod keeps the sign of b - a, so d lies in (-360, 360) and one correction is enough. From
    // 350 to 10 gives -340, which becomes 20; exactly 180 becomes -180.
    float d = std::fmod(b - a, 360.0f);
    if (d >= 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

// The punch offset factor at eased progress p: a sine of `vibrato` half swings
// under a linear decay; swings back past the start are scaled by `elasticity`.
float punchWave(float p, int vibrato, float elasticity) {
    if (p <= 0.0f || p >= 1.0f) {
        return 0.0f;
    }
    // With vibrato 2, p = 0.25 gives sin(pi / 2) = 1 and a result of 0.75. At p = 0.75 the sine is
    // -1, so elasticity 0.5 gives -0.5 * 0.25 = -0.125.
    float w = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato) * p);
    if (w < 0.0f) {
        w *= elasticity;
    }
    return w * (1.0f - p);
}

// The hop height factor at linear progress t for `jumps` evenly spaced parabolic arcs.
float hopWave(float t, int jumps) {
    if (jumps <= 0 || t <= 0.0f || t >= 1.0f) {
        return 0.0f;
    }
    float phase = t * static_cast<float>(jumps);
    // u is the position inside the current hop, and 4u(1 - u) peaks at 1 halfway through it. With
    // 2 jumps, t = 0.25 gives u = 0.5 and height 1, while t = 0.5 gives u = 0, the landing between
    // the hops.
    float u = phase - std::floor(phase);
    return 4.0f * u * (1.0f - u);
}

void setFlag(uint8_t& flags, uint8_t bit, bool on) {
    flags = static_cast<uint8_t>(on ? (flags | bit) : (flags & ~bit));
}

// Where a tween's prefetch hint points until the tween knows its target's address.
alignas(64) const char kNoHint[192] = {};

Transform& transformOf(EngineObject* target) {
    return static_cast<SceneObject*>(target)->transform();
}

}  // namespace

// ==== Tween (the options view) ===============================================

Tween Tween::ease(Ease ease) const {
    // Stale handles make find return null, so options set on an ended tween do nothing. The ease
    // is read on each evaluation, so it can be changed in mid-play.
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        a->ease = ease;
    }
    return *this;
}

Tween Tween::delay(float seconds) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        if (!(a->flags & Tweens::kStarted)) {
            // Before the start, progress_ holds the remaining delay as negative seconds;
            // afterwards it holds the fraction of the current play. A delay of 0.5 is stored as
            // -0.5, and advance counts it up to zero. That double use is why a started tween
            // ignores this option.
            tweens_->progress_[static_cast<std::size_t>(a - tweens_->active_.data())] =
                -static_cast<double>(std::max(seconds, 0.0f));
        }
    }
    return *this;
}

Tween Tween::relative(bool on) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        // begin turns a relative end into an absolute one, so the flag has no meaning after the
        // start.
        if (!(a->flags & Tweens::kStarted)) {
            setFlag(a->flags, Tweens::kRelative, on);
        }
    }
    return *this;
}

Tween Tween::speedBased(bool on) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        // Until the start, the slot's duration field holds a speed in units per second; begin
        // replaces it with the real duration.
        if (!(a->flags & Tweens::kStarted)) {
            setFlag(a->flags, Tweens::kSpeedBased, on);
        }
    }
    return *this;
}

Tween Tween::loops(int count, LoopType type) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        // A negative count is stored as -1 and means endless; 0 is raised to 1, so the tween plays
        // at least once.
        tweens_->slotAt(a->slot).loops = count < 0 ? -1 : std::max(count, 1);
        setFlag(a->flags, Tweens::kYoyo, type == LoopType::Yoyo);
    }
    return *this;
}

Tween Tween::unscaledTime(bool on) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        setFlag(a->flags, Tweens::kUnscaled, on);
    }
    return *this;
}

Tween Tween::timeScale(float scale) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        tweens_->setTimeScale(*a, scale);
    }
    return *this;
}

Tween Tween::target(const EngineObject& target) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        // The comparison depends on the order of the Kind values: transform kinds must stay at or
        // below Jump, and value and call kinds above it.
        if (a->kind > Tweens::Kind::Jump) {  // transform tweens keep their object
            tweens_->setTarget(*a, &target);
        }
    }
    return *this;
}

void Tween::setStep(TweenCallback callback) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        // The flag must be taken from the callback before it is moved away below. A step callback
        // also takes the tween off the fast path, which never calls one, hence the refresh.
        setFlag(a->flags, Tweens::kHasStep, static_cast<bool>(callback));
        tweens_->refreshFast(*a);
        tweens_->slotAt(a->slot).onStep = std::move(callback);
    }
}

void Tween::setComplete(TweenCallback callback) const {
    if (auto* a = tweens_ ? tweens_->find(handle_) : nullptr) {
        tweens_->slotAt(a->slot).onComplete = std::move(callback);
    }
}

bool Tween::isActive() const {
    return tweens_ != nullptr && tweens_->isActive(handle_);
}

void Tween::kill(bool complete) const {
    if (tweens_ != nullptr) {
        tweens_->kill(handle_, complete);
    }
}

// ==== Pool ===================================================================

Tweens& Tweens::of(World& world) {
    if (Tweens* tweens = world.system<Tweens>()) {
        return *tweens;
    }
    return world.addSystem<Tweens>(world);
}

Tweens& World::tweens() {
    return Tweens::of(*this);
}

Tweens::Tweens(World& world) : world_(world) {}

void Tweens::onAfterUpdate(World&) {
    update();
}

Tweens::~Tweens() = default;

// Adds a chunk of slots once the free list is empty. Existing chunks don't move, so a Slot or
// Setter reference survives a callback that starts tweens. References into active_ and progress_
// don't, because the reserve calls may reallocate them.
void Tweens::grow() {
    chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
    setterChunks_.push_back(std::make_unique<Setter[]>(kChunkSize));
    uint32_t first = slotCount_;
    slotCount_ += kChunkSize;
    freeSlots_.reserve(slotCount_);
    pendingDead_.reserve(slotCount_);
    releasing_.reserve(slotCount_);
    active_.reserve(slotCount_);
    progress_.reserve(slotCount_);
    // Indices go in from high to low, so that the lowest new one is at the back and is handed out
    // first.
    for (uint32_t i = slotCount_; i > first; --i) {
        freeSlots_.push_back(i - 1);
    }
}

Tweens::Active* Tweens::find(TweenHandle handle) {
    return const_cast<Active*>(static_cast<const Tweens*>(this)->find(handle));
}

// Resolves a handle to its live entry, or null. index1 is the slot index plus one, so 0 means no
// tween. The generation rejects handles from earlier uses of the slot, and the entry must point
// back to the slot and not be marked dead. The pointer is good only until active_ next grows or is
// flushed.
const Tweens::Active* Tweens::find(TweenHandle handle) const {
    if (handle.index1 == 0 || handle.index1 > slotCount_) {
        return nullptr;
    }
    uint32_t index = handle.index1 - 1;
    const Slot& s = slotAt(index);
    if (s.generation != handle.generation || s.dense >= active_.size()) {
        return nullptr;
    }
    const Active& a = active_[s.dense];
    return a.slot == index && !(a.flags & kDead) ? &a : nullptr;
}

// Tells whether a handle belongs to this world. The first handle that resolves to this world
// teaches the world index and generation; from then on the test is two integer comparisons.
bool Tweens::isLocal(Handle h) {
    if (!worldKnown_ && World::fromHandle(h) == &world_) {
        worldKnown_ = true;
        worldIndex_ = h.world;
        worldGeneration_ = h.worldGeneration;
    }
    return worldKnown_ && h.world == worldIndex_ && h.worldGeneration == worldGeneration_;
}

namespace {
// Plays per second: a 2 second tween at time scale 1 has rate 0.5. Zero duration gives infinity,
// which advance handles apart as one play per frame. Time scale 0 is tested first, so it stalls
// even a zero-length tween.
float rateOf(float duration, float timeScale) {
    if (timeScale <= 0.0f) {
        return 0.0f;
    }
    return duration > 0.0f ? timeScale / duration : std::numeric_limits<float>::infinity();
}
}  // namespace

void Tweens::setDuration(Active& a, float seconds) {
    Slot& s = slotAt(a.slot);
    // Written as a greater-than test so that NaN becomes 0 as well as negative values.
    s.duration = seconds > 0.0f ? seconds : 0.0f;
    a.rate = rateOf(s.duration, s.timeScale);
}

void Tweens::setTimeScale(Active& a, float scale) {
    Slot& s = slotAt(a.slot);
    s.timeScale = scale > 0.0f ? scale : 0.0f;
    a.rate = rateOf(s.duration, s.timeScale);
    // A scale of 0 or a return from it changes whether the rate is positive and finite, which the
    // fast flag depends on.
    refreshFast(a);
}

// Decides whether update may play this tween inline. That path handles world and local moves with
// a target in this world, and values with a setter and no foreign target. It runs no step callback
// and can't handle a zero or infinite rate. Call this after changing something the test reads on a
// started tween, or the flag goes stale.
void Tweens::refreshFast(Active& a) {
    // Move and LocalMove must stay the lowest Kind values, since the inline path treats other
    // kinds as value tweens.
    const bool plainMove = a.kind <= Kind::LocalMove && a.targetMode() == kLocalTarget;
    const bool plainValue = (a.kind == Kind::Float || a.kind == Kind::Vector) &&
                            a.targetMode() != kForeignTarget && setterAt(a.slot);
    bool fast = (a.flags & (kStarted | kHasStep | kDead)) == kStarted &&
                (plainMove || plainValue) && a.rate > 0.0f && !std::isinf(a.rate);
    setFlag(a.flags, kFast, fast);
}

void Tweens::setMode(Active& a, TargetMode mode, int axis) {
    // The mode takes the low two bits and the axis the bits above: mode value 1 with axis 2 packs
    // to 1 | 8 = 9.
    a.mode = static_cast<uint8_t>(static_cast<int>(mode) | (axis << 2));
}

void Tweens::setTarget(Active& a, const EngineObject* target) {
    // A null target or an unset handle gives an untargeted tween, which doesn't depend on the life
    // of an object. The axis is carried over when the mode is rewritten.
    Handle h = target != nullptr ? target->handle() : Handle{};
    a.target = h;
    setMode(a, !h.isSet() ? kNoTarget : (isLocal(h) ? kLocalTarget : kForeignTarget), a.axis());
    if (a.flags & kStarted) {
        refreshFast(a);
    }
}

// Takes a free slot and appends an entry for it. The entry's index comes back through dense so
// that the caller can finish the setup without a lookup; it must be used before the pool can
// flush.
Tween Tweens::start(Kind kind, const EngineObject* target, Vec3 end, float duration,
                    uint32_t& dense) {
    if (freeSlots_.empty()) {
        grow();
    }
    uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    // A reused slot still has its old options, so these are reset here. The generation is kept,
    // because it is what tells the new handle from older ones; the callbacks were already dropped
    // by flush.
    Slot& s = slotAt(index);
    dense = static_cast<uint32_t>(active_.size());
    s.dense = dense;
    s.loops = 1;
    s.param = 0.0f;
    s.count = 0;
    s.timeScale = 1.0f;
    Active& a = active_.emplace_back();
    progress_.push_back(0.0);
    a.hint = kNoHint;
    a.slot = index;
    // Needs the slot's time scale to be set already, as the rate is computed from both.
    setDuration(a, duration);
    a.to = end;
    a.kind = kind;
    a.ease = defaultEase_;
    setTarget(a, target);
    return Tween(this, TweenHandle{index + 1, s.generation});
}

Tween Tweens::move(Transform& t, Vec3 end, float duration) {
    uint32_t dense;
    return start(Kind::Move, &t.object(), end, duration, dense);
}

Tween Tweens::localMove(Transform& t, Vec3 end, float duration) {
    uint32_t dense;
    return start(Kind::LocalMove, &t.object(), end, duration, dense);
}

Tween Tweens::moveAxis(Transform& t, int axis, float end, float duration, bool local) {
    uint32_t dense;
    Tween tw = start(local ? Kind::LocalMoveAxis : Kind::MoveAxis, &t.object(), Vec3{end, 0, 0},
                     duration, dense);
    // The single end value travels in the x component, and the axis is packed next to the mode
    // that start has just chosen.
    setMode(active_[dense], active_[dense].targetMode(), axis);
    return tw;
}

Tween Tweens::scale(Transform& t, Vec3 end, float duration) {
    uint32_t dense;
    return start(Kind::Scale, &t.object(), end, duration, dense);
}

Tween Tweens::scaleAxis(Transform& t, int axis, float end, float duration) {
    uint32_t dense;
    Tween tw = start(Kind::ScaleAxis, &t.object(), Vec3{end, 0, 0}, duration, dense);
    setMode(active_[dense], active_[dense].targetMode(), axis);
    return tw;
}

Tween Tweens::rotate(Transform& t, Vec3 endDegrees, float duration) {
    uint32_t dense;
    return start(Kind::Rotate, &t.object(), endDegrees, duration, dense);
}

Tween Tweens::localRotate(Transform& t, Vec3 endDegrees, float duration) {
    uint32_t dense;
    return start(Kind::LocalRotate, &t.object(), endDegrees, duration, dense);
}

Tween Tweens::punch(Kind kind, Transform& t, Vec3 punch, float duration, int vibrato,
                    float elasticity) {
    uint32_t dense;
    Tween tw = start(kind, &t.object(), punch, duration, dense);
    Slot& s = slotAt(active_[dense].slot);
    // At least one half swing is kept, and elasticity is held to [0, 1] so that a backward swing
    // is never amplified. For punches the end field holds the offset, not a final value.
    s.count = std::max(vibrato, 1);
    s.param = std::clamp(elasticity, 0.0f, 1.0f);
    return tw;
}

Tween Tweens::punchPosition(Transform& t, Vec3 p, float duration, int vibrato, float elasticity) {
    return punch(Kind::PunchPosition, t, p, duration, vibrato, elasticity);
}

Tween Tweens::punchScale(Transform& t, Vec3 p, float duration, int vibrato, float elasticity) {
    return punch(Kind::PunchScale, t, p, duration, vibrato, elasticity);
}

Tween Tweens::punchRotation(Transform& t, Vec3 p, float duration, int vibrato, float elasticity) {
    return punch(Kind::PunchRotation, t, p, duration, vibrato, elasticity);
}

Tween Tweens::jump(Transform& t, Vec3 end, float height, int numJumps, float duration) {
    uint32_t dense;
    Tween tw = start(Kind::Jump, &t.object(), end, duration, dense);
    Slot& s = slotAt(active_[dense].slot);
    // With 0 jumps hopWave returns 0, so the target follows the straight path without hops.
    s.count = std::max(numJumps, 0);
    s.param = height;
    return tw;
}

Tween Tweens::startValue(const EngineObject* target, Kind kind, Getter getter, Setter setter,
                         Vec3 end, float duration) {
    uint32_t dense;
    Tween tw = start(kind, target, end, duration, dense);
    Slot& s = slotAt(active_[dense].slot);
    s.getter = std::move(getter);
    // Setters live in their own chunk array, apart from the slot. Setting it after start is early
    // enough, as the fast flag is first worked out in begin.
    setterAt(active_[dense].slot) = std::move(setter);
    return tw;
}

// The wait is the length of a play in which nothing is written. The action runs from finish, so
// with loops it is called once, after the last play.
Tween Tweens::startCall(const EngineObject* target, float seconds, TweenCallback callback) {
    uint32_t dense;
    Tween tw = start(Kind::Call, target, Vec3{}, seconds, dense);
    slotAt(active_[dense].slot).action = std::move(callback);
    return tw;
}

// ==== Control ================================================================

bool Tweens::isActive(TweenHandle handle) const {
    const Active* a = find(handle);
    if (a == nullptr) {
        return false;
    }
    bool alive;
    // A tween whose target was destroyed counts as inactive at once, even though its entry stays
    // until advance or a kill reaches it.
    resolveTarget(*a, alive);
    return alive;
}

double Tweens::elapsed(TweenHandle handle) const {
    const Active* a = find(handle);
    if (a == nullptr || !(a->flags & kStarted)) {
        return 0.0;
    }
    double progress = progress_[static_cast<std::size_t>(a - active_.data())];
    // Time played in the tween's own seconds, without the delay. With duration 2, one play ended
    // and progress 0.25, the result is 1.25 * 2 = 2.5.
    return (static_cast<double>(a->played) + std::max(progress, 0.0)) * slotAt(a->slot).duration;
}

bool Tweens::kill(TweenHandle handle, bool complete) {
    // The batch holds back removal, so that dense stays valid while completion runs user
    // callbacks.
    Batch batch(*this);
    Active* a = find(handle);
    if (a == nullptr) {
        return false;
    }
    std::size_t dense = static_cast<std::size_t>(a - active_.data());
    if (complete) {
        completeNow(dense);
    } else {
        finish(dense, false);
    }
    return true;
}

int Tweens::kill(const EngineObject& target, bool complete) {
    Handle h = target.handle();
    if (!h.isSet()) {
        return 0;
    }
    bool local = isLocal(h);
    Batch batch(*this);
    int count = 0;
    // The count is fixed up front, so tweens started by completion callbacks are left alone. Those
    // callbacks may also kill later entries, which is why each entry is checked for kDead when it
    // is reached.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Active& a = active_[i];
        if (a.flags & kDead) {
            continue;
        }
        bool match = a.target == h && a.targetMode() == (local ? kLocalTarget : kForeignTarget);
        if (!match) {
            continue;
        }
        ++count;
        if (complete) {
            completeNow(i);
        } else {
            finish(i, false);
        }
    }
    return count;
}

int Tweens::kill(const Transform& t, bool complete) {
    return kill(t.object(), complete);
}

int Tweens::killAll(bool complete) {
    Batch batch(*this);
    int count = 0;
    // As in the kill by target, tweens that completion callbacks start during the loop lie past n
    // and survive.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (active_[i].flags & kDead) {
            continue;
        }
        ++count;
        if (complete) {
            completeNow(i);
        } else {
            finish(i, false);
        }
    }
    return count;
}

// ==== Running ================================================================

EngineObject* Tweens::resolveTarget(const Active& a, bool& alive) const {
    EngineObject* target = nullptr;
    switch (a.targetMode()) {
        case kNoTarget:
            alive = true;
            return nullptr;
        case kLocalTarget:
            target = world_.lookup(a.target);
            break;
        case kForeignTarget:
            target = resolveHandle(a.target);
            break;
    }
    alive = target != nullptr;
    return target;
}

template <class F>
void Tweens::guarded(const char* what, F&& call) {
    // Exceptions from user code are logged and swallowed here, so one bad callback can't stop the
    // update of the other tweens. Rethrowing inside the handler sorts out the exception type in
    // one place.
    try {
        call();
    } catch (...) {
        std::string message = std::string("Tween ") + what + " threw";
        try {
            throw;
        } catch (const std::exception& e) {
            message += std::string(": ") + e.what();
        } catch (...) {
            message += " a non-standard exception";
        }
        world_.log().error(message);
    }
}

// Samples the start value and fixes the end value and duration. This happens when the delay is
// over and not at creation, so the tween sets out from where the target is by then. Returns false
// if the getter killed the tween, and the caller must then leave the entry alone.
bool Tweens::begin(std::size_t dense, EngineObject* target) {
    Active* a = &active_[dense];
    // Set before the getter runs, so a getter that completes its own tween doesn't enter begin a
    // second time.
    a->flags |= kStarted;
    Vec3 from;
    switch (a->kind) {
        case Kind::Move:
        case Kind::Jump:
            from = transformOf(target).position();
            break;
        case Kind::LocalMove:
        case Kind::PunchPosition:
            from = transformOf(target).localPosition();
            break;
        case Kind::MoveAxis:
            from.x = component(transformOf(target).position(), a->axis());
            break;
        case Kind::LocalMoveAxis:
            from.x = component(transformOf(target).localPosition(), a->axis());
            break;
        case Kind::Scale:
        case Kind::PunchScale:
            from = transformOf(target).localScale();
            break;
        case Kind::ScaleAxis:
            from.x = component(transformOf(target).localScale(), a->axis());
            break;
        case Kind::Rotate:
            from = transformOf(target).eulerAngles();
            break;
        case Kind::LocalRotate:
        case Kind::PunchRotation:
            from = transformOf(target).localEulerAngles();
            break;
        case Kind::Float:
        case Kind::Vector: {
            uint32_t slot = a->slot;
            Slot& s = slotAt(slot);
            if (s.getter) {
                guarded("getter", [&] { from = s.getter(); });
            }
            // The getter may have started tweens and moved active_, so the entry is fetched again
            // by index.
            a = &active_[dense];
            if (a->flags & kDead) {
                return false;
            }
            break;
        }
        case Kind::Call:
            break;
    }
    a->from = from;
    const bool relative = (a->flags & kRelative) != 0;
    // Punches keep their offset and calls have no value, so the relative flag doesn't affect them.
    switch (a->kind) {
        case Kind::PunchPosition:
        case Kind::PunchScale:
        case Kind::PunchRotation:
        case Kind::Call:
            break;
        case Kind::Rotate:
        case Kind::LocalRotate:
            // A relative rotation is added as it stands, so 720 makes two full turns. An absolute
            // one takes the shorter way: from 350 to 10 stores an end of 370.
            if (relative) {
                a->to = from + a->to;
            } else {
                a->to = Vec3{from.x + shortestAngle(from.x, a->to.x),
                             from.y + shortestAngle(from.y, a->to.y),
                             from.z + shortestAngle(from.z, a->to.z)};
            }
            break;
        default:
            if (relative) {
                a->to = from + a->to;
            }
            break;
    }
    if (a->flags & kSpeedBased) {
        // The negative value marks kinds without a distance; their duration stays in seconds even
        // when the tween is speed based.
        float distance = -1.0f;
        switch (a->kind) {
            case Kind::PunchPosition:
            case Kind::PunchScale:
            case Kind::PunchRotation:
            case Kind::Call:
                break;
            case Kind::MoveAxis:
            case Kind::LocalMoveAxis:
            case Kind::ScaleAxis:
            case Kind::Float:
                distance = std::abs(a->to.x - a->from.x);
                break;
            default:
                distance = (a->to - a->from).length();
                break;
        }
        if (distance >= 0.0f) {
            // Up to here the duration field held the speed: a distance of 10 at speed 5 gives 2
            // seconds. Speed 0 gives a zero-length play. For a jump the straight distance counts,
            // without the hops.
            float speed = slotAt(a->slot).duration;
            setDuration(*a, speed > 0.0f ? distance / speed : 0.0f);
        }
    }
    // Must come last, as it reads both the started flag and the final rate.
    refreshFast(*a);
    return true;
}

void Tweens::writeTransform(Transform& tr, Kind kind, int axis, Vec3 v) {
    switch (kind) {
        case Kind::Move:
        case Kind::Jump:
            tr.setPosition(v);
            break;
        case Kind::LocalMove:
        case Kind::PunchPosition:
            tr.setLocalPosition(v);
            break;
        case Kind::MoveAxis: {
            // The other two axes are read back at each write, so tweens on different axes of one
            // transform can run side by side.
            Vec3 pos = tr.position();
            component(pos, axis) = v.x;
            tr.setPosition(pos);
            break;
        }
        case Kind::LocalMoveAxis: {
            Vec3 pos = tr.localPosition();
            component(pos, axis) = v.x;
            tr.setLocalPosition(pos);
            break;
        }
        case Kind::Scale:
        case Kind::PunchScale:
            tr.setLocalScale(v);
            break;
        case Kind::ScaleAxis: {
            Vec3 scale = tr.localScale();
            component(scale, axis) = v.x;
            tr.setLocalScale(scale);
            break;
        }
        case Kind::Rotate:
            tr.setEulerAngles(v);
            break;
        case Kind::LocalRotate:
        case Kind::PunchRotation:
            tr.setLocalEulerAngles(v);
            break;
        case Kind::Float:
        case Kind::Vector:
        case Kind::Call:
            break;
    }
}

// Sends a value to the setter or to the transform. The target may be null for value and call
// tweens, which don't use it. The setter can start tweens and move active_, so neither this
// reference nor a caller's may be used after the call.
void Tweens::writeValue(const Active& a, EngineObject* target, Vec3 v) {
    if (a.kind == Kind::Float || a.kind == Kind::Vector) {
        if (Setter& setter = setterAt(a.slot)) {
            guarded("setter", [&] { setter(v); });
        }
    } else if (a.kind != Kind::Call) {
        writeTransform(transformOf(target), a.kind, a.axis(), v);
    }
}

// Takes both the eased progress p and the linear progress t. Punches put p through their wave; a
// jump travels by p but takes its hop height from t, so the hops stay evenly spaced in time under
// any ease.
void Tweens::apply(std::size_t dense, EngineObject* target, float p, float t) {
    const Active& a = active_[dense];
    Vec3 v = lerp(a.from, a.to, p);
    if (a.kind == Kind::PunchPosition || a.kind == Kind::PunchScale ||
        a.kind == Kind::PunchRotation) {
        const Slot& s = slotAt(a.slot);
        v = a.from + a.to * punchWave(p, s.count, s.param);
    } else if (a.kind == Kind::Jump) {
        const Slot& s = slotAt(a.slot);
        v.y += s.param * hopWave(t, s.count);
    }
    writeValue(a, target, v);
}

void Tweens::applyEdge(std::size_t dense, EngineObject* target, bool atEnd) {
    const Active& a = active_[dense];
    // A punch ends where it started; everything else at its end (or start) value.
    bool punch = a.kind == Kind::PunchPosition || a.kind == Kind::PunchScale ||
                 a.kind == Kind::PunchRotation;
    // Writes the stored value itself instead of a lerp result, so that a play ends exactly on it
    // without rounding error.
    writeValue(a, target, atEnd && !punch ? a.to : a.from);
}

void Tweens::runStep(std::size_t dense) {
    uint32_t slot = active_[dense].slot;
    Slot& s = slotAt(slot);
    guarded("step callback", [&] { s.onStep(); });
}

void Tweens::markDead(std::size_t dense) {
    Active& a = active_[dense];
    // kFast has to be cleared too, because update tests it before kDead and would otherwise go on
    // playing the entry.
    a.flags = static_cast<uint8_t>((a.flags | kDead) & ~kFast);
    Slot& s = slotAt(a.slot);
    // Raising the generation now makes existing handles stale at once, long before the slot is
    // reused. On wraparound the value 0 is skipped.
    if (++s.generation == 0) {
        s.generation = 1;
    }
    pendingDead_.push_back(static_cast<uint32_t>(dense));
}

void Tweens::finish(std::size_t dense, bool runCompletion) {
    uint32_t slot = active_[dense].slot;
    Kind kind = active_[dense].kind;
    // Marked dead before the callbacks run, so a callback that kills its own tween finds nothing
    // and can't complete it twice.
    markDead(dense);
    if (!runCompletion) {
        return;
    }
    // The slot stays untouched until the outermost call ends, so these run in place.
    Slot& s = slotAt(slot);
    if (kind == Kind::Call && s.action) {
        guarded("delayed call", [&] { s.action(); });
    }
    if (s.onComplete) {
        guarded("completion callback", [&] { s.onComplete(); });
    }
}

// Jumps to the final value and runs completion, without a step callback. If the target is gone,
// the tween ends without completion. One still waiting is begun first, since a relative end is not
// known before that.
void Tweens::completeNow(std::size_t dense) {
    bool alive;
    EngineObject* target = resolveTarget(active_[dense], alive);
    if (!alive) {
        finish(dense, false);
        return;
    }
    if (!(active_[dense].flags & kStarted)) {
        if (!begin(dense, target)) {
            return;
        }
        target = resolveTarget(active_[dense], alive);
        if (!alive) {
            finish(dense, false);
            return;
        }
    }
    const Active& a = active_[dense];
    bool atEnd = true;
    if (a.flags & kYoyo) {
        int32_t loops = slotAt(a.slot).loops;
        // The parity of the last play decides where a yoyo tween rests: 2 loops end with play 1,
        // back at the start, and 3 loops end with play 2, at the end. An endless tween has no last
        // play, so the current one is used.
        int32_t lastPlay = loops < 0 ? a.played : loops - 1;
        atEnd = (lastPlay & 1) == 0;
    }
    applyEdge(dense, target, atEnd);
    finish(dense, true);
}

// The full per-frame step, for what update doesn't play inline: delays, starts, play ends, other
// kinds, foreign targets and step callbacks. frameDt is already the scaled or unscaled delta; the
// tween's own time scale comes in here or through the rate.
void Tweens::advance(std::size_t dense, float frameDt) {
    bool alive;
    EngineObject* target = resolveTarget(active_[dense], alive);
    if (!alive) {
        finish(dense, false);
        return;
    }
    Active* a = &active_[dense];
    if (target != nullptr && a->kind <= Kind::Jump) {
        a->hint = &transformOf(target);
    } else if (a->kind == Kind::Float || a->kind == Kind::Vector) {
        a->hint = &setterAt(a->slot);  // the setter is what the step reads
    }
    if (!(a->flags & kStarted)) {
        const float dt = frameDt * slotAt(a->slot).timeScale;
        if (dt <= 0.0f) {
            return;  // stalled by its own time scale 0
        }
        double& delay = progress_[dense];
        // The delay runs on the tween's own time scale: at scale 2 a delay of 1 second is over in
        // half a second. The epsilon below lets a sum that rounding left just short of zero count
        // as finished.
        delay += dt;
        if (delay < -kTimeEpsilon) {
            return;
        }
        // Copied by value because begin may grow progress_ and leave the delay reference dangling.
        // With 0.1 seconds of delay left and a step of 0.25, the carry is 0.15, so a 2 second
        // tween starts at progress 0.075.
        const double carry = std::max(delay, 0.0);  // seconds past the end of the delay
        if (!begin(dense, target)) {
            return;
        }
        // begin may have run a getter that moved active_, so the pointer is fetched again.
        a = &active_[dense];
        if (a->kind == Kind::Float || a->kind == Kind::Vector) {
            target = resolveTarget(*a, alive);  // the getter may have destroyed it
            if (!alive) {
                finish(dense, false);
                return;
            }
        }
        // The carry is in the tween's own seconds: rate / time scale plays each.
        progress_[dense] = std::isinf(a->rate) ? 1.0 : carry * a->rate / slotAt(a->slot).timeScale;
    } else {
        if (a->rate <= 0.0f) {
            return;  // stalled by its own time scale 0
        }
        progress_[dense] += std::isinf(a->rate) ? 1.0 : static_cast<double>(frameDt) * a->rate;
    }
    // One long frame can end several plays. With 3 loops and progress 2.3, two rounds leave played
    // at 2 and progress at 0.3, inside the third play. The plays passed over get no write or step
    // callback of their own.
    while (progress_[dense] >= 1.0 - kProgressEpsilon) {
        // A play ended.
        ++a->played;
        const int32_t loops = slotAt(a->slot).loops;
        if (loops >= 0 && a->played >= loops) {
            // played was already raised, so the play that just ended is played - 1. With yoyo and
            // 2 loops that is play 1, which runs backward and rests at the start value.
            bool atEnd = !(a->flags & kYoyo) || ((a->played - 1) & 1) == 0;
            // Read before the write, since a setter may move active_ and leave the entry pointer
            // dangling.
            const bool hasStep = (a->flags & kHasStep) != 0;
            applyEdge(dense, target, atEnd);
            if (hasStep) {
                runStep(dense);
                if (active_[dense].flags & kDead) {
                    return;  // the step callback killed it
                }
                // A step callback that destroyed the target ends the tween here without
                // completion.
                resolveTarget(active_[dense], alive);
                if (!alive) {
                    finish(dense, false);
                    return;
                }
            }
            finish(dense, true);
            return;
        }
        if (std::isinf(a->rate)) {
            progress_[dense] = 0.0;  // zero-length plays: one a frame
            break;
        }
        // The epsilon lets a play end slightly below 1, so the subtraction could go negative
        // without the clamp.
        progress_[dense] = std::max(progress_[dense] - 1.0, 0.0);
    }
    // A zero-length play has its progress reset to 0 above, but it should show its end value, so t
    // is forced to 1; the yoyo flip then alternates it from play to play.
    float t = std::isinf(a->rate) ? 1.0f : static_cast<float>(progress_[dense]);
    if ((a->flags & kYoyo) && (a->played & 1)) {
        t = 1.0f - t;
    }
    const bool hasStep = (a->flags & kHasStep) != 0;
    apply(dense, target, evaluate(a->ease, t), t);
    if (hasStep && !(active_[dense].flags & kDead)) {
        runStep(dense);
    }
}

// Advances the tweens by one frame. The entries keep their places until the batch ends, so the
// indices hold even when callbacks start or kill tweens.
void Tweens::update() {
    if (active_.empty()) {
        return;
    }
    const Time& time = world_.time();
    // Indexed by the unscaled flag bit: 0 picks the scaled delta and 1 the unscaled one, so
    // unscaled tweens go on while the world's time is stopped.
    const float deltas[2] = {time.deltaTime(), time.unscaledDeltaTime()};
    Batch batch(*this);
    // Tweens started from callbacks in this phase sit past `n` and wait for the next frame.
    const std::size_t n = active_.size();
    constexpr std::size_t kPrefetchAhead = 16;
    // A position write touches the Transform's first cache line (parent, dirty flag,
    // local position); a slot's setter sits in its first 48 bytes.
    constexpr std::size_t kPrefetchBytes = 64;
    static_assert(kPrefetchBytes <= sizeof(kNoHint));
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) {
            // The target's transform (or a value tween's setter) is the one scattered
            // access; fetch it early. The remembered address may be stale: a prefetch
            // never faults. (Until it is known it points at kNoHint: prefetching
            // unmapped addresses such as null is slow.)
            const char* ahead = static_cast<const char*>(active_[i + kPrefetchAhead].hint);
            __builtin_prefetch(ahead, 1, 1);
            __builtin_prefetch(ahead + kPrefetchBytes - 1, 1, 1);
        }
        Active& a = active_[i];
        const float dt = deltas[(a.flags >> kUnscaledShift) & 1];
        if (dt <= 0.0f) {
            continue;  // stalled (time scale 0): nothing changes
        }
        if (a.flags & kFast) {
            // The common case inline: a started position or value tween in mid-play.
            const double progress = progress_[i] + static_cast<double>(dt) * a.rate;
            EngineObject* target = nullptr;
            if (progress < 1.0 - kProgressEpsilon &&
                (a.targetMode() == kNoTarget || (target = world_.lookup(a.target)) != nullptr)) {
                progress_[i] = progress;
                float t = static_cast<float>(progress);
                if ((a.flags & kYoyo) && (a.played & 1)) {
                    t = 1.0f - t;
                }
                // t is in [0, 1] here; the default ease is spelled out.
                const float p = a.ease == Ease::OutQuad ? t * (2.0f - t)
                                : t > 0.0f              ? evaluateInside(a.ease, t)
                                                        : 0.0f;
                const Vec3 v = lerp(a.from, a.to, p);
                if (a.kind == Kind::Move || a.kind == Kind::LocalMove) {
                    Transform& tr = transformOf(target);  // (a.hint already points here)
                    if (a.kind == Kind::Move) {
                        tr.setPosition(v);
                    } else {
                        tr.setLocalPosition(v);
                    }
                } else {
                    Setter& setter = setterAt(a.slot);  // a Float or Vector tween
                    guarded("setter", [&] { setter(v); });
                }
                // The setter may have moved active_, so the entry reference must not be used past
                // this point.
                continue;
            }
        } else if (a.flags & kDead) {
            continue;
        }
        advance(i, dt);
    }
}

void Tweens::flush() {
    // Runs at depth 0. Removal touches no user code; dropping the callbacks does
    // (captures' destructors), so that happens after, with removals deferred again.
    while (!pendingDead_.empty()) {
        // Highest index first, so the last entry moved into a gap is never one still waiting for
        // removal. With entries 0 to 4 and 1 and 4 dead, 4 is popped first and then 3 moves into
        // 1. In the other order, dead entry 4 would land in 1 and index 4 would no longer exist.
        std::sort(pendingDead_.begin(), pendingDead_.end(), std::greater<>());
        releasing_.clear();
        for (uint32_t d : pendingDead_) {
            releasing_.push_back(active_[d].slot);
            std::size_t last = active_.size() - 1;
            if (d != last) {
                active_[d] = active_[last];
                progress_[d] = progress_[last];
                // The slot has to learn its entry's new place, or find would reject live handles
                // to the moved tween.
                slotAt(active_[d].slot).dense = d;
            }
            active_.pop_back();
            progress_.pop_back();
        }
        pendingDead_.clear();
        // With the depth raised, a kill from a capture's destructor only adds to pendingDead_,
        // which the outer loop picks up, and leaves releasing_ alone while it is being walked.
        ++depth_;
        for (uint32_t slot : releasing_) {
            Slot& s = slotAt(slot);
            s.onStep.reset();
            s.onComplete.reset();
            s.action.reset();
            s.getter.reset();
            setterAt(slot).reset();
        }
        --depth_;
        // Slots return to the free list only once their callbacks are gone. A destructor that
        // starts a tween therefore can't be given a slot that is still being cleared.
        for (uint32_t slot : releasing_) {
            freeSlots_.push_back(slot);
        }
    }
}

}  // namespace engine
