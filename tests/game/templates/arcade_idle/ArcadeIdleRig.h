// ArcadeIdleRig: an arcade idle level built in code: the mode's game controller
// (collect time 0.25 s, creation time 2 s, ring speed 360), the panel manager with
// the start, gameplay and level-completed panels (gameplay showing), two resource
// types with one-box piece templates, and the player with its stack anchor and
// max label. Zones and buildings are added by the tests; transfers are driven
// by calling the zones' enter and exit steps, as the player's contacts do. No
// frame runs before the test's first: the controller's first-frame check sees
// the buildings the test added.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/assets/FieldTable.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/templates/arcade_idle/ArcadeIdleGameController.h"
#include "game/templates/arcade_idle/ArcadeIdleResources.h"
#include "game/templates/arcade_idle/CollectZoneController.h"
#include "game/templates/arcade_idle/GenerateZoneController.h"
#include "game/templates/arcade_idle/IdlePlayerController.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/StartPanel.h"

namespace test {

// Reads fields as a scene file gives them: {"ref": "Name"} is the child of that
// name of the object being built, {"asset": "name"} one of the rig's assets.
class RigReader final : public engine::FieldReader {
  public:
    RigReader(engine::SceneObject& root,
              std::map<std::string, std::shared_ptr<engine::Asset>> assets)
        : root_(root), assets_(std::move(assets)) {}
    engine::SceneObject* object(const nlohmann::json& v) override {
        if (v.is_null()) {
            return nullptr;
        }
        engine::Transform* t = root_.transform().find(v["ref"].get<std::string>());
        return t != nullptr ? &t->object() : nullptr;
    }
    engine::Component* component(const nlohmann::json& v, const engine::RefTarget& t) override {
        engine::SceneObject* o = object(v);
        return o != nullptr ? t.pick(*o) : nullptr;
    }
    std::shared_ptr<engine::Asset> asset(const nlohmann::json& v) override {
        return v.is_null() ? nullptr : assets_.at(v["asset"].get<std::string>());
    }

  private:
    engine::SceneObject& root_;
    std::map<std::string, std::shared_ptr<engine::Asset>> assets_;
};

struct ArcadeIdleRig {
    engine::World world;
    std::shared_ptr<game::ArcadeIdleResources> wood = resource("Wood");
    std::shared_ptr<game::ArcadeIdleResources> stone = resource("Stone");
    game::ArcadeIdleGameController* controller = nullptr;
    game::PanelManager* manager = nullptr;
    game::IdlePlayerController* player = nullptr;
    engine::SceneObject* maxLabel = nullptr;

    // `capacity`: the pieces the player can carry.
    explicit ArcadeIdleRig(float capacity = 3.0f, bool showGameplay = true) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        addController();
        addPanels(showGameplay);
        addPlayer(capacity);
    }

    // Runs `n` frames (1/60 s each).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // A collect zone of `type` with a ring, a pile holder and a full sign.
    game::CollectZoneController& collectZone(std::shared_ptr<game::ArcadeIdleResources> type,
                                             int capacity) {
        engine::SceneObject& o = world.createObject("Collect Zone");
        o.setActive(false);
        o.setTag(game::ZoneController::kZoneTag);
        auto& zone = o.addComponent<game::CollectZoneController>();
        const std::string n = " " + std::to_string(++made_);
        world.createObject("Pile" + n, &o.transform());
        world.createObject("Full" + n, &o.transform()).setActive(false);
        world.createObject("Name" + n, &o.transform()).addComponent<engine::TextMesh>();
        ring(o, n);
        setFields(zone, {{"createdResorucesParent", {{"ref", "Pile" + n}}},
                         {"maxText", {{"ref", "Full" + n}}},
                         {"resourceData", {{"asset", type->resourceString}}},
                         {"totalCapacity", capacity},
                         {"resourceTextField", {{"ref", "Name" + n}}},
                         {"zoneSpriteRenderer", {{"ref", "Ring" + n}}}});
        o.setActive(true);
        return zone;
    }

    // A building needing `needs`, with its line model, pile target and ring.
    game::GenerateZoneController& building(
        std::vector<std::pair<std::shared_ptr<game::ArcadeIdleResources>, int>> needs) {
        engine::SceneObject& o = world.createObject("Building");
        o.setActive(false);
        o.setTag(game::ZoneController::kZoneTag);
        auto& zone = o.addComponent<game::GenerateZoneController>();
        for (auto& [type, need] : needs) {
            zone.neededResources.push_back({type, need});
        }
        const std::string n = " " + std::to_string(++made_);
        zone.creationZoneTarget = &world.createObject("Site" + n, &o.transform());
        world.createObject("Line Model" + n, &o.transform()).addComponent<engine::TextMesh>();
        ring(o, n);
        setFields(zone, {{"creationZoneTextField", {{"ref", "Line Model" + n}}},
                         {"zoneSpriteRenderer", {{"ref", "Ring" + n}}}});
        controller->buildingTargets.emplace_back(&o);
        o.setActive(true);
        return zone;
    }

