// ExpectSameTree: a copy lent out by a pool must look exactly as a fresh copy of its
// source made at that moment, node by node.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace test {

// Every node alike: names, active flags, local and world poses, components and
// their enabled flags, materials, texts, and a body's velocity.
inline void ExpectSameTree(const engine::SceneObject& fresh, const engine::SceneObject& pooled) {
    SCOPED_TRACE(fresh.name());
    EXPECT_EQ(pooled.name(), fresh.name());
    EXPECT_EQ(pooled.activeSelf(), fresh.activeSelf());
    EXPECT_EQ(pooled.activeInHierarchy(), fresh.activeInHierarchy());
    const engine::Transform& f = fresh.transform();
    const engine::Transform& p = pooled.transform();
    EXPECT_EQ(p.localPosition(), f.localPosition());
    EXPECT_EQ(p.localRotation(), f.localRotation());
    EXPECT_EQ(p.localScale(), f.localScale());
    EXPECT_EQ(p.position(), f.position());
    EXPECT_EQ(p.rotation(), f.rotation());
    ASSERT_EQ(pooled.components().size(), fresh.components().size());
    for (std::size_t i = 0; i < fresh.components().size(); ++i) {
        const engine::Component& a = *fresh.components()[i];
        const engine::Component& b = *pooled.components()[i];
        EXPECT_STREQ(b.typeName(), a.typeName());
        EXPECT_EQ(b.enabled(), a.enabled()) << a.typeName();
        EXPECT_EQ(b.isActiveAndEnabled(), a.isActiveAndEnabled()) << a.typeName();
    }
    if (const auto* text = fresh.getComponent<engine::TextMesh>()) {
        EXPECT_EQ(pooled.getComponent<engine::TextMesh>()->text(), text->text());
    }
    if (const auto* drawn = fresh.getComponent<engine::MeshRenderer>()) {
        EXPECT_EQ(pooled.getComponent<engine::MeshRenderer>()->sharedMaterials(),
                  drawn->sharedMaterials());
    }
    if (const auto* body = fresh.getComponent<engine::PhysicsBody>()) {
        const auto* other = pooled.getComponent<engine::PhysicsBody>();
        EXPECT_EQ(other->velocity(), body->velocity());
        EXPECT_EQ(other->angularVelocity(), body->angularVelocity());
    }
    ASSERT_EQ(p.childCount(), f.childCount());
    for (std::size_t i = 0; i < f.childCount(); ++i) {
        ExpectSameTree(f.child(i).object(), p.child(i).object());
    }
}

}  // namespace test
