// ObstacleRig: a runner level reduced to what track objects pay through: a runner
// game controller with an audio source and a counting pickup sound, a quiet
// captured log and a settings store past its first run, at a chosen level.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/AudioEvent.h"
#include "game/core/Data.h"
#include "game/core/RunnerGameController.h"
#include "game/runner/ObstacleController.h"
#include "tests/support/CountingSound.h"

namespace test {

struct ObstacleRig {
    engine::World world;
    std::shared_ptr<CountingSound> pickupSound = std::make_shared<CountingSound>();
    game::RunnerGameController* controller = nullptr;

    explicit ObstacleRig(int level = -1) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.store().setFloat(game::Data::Version, 1.0f);
        if (level >= 0) {
            world.store().setInt(game::Data::Level, level);
        }
        engine::SceneObject& gc = world.createObject("Game Controller");
        gc.setActive(false);
        controller = &gc.addComponent<game::RunnerGameController>();
        controller->audioSource = &gc.addComponent<engine::AudioSource>();
        controller->collectableSound = pickupSound;
        gc.setActive(true);
    }

    // An obstacle with one trigger collider and a health text; `setUp` sets its
    // fields before its first frame, which runs here.
    template <class F>
    game::ObstacleController& obstacle(const std::string& name, F setUp,
                                       engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o =
            world.createObject(name, parent != nullptr ? &parent->transform() : nullptr);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setTrigger(true);
        auto& obstacle = o.addComponent<game::ObstacleController>();
        obstacle.colliders = {&box};
        obstacle.healthText =
            &world.createObject("Health", &o.transform()).addComponent<engine::TextMesh>();
        setUp(obstacle);
        world.runFrame();
        return obstacle;
    }

    // Runs `n` frames (1/60 s each).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    // Runs whole frames covering `s` seconds.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // The banked money.
    float banked() { return world.store().getFloat(game::Data::TotalCurrency); }
    // The health text of an obstacle built by obstacle().
    static std::string shown(const game::ObstacleController& o) { return o.healthText->text(); }
};

}  // namespace test
