// Sprites draw by sortingOrder: where two overlap, the higher order shows on top
// at any depth, equal orders keep the order they were enabled in, and the
// scene's meshes in front still hide them.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/gl/OpenGLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/gl/RenderFixture.h"

namespace {

using engine::Color;
using engine::Vec3;

class WorldQuadPassTest : public test::RenderFixture {
  protected:
    std::shared_ptr<engine::Sprite> white = [] {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = std::make_shared<engine::Texture>();
        return sprite;
    }();

    // A 1.92-unit square sprite at `position`.
    engine::SpriteRenderer& sprite(Vec3 position, Color color, int order) {
        engine::SceneObject& o = world.createObject("Sprite");
        o.transform().setPosition(position);
        o.transform().setLocalScale({3, 3, 3});
        auto& renderer = o.addComponent<engine::SpriteRenderer>();
        renderer.setSprite(white);
        renderer.setColor(color);
        renderer.setSortingOrder(order);
        return renderer;
    }
};

constexpr std::array<int, 3> kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

}  // namespace

// Four overlapping pairs side by side, the first of each pair enabled first.
TEST_F(WorldQuadPassTest, SpritesDrawBySortingOrderThenByTheOrderEnabled) {
    struct Pair {
        const char* what;
        float x;
        int firstOrder, secondOrder;
        float firstDepth, secondDepth;
        std::array<int, 3> seen;
    };
    const Pair pairs[] = {
        {"higher order enabled first shows on top", -3.0f, 1, 0, 0, 0, kRed},
        {"equal orders: the later enabled shows on top", -1.0f, 0, 0, 0, 0, kGreen},
        {"higher order behind the other still shows on top", 1.0f, 2, -1, 1, 0, kRed},
        {"negative orders sort too", 3.0f, -1, -5, 0, 0, kRed},
    };
    for (const Pair& p : pairs) {
        sprite({p.x, 0, p.firstDepth}, {1, 0, 0}, p.firstOrder);
        sprite({p.x, 0, p.secondDepth}, {0, 1, 0}, p.secondOrder);
    }
    engine::SceneObject& box = world.createObject("Box");
    box.transform().setPosition({0, 1.8f, -1});
    box.addComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box)
        .setSharedMaterial(test::unlitMaterial({1, 1, 1}));
    sprite({0, 1.8f, 0}, {1, 0, 0}, 100);
    auto& renderer = world.addSystem<engine::OpenGLRenderer>(world);
    test::Frame frame = rig.render(world, renderer);

    for (const Pair& p : pairs) {
        EXPECT_EQ(seenAt(frame, {p.x, 0, 0}), p.seen) << p.what;
    }
    EXPECT_EQ(seenAt(frame, {0, 1.8f, 0}), kWhite)
        << "the box in front hides a sprite of any order";
    expectNoErrors();
}