    // A piece of `type` handed straight to the player.
    engine::SceneObject& give(const std::shared_ptr<game::ArcadeIdleResources>& type) {
        engine::SceneObject& piece = world.instantiate(*type->resourceTemplate);
        player->GetResource(piece, type);
        return piece;
    }

    // The carried types, newest first.
    std::vector<game::ArcadeIdleResources*> carried() const {
        std::vector<game::ArcadeIdleResources*> out;
        for (const game::ResourceTuple& t : player->collectedResources) {
            out.push_back(t.second.get());
        }
        return out;
    }

    bool levelCompletedShown() {
        return game::PanelManager::IsPanelActive(game::Panel::levelCompletedPanel);
    }

  private:
    std::shared_ptr<game::ArcadeIdleResources> resource(const char* name) {
        auto r = std::make_shared<game::ArcadeIdleResources>();
        r->resourceString = name;
        r->resourceHeight = 0.3f;
        engine::SceneObject& piece = world.createTemplate(name);
        world.createTemplate("Block", &piece.transform())
            .addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box);
        r->resourceTemplate = &piece;
        return r;
    }

    void addController() {
        engine::SceneObject& o = world.createObject("Game Controller");
        o.setActive(false);
        controller = &o.addComponent<game::ArcadeIdleGameController>();
        controller->passLevel = true;
        controller->totalCurrency = std::make_shared<game::FloatVariable>();
        controller->resourceCollectTime = 0.25f;
        controller->resourceCreationTime = 2.0f;
        controller->zoneFillSpeed = 360.0f;
        o.setActive(true);
    }

    void addPanels(bool showGameplay) {
        engine::SceneObject& ui = world.createObject("UI");
        ui.setActive(false);
        manager = &ui.addComponent<game::PanelManager>();
        auto add = [&](auto* panel) {
            manager->_panels.emplace_back(panel);
            return panel;
        };
        auto* start = add(
            &world.createObject("Start Panel", &ui.transform()).addComponent<game::StartPanel>());
        auto* gamePlay = add(&world.createObject("Gameplay Panel", &ui.transform())
                                  .addComponent<game::GamePlayPanel>());
        add(&world.createObject("Level Completed Panel", &ui.transform())
                 .addComponent<game::LevelCompletedPanel>());
        manager->_startingPanel = showGameplay ? static_cast<game::Panel*>(gamePlay) : start;
        ui.setActive(true);
    }

    void addPlayer(float capacity) {
        engine::SceneObject& o = world.createObject("Player");
        o.setTag("Player");
        o.setActive(false);
        auto& body = o.addComponent<engine::PhysicsBody>();
        body.setUseGravity(false);
        player = &o.addComponent<game::IdlePlayerController>();
        player->playerSpeed = std::make_shared<game::FloatVariable>();
        player->playerSpeed->Value = 5.0f;
        maxLabel = &world.createObject("Max Label", &o.transform());
        maxLabel->setActive(false);
        world.createObject("Back", &o.transform());
        setFields(*player, {{"collectedResourceTarget", {{"ref", "Back"}}},
                            {"maxResourceCapacity", capacity},
                            {"maxText", {{"ref", "Max Label"}}}});
        o.setActive(true);
    }

    // A floor ring "Ring<n>" under `o`, empty, with its own arc material.
    void ring(engine::SceneObject& o, const std::string& n) {
        auto material = std::make_shared<engine::Material>();
        material->properties.setFloat(game::ZoneController::kArcProperty,
                                      game::ZoneController::kEmptyArc);
        world.createObject("Ring" + n, &o.transform())
            .addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Plane)
            .setSharedMaterial(material);
    }

    // Sets fields of `c` from their file form, private ones included, as scenes do.
    template <class T>
    void setFields(T& c, const nlohmann::json& fields) {
        engine::FieldTable<T> table;
        T::describe(table);
        RigReader reader(c.object(), {{"Wood", wood}, {"Stone", stone}});
        for (const auto& [name, value] : fields.items()) {
            for (auto& f : table.fields()) {
                if (f.name == name) {
                    f.read(c, value, reader);
                }
            }
        }
    }

    int made_ = 0;  // zones made, for their parts' names
};

}  // namespace test
