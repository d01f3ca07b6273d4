/*
 * Simulates particles on the CPU: each frame advance ages the live ones, then emits those that the
 * rate and any new cycle call for. Emission and playback are separate states, so a one-shot effect
 * stops emitting first and counts as playing until its last particle dies. Every new particle goes
 * through emit, which stops at the room left under maxParticles. Enabling registers the effect
 * with the render list, and disabling removes it and clears its particles.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/ColorLerp.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;         // units per second², scaled by `gravity`
constexpr float kShortestCycle = 0.001f;  // keeps a zero duration from looping forever
constexpr float kShortestLife = 0.001f;   // keeps a zero lifetime from dividing by zero
}  // namespace

ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Component(other),
      ParticleSettings(other),
      playing_(other.playing_),
      emitting_(other.emitting_),
      cycleTime_(other.cycleTime_),
      owed_(other.owed_) {
    // Copying a vector need not copy its spare capacity, so space is reserved before assigning.
    // The source may hold more than room() if maxParticles was lowered while its particles were
    // alive. The render slot is not copied: the copy gets its own when enabled.
    particles_.reserve(std::max(room(), other.particles_.size()));
    particles_.assign(other.particles_.begin(), other.particles_.end());
}

void ParticleEffect::play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    owed_ = 0.0f;
    // Particles still alive count towards the limit: with 95 alive, a maximum of 100 and a burst
    // of 10, only 5 appear.
    emit(burst);
}

void ParticleEffect::stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) {
        particles_.clear();
    }
}

void ParticleEffect::advance(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    // Ageing comes first, so dead particles free their room and new ones are not moved in the step
    // that emits them.
    age(dt);
    if (emitting_) {
        owed_ += std::max(rate, 0.0f) * dt;
        // Whole particles are emitted and the fraction is carried over: a rate of 50 over 0.05 s
        // owes 2.5, so 2 leave now and 0.5 waits. Particles that find no room are not owed again.
        int due = static_cast<int>(owed_);
        owed_ -= static_cast<float>(due);
        emit(due);
        cycleTime_ += dt;
        float cycle = std::max(duration, kShortestCycle);
        // A long step can cross several cycles: with a duration of 1 and 2.5 s on the clock, a
        // looping effect bursts twice and keeps 0.5.
        while (emitting_ && cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ -= cycle;
                emit(burst);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

void ParticleEffect::emit(int count) {
    Random& random = world().random();
    const Transform& t = transform();
    Vec3 origin = worldSpace ? t.position() : Vec3{};
    Quat facing = worldSpace ? t.rotation() : Quat::identity();
    float cone = std::clamp(spread, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    const std::size_t most = room();
    for (int i = 0; i < count && particles_.size() < most; ++i) {
        // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap of the
        // sphere instead of crowding them at the axis. A spread of 180 gives -1 to 1, the whole
        // sphere.
        float cosOff = random.range(std::cos(cone), 1.0f);
        float sinOff = std::sqrt(std::max(0.0f, 1.0f - cosOff * cosOff));
        float around = random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
        Vec3 direction =
            facing.rotate({sinOff * std::cos(around), sinOff * std::sin(around), cosOff});
        Particle p;
        // The offset follows the particle's own direction, so a radius moves its start along its
        // path.
        p.position = origin + direction * random.range(0.0f, std::max(radius, 0.0f));
        p.velocity = direction * random.range(speed.x, speed.y);
        p.startSize = random.range(size.x, size.y);
        p.size = p.startSize;
        p.color = color;
        p.lifetime = std::max(random.range(lifetime.x, lifetime.y), kShortestLife);
        particles_.push_back(p);
    }
}

void ParticleEffect::age(float dt) {
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put so that the moved particle is aged too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= gravity * kGravity * dt;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        // With endSize 0.5, a particle halfway through its life has 0.75 of its start size.
        p.size = p.startSize * (1.0f + (endSize - 1.0f) * t);
        p.color = lerp(color, endColor, t);
        ++i;
    }
}

std::size_t ParticleEffect::room() const {
    // A negative maximum must become 0 before the cast, or it would wrap to a huge limit.
    return static_cast<std::size_t>(std::max(maxParticles, 0));
}

void ParticleEffect::onCreate() {
    particles_.reserve(room());
}

void ParticleEffect::onEnable() {
    RenderList::of(world()).add(*this, renderSlot_);
    if (playOnEnable) {
        play();
    }
}

void ParticleEffect::onDisable() {
    RenderList::remove(world(), *this, renderSlot_);
    stop(true);
}

void ParticleEffect::onFrame() {
    advance(world().time().deltaTime());
}

void ParticleEffect::describe(FieldTable<ParticleEffect>& f) {
    using S = ParticleSettings;
    f.field("duration", &S::duration);
    f.field("looping", &S::looping);
    f.field("playOnEnable", &S::playOnEnable);
    f.field("burst", &S::burst);
    f.field("rate", &S::rate);
    f.field("maxParticles", &S::maxParticles);
    f.field("lifetime", &S::lifetime);
    f.field("speed", &S::speed);
    f.field("size", &S::size);
    f.field("endSize", &S::endSize);
    f.field("color", &S::color);
    f.field("endColor", &S::endColor);
    f.field("gravity", &S::gravity);
    f.field("spread", &S::spread);
    f.field("radius", &S::radius);
    f.field("worldSpace", &S::worldSpace);
    f.field("material", &S::material);
}

}  // namespace engine
