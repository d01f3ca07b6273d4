/*
 * Loads a gun and a gate from a scene file and checks that their colliders and bodies carry the
 * file's settings and really meet. The physics types must be registered and the registry given to
 * the world before the file is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Vec3;

namespace {

// Tells the tag of what its object touches.
class TagReader : public engine::Component {
    ENGINE_COMPONENT(TagReader)

  public:
    // Each enter overwrites it, so it holds the tag of the latest object met, or stays empty if
    // there was none.
    std::string touched;

  protected:
    void onContactEnter(engine::Collider& other) override { touched = other.object().tag(); }
};

}  // namespace

TEST(PhysicsFiles, CollidersAndBodiesFromASceneFileMeetAndReadTags) {
    // Declared before the scene, so it outlives the world that keeps a pointer to it.
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    engine::AssetLibrary assets{
        engine::AssetFolder(HOLSTER_SOURCE_DIR "/tests/engine/physics/files"), assetTypes};
    engine::SceneLoader loader{assets};
    engine::addPhysicsTypes(components);
    physics_test::PhysicsScene s;
    s.world.setRegistry(&components);

    auto roots = loader.loadFile(s.world, "scenes/Gate.json");
    ASSERT_TRUE(roots) << s.world.log().entries().back().message;
    s.world.adopt(*(*roots)[0]);
    s.world.adopt(*(*roots)[1]);
    auto& gun = *(*roots)[0];
    auto* collider = gun.getComponent<engine::BoxCollider>();
    auto* body = gun.getComponent<engine::PhysicsBody>();
    ASSERT_TRUE(collider && body);
    EXPECT_EQ(collider->center(), Vec3(0, 0, 0.5f));
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(body->mass(), 2.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->frozenRotation(), (engine::AxisLock{true, false, true}));

    // Added from code, before any frame runs, so it is in place for the first enter.
    auto& reader = gun.addComponent<TagReader>();
    s.run(2);
    EXPECT_EQ(reader.touched, "Gate")
        << "the gun's box reaches z = 1.2, past the gate's face at 1.1";
}
