// MergeGateRig: a merge gate level built in code, seen by a camera straight
// above (y 20, looking down): the mode's game controller with counting select
// and drop sounds, the panel manager with the start and gameplay panels
// (gameplay showing unless asked otherwise), the merge area with a one-box gate
// template (a body part with a rim, a label plate) and slots the tests add:
// bench slots and in-game slots with a textured floor marker. Touches go
// through the pointer at the slots' screen points, as a finger's would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/templates/merge_gate_clicker/HolderController.h"
#include "game/templates/merge_gate_clicker/MergeAreaController.h"
#include "game/templates/merge_gate_clicker/MergeGateController.h"
#include "game/templates/merge_gate_clicker/MergeGateGameController.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/StartPanel.h"
#include "tests/support/CountingSound.h"

namespace test {

struct MergeGateRig {
    engine::World world;
    std::shared_ptr<CountingSound> selectSound = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> dropSound = std::make_shared<CountingSound>();
    std::shared_ptr<engine::Texture> markerTexture = std::make_shared<engine::Texture>();
    std::shared_ptr<engine::Material> markerMaterial = std::make_shared<engine::Material>();
    std::vector<std::shared_ptr<engine::Material>> labels;
    game::MergeGateGameController* controller = nullptr;
    game::PanelManager* manager = nullptr;
    game::MergeAreaController* area = nullptr;
    engine::SceneObject* gateTemplate = nullptr;
    engine::Camera* camera = nullptr;
    int placed = 0;  // OnGateObjectPlaced raises

    explicit MergeGateRig(bool showGameplay = true) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        markerMaterial->color = game::HolderController::kRestColor;
        markerMaterial->mainTexture = markerTexture;
        markerMaterial->properties.setTexture(game::HolderController::kBaseMap, markerTexture);
        addController();
        addPanels(showGameplay);
        addCamera();
        addGateTemplate();
        engine::SceneObject& o = world.createObject("Merge Area");
        area = &o.addComponent<game::MergeAreaController>();
        area->gateTemplate = gateTemplate;
        game::MergeGateController::OnGateObjectPlaced.addOwned(this, [this] { ++placed; });
    }
    ~MergeGateRig() { game::MergeGateController::OnGateObjectPlaced.removeOwner(this); }

    // A slot of `type` at (x, 0, z): a 1.4 x 0.2 x 1.4 box, tagged "Holder".
    game::HolderController& slot(game::HolderType type, float x, float z) {
        engine::SceneObject& o = world.createObject("Slot " + std::to_string(++made_));
        o.setActive(false);
        o.setTag(game::HolderController::kHolderTag);
        o.transform().setPosition({x, 0.0f, z});
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setSize({1.4f, 0.2f, 1.4f});
        if (type == game::HolderType::inGame) {
            o.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Quad)
                .setSharedMaterial(markerMaterial);
        }
        auto& holder = o.addComponent<game::HolderController>();
        holder.holderType = type;
        holder.localPosition = {0.0f, 0.1f, 0.0f};
        o.setActive(true);
        return holder;
    }

    // A gate of `version` standing settled on `holder` (as a purchase makes it).
    game::MergeGateController& gateOn(game::HolderController& holder, int version) {
        engine::SceneObject* made =
            area->InstantiateGate(holder.object(), static_cast<game::AvailableVersions>(version));
        return *made->getComponent<game::MergeGateController>();
    }

    // Runs `n` frames (1/60 s each).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    // Enough frames for every 0.1 s move and the 0.5 s punch to end.
    void settle() { frames(40); }

    // The screen point over a world point.
    engine::Vec2 screenOf(engine::Vec3 at) const {
        const engine::Vec3 s = camera->worldToScreenPoint(at);
        return {s.x, s.y};
    }
    engine::Vec2 screenOf(const game::HolderController& holder) const {
        return screenOf(holder.object().transform().position());
    }

    // A finger down, moved and lifted, a frame each.
    void down(engine::Vec2 at, int64_t id = 0) {
        engine::Pointer::of(world).feedDown(at, id);
        frames(1);
    }
    void move(engine::Vec2 at, int64_t id = 0) {
        engine::Pointer::of(world).feedMove(at, id);
        frames(1);
    }
    void up(engine::Vec2 at, int64_t id = 0) {
        engine::Pointer::of(world).feedUp(at, id);
        frames(1);
    }
    // Lifts the gate of `from`, drags it over `to` and lets go there.
    void drag(const game::HolderController& from, engine::Vec2 to) {
        down(screenOf(from));
        move(to);
        up(to);
    }

    // The gate standing on `holder`, or null.
    static game::MergeGateController* standing(const game::HolderController& holder) {
        engine::SceneObject* gate = holder.GetCurrentObject();
        return gate != nullptr ? gate->getComponent<game::MergeGateController>() : nullptr;
    }
    // Live gates in the world.
    int gateCount() {
        int n = 0;
        for (engine::Transform* root : world.rootTransforms()) {
            n += static_cast<int>(
                root->object().getComponentsInChildren<game::MergeGateController>().size());
        }
        return n;
    }

  private:
    void addController() {
        engine::SceneObject& o = world.createObject("Game Controller");
        o.setActive(false);
        controller = &o.addComponent<game::MergeGateGameController>();
        controller->passLevel = true;
        controller->audioSource = &o.addComponent<engine::AudioSource>();
        controller->gateSelectSound = selectSound;
        controller->gateDropSound = dropSound;
        o.setActive(true);
    }

    void addPanels(bool showGameplay) {
        engine::SceneObject& ui = world.createObject("UI");
        ui.setActive(false);
        manager = &ui.addComponent<game::PanelManager>();
        auto* start =
            &world.createObject("Start Panel", &ui.transform()).addComponent<game::StartPanel>();
        auto* gamePlay = &world.createObject("Gameplay Panel", &ui.transform())
                              .addComponent<game::GamePlayPanel>();
        manager->_panels.emplace_back(start);
        manager->_panels.emplace_back(gamePlay);
        manager->_startingPanel = showGameplay ? static_cast<game::Panel*>(gamePlay) : start;
        ui.setActive(true);
    }

    void addCamera() {
        engine::SceneObject& o = world.createObject("Main Camera");
        o.setTag(engine::Camera::kMainTag);
        o.transform().setPosition({0.0f, 20.0f, 0.0f});
        o.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        camera = &o.addComponent<engine::Camera>();
    }

    void addGateTemplate() {
        for (int v = 0; v < 5; ++v) {
            labels.push_back(std::make_shared<engine::Material>());
        }
        gateTemplate = &world.createTemplate("Gate");
        auto& gate = gateTemplate->addComponent<game::MergeGateController>();
        engine::SceneObject& body = world.createTemplate("Body", &gateTemplate->transform());
        body.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box);
        body.addComponent<engine::Outline>().setWidth(0.0f);
        engine::SceneObject& label = world.createTemplate("Label", &gateTemplate->transform());
        label.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Quad);
        gate.gateMesh = &body;
        gate.levelTextObject = &label;
        gate.levelTextMaterials = labels;
        gate.objectMaterials = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}};
    }

    int made_ = 0;
};

}  // namespace test
