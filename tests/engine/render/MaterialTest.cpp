/*
 * Checks when renderers share a material and when they get their own. sharedMaterial() gives
 * whatever the slot holds, while material() first puts a private copy in the slot and returns that
 * same copy from then on. Edits to the shared material reach the renderers still using it, and
 * edits to a copy stay with it.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::PrimitiveShape;

namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kBlue{0, 0, 1};
constexpr Color kGreen{0, 1, 0};

// Three boxes drawn with one shared red material.
struct ThreeBoxes : ::testing::Test {
    engine::World world;
    // Must be declared before a, b and c, whose initializers call box() and store this pointer.
    std::shared_ptr<Material> shared = std::make_shared<Material>();
    std::shared_ptr<engine::Texture> stripes = std::make_shared<engine::Texture>();
    MeshRenderer& a = box("A");
    MeshRenderer& b = box("B");
    MeshRenderer& c = box("C");

    // Runs after the boxes already hold the material; they see these values because they share the
    // object.
    void SetUp() override {
        shared->color = kRed;
        shared->mainTexture = stripes;
        shared->properties.setFloat("_Arc1", 0.5f);
    }
    MeshRenderer& box(const char* name) {
        auto& r = world.createObject(name).addComponent<MeshRenderer>(PrimitiveShape::Box);
        r.setSharedMaterial(shared);
        return r;
    }
};

}  // namespace

TEST_F(ThreeBoxes, APrivateCopyLeavesTheSharedMaterialAndItsOtherUsersUntouched) {
    Material& own = a.material();
    EXPECT_EQ(&a.material(), &own) << "the copy is made once";
    EXPECT_EQ(own.color, kRed) << "the copy starts from the shared values";
    EXPECT_EQ(own.mainTexture, stripes);
    own.color = kBlue;
    // The property set must be copied as well: if it were shared, the 0.5 checked below would turn
    // into 1.
    own.properties.setFloat("_Arc1", 1.0f);

    EXPECT_EQ(shared->color, kRed);
    EXPECT_EQ(shared->properties.getFloat("_Arc1"), 0.5f);
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(c.sharedMaterial(), shared);
    EXPECT_EQ(a.sharedMaterial().get(), &own) << "the slot now draws the copy";

    shared->color = kGreen;  // a change to the shared material still reaches its users
    EXPECT_EQ(b.sharedMaterial()->color, kGreen);
    EXPECT_EQ(own.color, kBlue);
}

TEST_F(ThreeBoxes, ACopiedRendererSharesItsOriginalsCopyUntilItAsksForItsOwn) {
    a.material().color = kBlue;
    // The new renderer's slot points at a's private blue copy, without a third material being
    // made.
    auto& copy = *world.instantiate(a.object()).getComponent<MeshRenderer>();
    EXPECT_EQ(copy.sharedMaterial(), a.sharedMaterial());

    // That copy belongs to a, so asking here must make another; reusing it would turn a green.
    copy.material().color = kGreen;
    EXPECT_EQ(a.material().color, kBlue);
    EXPECT_EQ(copy.sharedMaterial()->color, kGreen);
    EXPECT_EQ(shared->color, kRed);
}

TEST_F(ThreeBoxes, AnEmptySlotGetsAPlainMaterialAndAnErrorLine) {
    world.log().setStderr(false);
    world.log().setCapture(true);
    // The renderer has only slot 0. Asking for slot 1 extends the list to two and fills it with a
    // white material, so the caller still gets a valid reference, and the error names the object.
    Material& second = a.material(1);
    EXPECT_EQ(second.color, Color::white());
    EXPECT_EQ(a.sharedMaterials().size(), 2u);
    EXPECT_TRUE(world.log().contains("MeshRenderer.material: slot 1 has no material"));
    EXPECT_EQ(world.log().entries().back().context, "A");
}
