// Component and asset types the scene-file tests load, and the fixture that
// registers them and reads from tests/fixtures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldTable.h"
#include "engine/assets/SceneLoader.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace test {

using engine::FieldTable;
using engine::Ref;
using engine::SceneObject;

// A shared number, as the game's variables are; `next` lets files chain them.
class Number : public engine::Asset {
    ENGINE_ASSET(Number)

  public:
    float value = 0.0f;
    // An owning pointer: numbers that pointed at each other in a ring would keep each other alive,
    // and the loader refuses such files, as in CycleA -> CycleB -> CycleA.
    std::shared_ptr<Number> next;
    // The strings given to field are the keys used in the files, so renaming one here means
    // changing the fixtures too.
    static void describe(FieldTable<Number>& f) {
        f.field("value", &Number::value);
        f.field("next", &Number::next);
    }
};

// A shared word: another asset type, for type checks.
class Word : public engine::Asset {
    ENGINE_ASSET(Word)

  public:
    std::string text;
    static void describe(FieldTable<Word>& f) { f.field("text", &Word::text); }
};

// A base class whose fields its derived classes inherit.
class Weapon : public engine::Component {
    ENGINE_COMPONENT(Weapon)

  public:
    int damage = 1;
    Ref<SceneObject> owner;
    // A template, so that a derived class can pass in its own table. A FieldTable<Pistol> would
    // not be accepted where a FieldTable<Weapon> is asked for.
    template <class T>
    static void describe(FieldTable<T>& f) {
        // A pointer to a member of Weapon converts to one of a class derived from it, which lets
        // the same line fill a Pistol's table.
        f.field("damage", &Weapon::damage);
        f.field("owner", &Weapon::owner);
    }
};

class Pistol : public Weapon {
    ENGINE_COMPONENT(Pistol)

  public:
    int rounds = 0;
    static void describe(FieldTable<Pistol>& f) {
        // Pistol's describe hides the one in Weapon, so it has to call it. Without this line a
        // file could not set damage or owner on a pistol.
        Weapon::describe(f);
        f.field("rounds", &Pistol::rounds);
    }
};

// Inherits Weapon's fields without adding any.
class Knife : public Weapon {
    // With no describe of its own, Knife::describe finds the template in Weapon, which works with
    // T as Knife.
    ENGINE_COMPONENT(Knife)
};

// Not a Weapon, which makes it the wrong type for a weapon field in the test of mismatched
// references.
class Label : public engine::Component {
    ENGINE_COMPONENT(Label)

  public:
    std::string text;
    static void describe(FieldTable<Label>& f) { f.field("text", &Label::text); }
};

// Holds references of several kinds, for the tests of copying. In a copied gate, label, self and
// markers must lead into the copy, while popup lies outside the copied tree and stays as it was.
class Gate : public engine::Component {
    ENGINE_COMPONENT(Gate)

  public:
    int bonus = 0;
    Ref<Label> label;
    Ref<SceneObject> self;
    Ref<SceneObject> popup;
    std::vector<Ref<SceneObject>> markers;
    static void describe(FieldTable<Gate>& f) {
        f.field("bonus", &Gate::bonus);
        f.field("label", &Gate::label);
        f.field("self", &Gate::self);
        f.field("popup", &Gate::popup);
        f.field("markers", &Gate::markers);
    }
};

class Runner : public engine::Component {
    ENGINE_COMPONENT(Runner)

  public:
    // Shared and not copied: runners whose files name the same asset see each other's changes to
    // it.
    std::shared_ptr<Number> speed;
    // Declared with the base class, so a Pistol or a Knife fits as well.
    Ref<Weapon> weapon;
    static void describe(FieldTable<Runner>& f) {
        f.field("speed", &Runner::speed);
        f.field("weapon", &Runner::weapon);
    }
};

// Left is zero and also the default in Everything, so a test that finds Right knows the value came
// from the file.
enum class Lane { Left, Middle, Right };

// A component with a field of every kind files can hold.
class Everything : public engine::Component {
    ENGINE_COMPONENT(Everything)

  public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string title;
    Lane lane = Lane::Left;
    engine::Vec2 offset;
    engine::Vec3 size;
    engine::Quat turn;
    engine::Color tint;
    Ref<SceneObject> target;
    Ref<Weapon> weapon;
    Ref<SceneObject> spawn;
    std::shared_ptr<Number> number;
    std::vector<int> counts;
    // std::vector<bool> packs its items into bits and hands out proxies, not bool references, so
    // code that fills the other lists through references to their items does not work for it.
    std::vector<bool> flags;
    std::vector<std::string> words;
    std::vector<Ref<SceneObject>> targets;
    std::vector<std::shared_ptr<Number>> numbers;
    // The order counts: the error for an unknown field lists the names in it, and a test expects
    // the list to begin with flag, count.
    static void describe(FieldTable<Everything>& f) {
        f.field("flag", &Everything::flag);
        f.field("count", &Everything::count);
        f.field("speed", &Everything::speed);
        f.field("title", &Everything::title);
        f.field("lane", &Everything::lane);
        f.field("offset", &Everything::offset);
        f.field("size", &Everything::size);
        f.field("turn", &Everything::turn);
        f.field("tint", &Everything::tint);
        f.field("target", &Everything::target);
        f.field("weapon", &Everything::weapon);
        f.field("spawn", &Everything::spawn);
        f.field("number", &Everything::number);
        f.field("counts", &Everything::counts);
        f.field("flags", &Everything::flags);
        f.field("words", &Everything::words);
        f.field("targets", &Everything::targets);
        f.field("numbers", &Everything::numbers);
    }
};

// A world reading tests/fixtures with every test type registered; the log is captured.
struct Loading {
    // The order of these members matters. assets is built from assetTypes and loader from assets,
    // so each must come after the one it needs. world is given a pointer to components, and being
    // declared last it is destroyed first, while the registry still exists.
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    engine::AssetLibrary assets;
    std::shared_ptr<engine::SceneLoader> loader = std::make_shared<engine::SceneLoader>(assets);
    engine::World world;

    // HOLSTER_SOURCE_DIR has to be a string literal, since it is joined to the path at compile
    // time. Tests that need broken or temporary files pass another root.
    explicit Loading(const char* root = HOLSTER_SOURCE_DIR "/tests/fixtures")
        : assets(engine::AssetFolder(root), assetTypes) {
        // Types are registered before anything is loaded; a type left out here would be unknown to
        // the fixture files that use it.
        components.add<Weapon>();
        components.add<Pistol>();
        components.add<Knife>();
        components.add<Label>();
        components.add<Gate>();
        components.add<Runner>();
        components.add<Everything>();
        assetTypes.add<Number>();
        assetTypes.add<Word>();
        world.setRegistry(&components);
        // Many tests cause errors on purpose. They are kept off the console, and captured so that
        // errors() can read them.
        world.log().setStderr(false);
        world.log().setCapture(true);
    }

    // Error lines logged so far.
    std::vector<std::string> errors() {
        // Built anew on each call, so a list taken before a load does not grow with it. The log's
        // order is kept, which makes back() the latest error.
        std::vector<std::string> out;
        for (const engine::LogEntry& e : world.log().entries()) {
            if (e.level == engine::LogLevel::Error) {
                out.push_back(e.message);
            }
        }
        return out;
    }
};

}  // namespace test
