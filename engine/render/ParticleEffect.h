// ParticleEffect: bursts and streams of small particles (hits, sparks, coins),
// simulated on game time so they freeze when the game is paused.
//
// One cycle lasts `duration`: it starts with `burst` particles at once and emits
// `rate` more per second while it runs; a looping effect starts a new cycle at
// the end of each, a one-shot effect stops emitting. Each particle leaves in a
// random direction within `spread` degrees of the object's forward, falls with
// `gravity`, and fades from `color` to `endColor` and from its start size to
// `endSize` times it over its lifetime. Ranges (lifetime, speed, size) are
// [min, max] pairs drawn from the world's random source.
//
//     effect.play();   // on a hit
//     for (const Particle& p : effect.particles()) { ...draw... }
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Material.h"
#include "engine/render/Particle.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Component.h"

namespace engine {

// The settings of a particle effect, as plain data.
struct ParticleSettings {
    float duration = 1.0f;            // game seconds of one cycle
    bool looping = false;             // starts a new cycle after each
    bool playOnEnable = true;         // plays whenever the effect is enabled
    int burst = 10;                   // particles at the start of a cycle
    float rate = 0.0f;                // particles per second during a cycle
    int maxParticles = 100;           // particles alive at once, at most
    Vec2 lifetime{1.0f, 1.0f};        // [min, max] game seconds a particle lives
    Vec2 speed{2.0f, 4.0f};           // [min, max] units per second at emission
    Vec2 size{0.1f, 0.2f};            // [min, max] side length at emission
    float endSize = 1.0f;             // size at the end of life, as a share of the start size
    Color color = Color::white();     // colour at emission
    Color endColor = Color::white();  // colour at the end of life
    float gravity = 0.0f;             // share of 9.81 units/s² pulling down
    float spread = 30.0f;             // degrees off the forward axis; 180 sprays all round
    float radius = 0.0f;              // particles start up to this far from the object
    bool worldSpace = true;           // particles stay where they were emitted as the object moves
    std::shared_ptr<Material> material;  // how particles are drawn (null: plain squares)
};

class ParticleEffect : public Component, public ParticleSettings {
    ENGINE_COMPONENT(ParticleEffect)

  public:
    ParticleEffect() = default;
    // A copy (instantiate) has room for its most particles from the start, so its
    // first burst, whenever it is enabled, grows nothing.
    ParticleEffect(const ParticleEffect& other);

    // Starts a new cycle now (its burst appears at once); particles alive stay.
    void play();
    // Stops emitting; live particles play out, or vanish with `clear`.
    void stop(bool clear = false);
    // True from play() until stop(), or until a one-shot's last particle died.
    bool isPlaying() const { return playing_; }
    // Live particles, for the renderer.
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances every particle and the emission by `dt` game seconds (each frame does).
    void advance(float dt);

    // Fields in files: the names of ParticleSettings.
    static void describe(FieldTable<ParticleEffect>& f);

  protected:
    void onCreate() override;  // room for the most particles, kept across stops
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    void emit(int count);
    void age(float dt);
    // Particles alive at once, at most (maxParticles, 0 when below).
    std::size_t room() const;

    std::vector<Particle> particles_;
    RenderSlot renderSlot_;  // in the render list while enabled
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;  // game seconds into the current cycle
    float owed_ = 0.0f;       // fraction of a particle the rate has built up
};

}  // namespace engine
