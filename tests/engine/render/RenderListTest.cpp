// The render list holds exactly the drawn components (enabled on an active, live
// object), in the order they were last enabled, through disabling, deactivation,
// destruction and copies of templates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderList.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

using engine::RenderList;

// The names of the listed components' objects, in list order.
template <class T>
std::vector<std::string> names(const std::vector<T*>& items) {
    // Comparing a whole list of names checks membership and order at once.
    std::vector<std::string> out;
    for (const T* item : items) {
        out.push_back(item->object().name());
    }
    return out;
}

using Names = std::vector<std::string>;

// The render list is looked up from the world, so world is declared first: members are built in
// declaration order. The tests keep this one reference and see later changes through it without
// fetching the list again.
struct RenderListTest : ::testing::Test {
    engine::World world;
    RenderList& list = RenderList::of(world);

    engine::SceneObject& boxAt(const char* name, engine::Transform* parent = nullptr) {
        engine::SceneObject& o = world.createObject(name, parent);
        o.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box);
        return o;
    }
};

}  // namespace

// Skinned and plain mesh renderers share one list, which is why "Skinned" and "Box" must appear
// together in the order they were added; the other kinds have a list each. "Plain" has no
// component to draw and appears nowhere.
TEST_F(RenderListTest, EveryDrawnKindIsListedInTheOrderEnabled) {
    world.createObject("Skinned").addComponent<engine::SkinnedMeshRenderer>();
    boxAt("Box");
    world.createObject("Sprite").addComponent<engine::SpriteRenderer>();
    world.createObject("Text").addComponent<engine::TextMesh>();
    world.createObject("Sparks").addComponent<engine::ParticleEffect>();
    world.createObject("Plain");

    EXPECT_EQ(names(list.renderers()), (Names{"Skinned", "Box"}));
    EXPECT_EQ(names(list.sprites()), (Names{"Sprite"}));
    EXPECT_EQ(names(list.textMeshes()), (Names{"Text"}));
    EXPECT_EQ(names(list.particleEffects()), (Names{"Sparks"}));
}

TEST_F(RenderListTest, DisabledDeactivatedAndDestroyedRenderersLeaveAndComeBackLast) {
    engine::SceneObject& a = boxAt("A");
    engine::SceneObject& b = boxAt("B");
    engine::SceneObject& c = boxAt("C", &b.transform());
    engine::SceneObject& d = boxAt("D");
    ASSERT_EQ(names(list.renderers()), (Names{"A", "B", "C", "D"}));

    struct Step {
        const char* what;
        std::function<void()> act;
        Names listed;
    };
    // The steps build on each other, so their order matters: A drops out of A B C D, comes back
    // behind D, and B then returns behind A with its child C after it. Destroying C's whole object
    // or just D's component removes that one entry. The reference c dangles after its step and
    // must not be used in later ones.
    for (const Step& step : std::initializer_list<Step>{
             {"A disabled",
              [&] { a.getComponent<engine::MeshRenderer>()->setEnabled(false); },
              {"B", "C", "D"}},
             {"B deactivated, with its child", [&] { b.setActive(false); }, {"D"}},
             {"A enabled again, last",
              [&] { a.getComponent<engine::MeshRenderer>()->setEnabled(true); },
              {"D", "A"}},
             {"B active again, parent first", [&] { b.setActive(true); }, {"D", "A", "B", "C"}},
             {"C destroyed", [&] { world.destroyImmediate(c); }, {"D", "A", "B"}},
             {"D's renderer destroyed",
              [&] { world.destroyImmediate(*d.getComponent<engine::MeshRenderer>()); },
              {"A", "B"}},
         }) {
        step.act();
        EXPECT_EQ(names(list.renderers()), step.listed) << step.what;
    }
}

// A copy is listed whether it was made from the template or from a live object: second is copied
// from first. With first destroyed, the pointer checks show that the remaining entries are
// second's own components, not ones shared with the object it was copied from.
TEST_F(RenderListTest, TemplatesAreNotListedAndTheirCopiesAreListedOnTheirOwn) {
    engine::SceneObject& blueprint = world.createTemplate("Crate");
    blueprint.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box);
    blueprint.addComponent<engine::TextMesh>();
    EXPECT_TRUE(list.renderers().empty());

    engine::SceneObject& first = world.instantiate(blueprint);
    engine::SceneObject& second = world.instantiate(first);
    EXPECT_EQ(list.renderers().size(), 2u);
    EXPECT_EQ(list.textMeshes().size(), 2u);
    world.destroyImmediate(first);
    ASSERT_EQ(list.renderers().size(), 1u);
    EXPECT_EQ(list.renderers()[0], second.getComponent<engine::MeshRenderer>());
    EXPECT_EQ(list.textMeshes()[0], second.getComponent<engine::TextMesh>());
}
