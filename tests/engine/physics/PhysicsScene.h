// PhysicsScene: a world with helpers to place boxes, and ContactLog, a component that
// writes every contact report it hears into a journal as "label.phase:other".
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace physics_test {

using Journal = std::vector<std::string>;

class ContactLog : public engine::Component {
    ENGINE_COMPONENT(ContactLog)

  public:
    ContactLog() = default;
    ContactLog(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::function<void(engine::Collider&)> whenEnter;  // extra work inside onContactEnter

  protected:
    void onContactEnter(engine::Collider& other) override {
        note("enter", other);
        if (whenEnter) {
            whenEnter(other);
        }
    }
    void onContactStay(engine::Collider& other) override { note("stay", other); }
    void onContactExit(engine::Collider& other) override { note("exit", other); }

  private:
    void note(const char* phase, engine::Collider& other) {
        journal_->push_back(label_ + "." + phase + ":" + other.object().name());
    }
    Journal* journal_ = nullptr;
    std::string label_;
};

// What carries a box: nothing (a fixed collider), or a body.
enum class Carrier { None, Kinematic, Dynamic };

struct PhysicsScene {
    Journal journal;  // outlives the world: teardown still reports into it
    engine::World world;

    PhysicsScene() {
        world.log().setStderr(false);
        world.log().setCapture(true);
    }

    engine::PhysicsSystem& physics() { return engine::PhysicsSystem::of(world); }

    // A box named `name` (also its journal label) that logs its contacts.
    engine::SceneObject& box(const std::string& name, engine::Vec3 position,
                             engine::Vec3 size = engine::Vec3::one(), bool trigger = false,
                             Carrier carrier = Carrier::None) {
        engine::SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        auto& collider = o.addComponent<engine::BoxCollider>();
        collider.setSize(size);
        collider.setTrigger(trigger);
        if (carrier != Carrier::None) {
            auto& body = o.addComponent<engine::PhysicsBody>();
            body.setKinematic(carrier == Carrier::Kinematic);
            body.setUseGravity(false);
        }
        o.addComponent<ContactLog>(&journal, name);
        return o;
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.runFrame();
        }
    }

    // The journal with the repeats of each stay dropped until the next enter or exit.
    Journal phases() const {
        Journal out;
        std::size_t since = 0;
        for (const std::string& line : journal) {
            bool stay = line.find(".stay:") != std::string::npos;
            if (!stay) {
                since = out.size() + 1;
            } else if (std::find(out.begin() + static_cast<std::ptrdiff_t>(since), out.end(),
                                 line) != out.end()) {
                continue;
            }
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace physics_test
