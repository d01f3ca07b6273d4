/*
 * Takes component fields from JSON to C++ values and back. The first test loads a fixture template
 * through the whole loader, checks the values, then writes the component out and compares the
 * result with the file's own JSON. The second hands wrong values straight to the registry's
 * readFields, using a reader that refuses references, and looks for the reason in the error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/LoadError.h"
#include "tests/engine/assets/TestTypes.h"

using engine::Handle;
using engine::Quat;
using engine::SceneObject;
using nlohmann::json;
using test::Everything;
using test::Knife;
using test::Lane;
using test::Loading;
using test::Pistol;

namespace {

// Reads plain values only; these cases never get as far as a reference.
struct PlainReader final : engine::FieldReader {
    // The refusals are LoadErrors too, so a case that did reach a reference would be caught below
    // and fail on its unexpected message.
    SceneObject* object(const json&) override { throw engine::LoadError("no references here"); }
    engine::Component* component(const json&, const engine::RefTarget&) override {
        throw engine::LoadError("no references here");
    }
    std::shared_ptr<engine::Asset> asset(const json&) override {
        throw engine::LoadError("no references here");
    }
};

}  // namespace

TEST(SceneFields, EveryKindReadsFromAFileAndWritesBackTheSame) {
    Loading l;
    SceneObject* thing = l.loader->loadTemplate(l.world, "templates/Everything.json");
    // The assertion stops the test before the pointer is used, and the last log entry tells why
    // the load failed.
    ASSERT_NE(thing, nullptr) << l.world.log().entries().back().message;
    auto* e = thing->getComponent<Everything>();
    SceneObject& muzzle = thing->transform().child(0).object();
    auto* pistol = muzzle.getComponent<Pistol>();
    auto* knife = muzzle.getComponent<Knife>();

    EXPECT_EQ(e->lane, Lane::Right);
    EXPECT_EQ(e->tint, engine::Color(1, 0.5f, 0.25f, 0.75f));
    // Going through Euler angles rounds the rotation, so it is compared by angle and not for
    // equality.
    EXPECT_LT(engine::angleBetween(e->turn, Quat::fromEuler({0, 90, 0})), 0.1f);
    EXPECT_EQ(e->target.get(), &muzzle);
    EXPECT_EQ(e->weapon.get(), pistol);  // a base-class reference holds the derived component
    EXPECT_TRUE(e->spawn->isTemplate());
    EXPECT_EQ(e->spawn->name(), "Popup");
    EXPECT_EQ(e->number->value, 6.5f);
    // Comparing shared pointers compares addresses: the list item and the single field must hold
    // the same asset object, not two with equal values.
    EXPECT_EQ(e->numbers[0], e->number);
    EXPECT_EQ(e->flags, (std::vector<bool>{true, false}));
    // Inherited fields, declared once on the base class.
    EXPECT_EQ(pistol->damage, 4);
    EXPECT_EQ(pistol->rounds, 6);
    EXPECT_EQ(pistol->owner.get(), thing);
    EXPECT_EQ(knife->damage, 2);
    EXPECT_FALSE(knife->enabled());

    // Writing needs a name for a live handle, and this gives back the forms the file uses: an id
    // for something inside the template, a path for another template. A handle it doesn't know
    // becomes null.
    engine::RefNamer namer = [&](Handle h) -> json {
        if (h == thing->handle()) {
            return {{"ref", "thing"}};
        }
        if (h == muzzle.handle()) {
            return {{"ref", "muzzle"}};
        }
        if (h == pistol->handle()) {
            return {{"ref", "pistol"}};
        }
        if (h == e->spawn.handle()) {
            return {{"template", "templates/Popup.json"}};
        }
        return nullptr;
    };
    json written = l.components.writeFields(*e, namer);
    // The expected JSON is the raw text of the first component of the first object, so Everything
    // has to stay first in the fixture, and the fixture has to spell out each field that
    // writeFields puts out.
    json expected = l.assets.folder().read(
        "templates/Everything.json")["objects"][0]["components"][0]["fields"];
    // Euler angles come back through a rotation: compare those with a tolerance.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(written["turn"][axis].get<float>(), expected["turn"][axis].get<float>(), 1e-3);
    }
    // The turn has been compared with a tolerance, so it leaves both sides before the exact
    // comparison.
    written.erase("turn");
    expected.erase("turn");
    EXPECT_EQ(written, expected);
}

TEST(SceneFields, MistypedValuesAreRefusedWithTheReason) {
    struct Case {
        const char* fields;
        const char* reason;
    };
    // The reason is a fragment to find in the message, not the whole of it. 3000000000 is a whole
    // number but exceeds 2147483647, the largest 32-bit int, so it gets a different reason from
    // 2.5.
    const Case cases[] = {
        {R"({"count": 2.5})", "field 'count': expected a whole number, got 2.5"},
        {R"({"count": 3000000000})", "fits an int"},
        {R"({"flag": 1})", "expected true or false"},
        {R"({"title": null})", "expected a string"},
        {R"({"size": [1, 2]})", "expected [x, y, z], got [1,2]"},
        {R"({"tint": [1, 1, 1, 1, 1]})", "expected [r, g, b] or [r, g, b, a]"},
        {R"({"turn": "north"})", "expected Euler degrees"},
        {R"({"counts": [1, "x"]})", "field 'counts': item 1: expected a whole number"},
        {R"({"speeed": 1})", "field 'speeed': no such field (Everything has fields flag, count"},
        {R"([1])", "fields: expected an object"},
    };
    engine::ComponentRegistry registry;
    registry.add<Everything>();
    engine::World world;
    // One component serves all the cases. Its values are not looked at afterwards, so whatever a
    // refused read leaves in it cannot affect a later case.
    auto& e = world.createTemplate("T").addComponent<Everything>();
    PlainReader reader;
    for (const Case& c : cases) {
        try {
            registry.readFields(e, json::parse(c.fields), reader);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.fields << " was accepted";
        } catch (const engine::LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
                << c.fields << " gave: " << error.what();
        }
    }
}
