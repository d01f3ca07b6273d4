// Which outline rims a renderer: its object's own, else the nearest ancestor's
// that covers its children.
#include <gtest/gtest.h>

#include "engine/render/Outline.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

TEST(Outline, APartTakesItsOwnRimElseTheNearestOneCoveringItsChildren) {
    engine::World world;
    engine::SceneObject& root = world.createObject("Object");
    engine::SceneObject& model = world.createObject("Model", &root.transform());
    engine::SceneObject& part = world.createObject("Part", &model.transform());
    engine::SceneObject& badge = world.createObject("Badge", &root.transform());
    auto& rim = root.addComponent<engine::Outline>();
    auto& own = badge.addComponent<engine::Outline>();

    // An outline that does not cover its children rims its object alone.
    EXPECT_EQ(engine::Outline::of(root), &rim);
    EXPECT_EQ(engine::Outline::of(part), nullptr);

    rim.setCoversChildren(true);
    EXPECT_EQ(engine::Outline::of(part), &rim);
    EXPECT_EQ(engine::Outline::of(model), &rim);
    EXPECT_EQ(engine::Outline::of(badge), &own);

    // A nearer outline that does not cover its children is passed over.
    model.addComponent<engine::Outline>();
    EXPECT_EQ(engine::Outline::of(part), &rim);
}
