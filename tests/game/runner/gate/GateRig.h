// GateRig: a world with a game controller that has an audio source and counting
// gate sounds, vibration switched on, and a builder for buff gates with both
// faces, a gradient strip, a face text, a trigger collider and a burst template.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/haptics/HapticRequest.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/AudioEvent.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "tests/support/CountingSound.h"

namespace test {

// The parts of one built gate.
template <class G>
struct BuiltGate {
    engine::SceneObject* object = nullptr;
    G* gate = nullptr;
    engine::BoxCollider* collider = nullptr;
    engine::SceneObject* positive = nullptr;
    engine::SceneObject* negative = nullptr;
    engine::TextMesh* text = nullptr;
    engine::MeshRenderer* strip = nullptr;

    // The horizontal texture offset the face draws with.
    static float offsetOf(const engine::SceneObject& face) {
        return face.getComponent<engine::MeshRenderer>()->sharedMaterial()->mainTextureOffset.x;
    }
};

struct GateRig {
    engine::World world;
    std::shared_ptr<CountingSound> positiveSound = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> negativeSound = std::make_shared<CountingSound>();
    // Shared by both faces, as a material asset would be.
    std::shared_ptr<engine::Material> faceMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> positiveGradient = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> negativeGradient = std::make_shared<engine::Material>();
    engine::SceneObject& burst = world.createTemplate("Burst");

    explicit GateRig(int level = 0) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        engine::SettingsStore& store = world.store();
        store.setFloat("Version", 1.0f);  // the first run is behind us
        store.setString("Vibration", "Enabled");
        store.setInt(game::Data::Level, level);
        burst.transform().setEulerAngles({0.0f, 90.0f, 0.0f});

        engine::SceneObject& gc = world.createObject("Game Controller");
        gc.setActive(false);
        auto& controller = gc.addComponent<game::GameController>();
        controller.audioSource = &gc.addComponent<engine::AudioSource>();
        controller.GatePositiveSound = positiveSound;
        controller.GateNegativeSound = negativeSound;
        gc.setActive(true);
    }

    // Builds a gate of kind G; `setUp` sets its fields before its creation step.
    template <class G, class F>
    BuiltGate<G> gate(const std::string& name, F setUp, engine::SceneObject* parent = nullptr) {
        BuiltGate<G> b;
        engine::SceneObject& o =
            world.createObject(name, parent != nullptr ? &parent->transform() : nullptr);
        o.setActive(false);
        b.object = &o;
        b.collider = &o.addComponent<engine::BoxCollider>();
        b.collider->setTrigger(true);
        b.positive = &face("Positive", o);
        b.negative = &face("Negative", o);
        b.text = &world.createObject("Text", &o.transform()).addComponent<engine::TextMesh>();
        b.strip =
            &world.createObject("Gradient", &o.transform()).addComponent<engine::MeshRenderer>();
        b.gate = &o.addComponent<G>();
        b.gate->GateText = b.text;
        b.gate->PositiveModel = b.positive;
        b.gate->NegativeModel = b.negative;
        b.gate->GradientMeshRenderer = b.strip;
        b.gate->GatePositiveGradientMaterial = positiveGradient;
        b.gate->GateNegativeGradientMaterial = negativeGradient;
        b.gate->GateParticle = &burst;
        setUp(*b.gate);
        b.object->setActive(true);
        return b;
    }

    // Runs `n` frames (1/60 s each).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    // Runs whole frames covering `s` seconds.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The medium impacts asked for so far.
    int mediumVibrations() {
        const auto& backend =
            static_cast<engine::RecordingHapticsBackend&>(engine::Haptics::of(world).backend());
        int n = 0;
        for (const engine::HapticRequest& r : backend.requests()) {
            const auto* preset = std::get_if<engine::HapticPreset>(&r);
            n += preset != nullptr && *preset == engine::HapticPreset::MediumImpact ? 1 : 0;
        }
        return n;
    }
    // Live bursts at the scene root.
    int bursts() {
        int n = 0;
        for (engine::Transform* root : world.rootTransforms()) {
            n += root->object().name() == "Burst" ? 1 : 0;
        }
        return n;
    }
    // True when some captured line is exactly `line`.
    bool logged(const std::string& line) {
        for (const engine::LogEntry& e : world.log().entries()) {
            if (e.message == line) {
                return true;
            }
        }
        return false;
    }

  private:
    engine::SceneObject& face(const char* name, engine::SceneObject& gate) {
        engine::SceneObject& o = world.createObject(name, &gate.transform());
        o.addComponent<engine::MeshRenderer>().setSharedMaterial(faceMaterial);
        return o;
    }
};

}  // namespace test
