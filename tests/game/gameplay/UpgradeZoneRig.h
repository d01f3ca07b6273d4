// UpgradeZoneRig: the gate rig's world (game controller with gate sounds) with
// builders for gun gates and upgrade zones as levels place them. A gun gate holds
// one gun per level under "Guns", each tagged "Gun" with its GunLevelController, a
// trigger box and a kinematic body, and a level bar needing 10, 20, 30 ... per
// level. A zone stands beside the track on the left with its trigger and a row of
// parking slots, and its entrance as its child; OnGunCollect's guns are recorded
// with the frame they were handed over in.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/gameplay/GunGateController.h"
#include "game/gameplay/GunLevelController.h"
#include "game/gameplay/UpgradeZonEnterController.h"
#include "game/gameplay/UpgradeZoneController.h"
#include "game/ui/SliderController.h"
#include "tests/game/runner/gate/GateRig.h"

namespace test {

// One gun handed to the belt.
struct HandedGun {
    std::string name;
    long long frame = 0;
};

struct UpgradeZoneRig : GateRig {
    std::vector<HandedGun> handed;  // OnGunCollect's guns, in order
    long long frame = 0;            // frames run through step()

    UpgradeZoneRig() {
        game::UpgradeZoneController::OnGunCollect.addOwned(this, [this](engine::SceneObject& gun) {
            handed.push_back({gun.name(), frame});
        });
    }
    ~UpgradeZoneRig() { game::UpgradeZoneController::OnGunCollect.removeOwner(this); }
    UpgradeZoneRig(const UpgradeZoneRig&) = delete;

    // Runs `n` frames, counting them.
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            world.runFrame();
        }
    }

    // A loose gun as gun gates hold them: tag, level, trigger box, kinematic body.
    engine::SceneObject& gun(const std::string& name, int level,
                             engine::Transform* parent = nullptr) {
        engine::SceneObject& o = world.createObject(name, parent);
        o.setTag("Gun");
        o.addComponent<game::GunLevelController>().gunLevel = level;
        o.addComponent<engine::BoxCollider>().setTrigger(true);
        engine::PhysicsBody& body = o.addComponent<engine::PhysicsBody>();
        body.setKinematic(true);
        body.setUseGravity(false);
        return o;
    }

    // A gun gate at `position` showing level `startLevel`, with `gunCount` guns
    // ("Gun 1" ...) and a bar of `levels` levels needing 10, 20, 30 ...
    game::GunGateController& gunGate(int startLevel, int gunCount = 6, int levels = 6,
                                     engine::Vec3 position = {1.5f, 0.0f, 20.0f}) {
        BuiltGate<game::GunGateController> b =
            gate<game::GunGateController>("Gun Gate", [&](game::GunGateController& g) {
                engine::SceneObject& o = g.object();
                o.setTag("GunGate");
                o.transform().setPosition(position);
                o.transform().setLocalScale({2.0f, 2.0f, 2.0f});
                engine::SceneObject& holder = world.createObject("Guns", &o.transform());
                holder.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
                for (int i = 0; i < gunCount; ++i) {
                    gun("Gun " + std::to_string(i + 1), i + 1, &holder.transform())
                        .setActive(false);
                }
                g.guns = holder;
                g.sliderController = &slider(o, levels);
                g.currentLevel = startLevel;
            });
        return *b.gate;
    }

    // An upgrade zone beside the track from z = 40 on, with `slots` parking slots
    // 2 units apart and its entrance, a child trigger across the track at z = 40.
    game::UpgradeZoneController& zone(int slots) {
        engine::SceneObject& o = world.createObject("Upgrade Zone");
        o.setActive(false);
        o.transform().setPosition({0.0f, 0.0f, 40.0f});
        engine::BoxCollider& pad = o.addComponent<engine::BoxCollider>();
        pad.setTrigger(true);
        pad.setCenter({-4.0f, 1.0f, 5.0f});
        pad.setSize({3.0f, 3.0f, 12.0f});
        game::UpgradeZoneController& z = o.addComponent<game::UpgradeZoneController>();
        for (int i = 0; i < slots; ++i) {
            engine::SceneObject& slot =
                world.createObject("Slot " + std::to_string(i + 1), &o.transform());
            slot.transform().setLocalPosition({-4.0f, 0.0f, 2.0f * static_cast<float>(i)});
            z.Areas.emplace_back(slot);
        }
        engine::SceneObject& entrance = world.createObject("Entrance", &o.transform());
        entrance.setTag("UpgradeZoneEnter");
        engine::BoxCollider& arch = entrance.addComponent<engine::BoxCollider>();
        arch.setTrigger(true);
        arch.setCenter({0.0f, 1.0f, 0.0f});
        arch.setSize({6.0f, 2.0f, 0.4f});
        entrance.addComponent<game::UpgradeZonEnterController>();
        o.setActive(true);
        return z;
    }

    // The object named `name` among the direct children of `parent`, or null.
    static engine::SceneObject* childNamed(const engine::Transform& parent,
                                           const std::string& name) {
        for (const engine::Transform* child : parent.children()) {
            if (child->object().name() == name) {
                return &child->object();
            }
        }
        return nullptr;
    }
    // The root object named `name`, or null.
    engine::SceneObject* rootNamed(const std::string& name) {
        for (engine::Transform* root : world.rootTransforms()) {
            if (root->object().name() == name) {
                return &root->object();
            }
        }
        return nullptr;
    }

  private:
    game::SliderController& slider(engine::SceneObject& gate, int levels) {
        engine::SceneObject& bar = world.createObject("Level Bar", &gate.transform());
        engine::SceneObject& fill = world.createObject("Fill", &bar.transform());
        fill.addComponent<engine::UIRect>();
        game::SliderController& s = bar.addComponent<game::SliderController>();
        engine::Image& image = fill.addComponent<engine::Image>();
        image.setFillAmount(0.0f);
        s.fillArea = &image;
        s.initialNeededAmount = 10.0f;
        s.increase = 10.0f;
        s.maxLevel = levels;
        return s;
    }
};

}  // namespace test
