// The shipped glass gate and coin stub: each loads into the running first level
// without an error line, fully wired, and breaks as the game shows it: panes crack
// in stages and shatter until the gate opens; stub hits burst stacks whose coins
// are banked by the level's game controller.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "game/core/Data.h"
#include "game/gameplay/StubManager.h"
#include "game/gameplay/gates/GlassController.h"
#include "game/gameplay/gates/GlassGateController.h"
#include "game/runner/gate/NormalGateController.h"
#include "tests/game/ui/ShippedGame.h"

using game::GlassController;
using game::GlassGateController;
using game::StubManager;

namespace {

// Off the track, beside the first level's start, so the runner never reaches it.
constexpr engine::Vec3 kBesideTheTrack{8.0f, 0.0f, 12.0f};

// A copy of the shipped template `file`, placed beside the first level's track
// (whose game controller pays the coins), after one frame.
class ShippedTarget : public ::testing::Test {
  protected:
    explicit ShippedTarget(const char* file) {
        // Googletest's fatal assertions cannot be used in a constructor, so these are EXPECTs.
        // After a failed load copy stays null, and the derived fixtures and tests check for that
        // before they use it.
        EXPECT_TRUE(game.start("Level 1"));
        engine::SceneLoader loader(*game.assets);
        engine::SceneObject* original = loader.loadTemplate(game.world, file);
        EXPECT_NE(original, nullptr) << file;
        if (original != nullptr) {
            copy = &game.world.instantiate(*original);
            // Moved before the first frame runs, so that the copy does not spend a frame at the
            // template's own place.
            copy->transform().setPosition(kBesideTheTrack);
            game.frames(1);
        }
    }
    // Takes a path relative to the copy and gives null when nothing is there. The copy itself must
    // have loaded.
    engine::SceneObject* child(std::string_view path) const {
        engine::Transform* t = copy->transform().find(path);
        return t != nullptr ? &t->object() : nullptr;
    }
    // Reads the store anew at each call, so the difference between two calls is what was paid in
    // between; a missing value counts as 0.
    float banked() { return game.world.store().getFloat(game::Data::TotalCurrency, 0.0f); }

    test::ShippedGame game;
    engine::SceneObject* copy = nullptr;
};

// Finds the gate and its two panes once the copy is loaded. A missing object or component leaves a
// null pointer, which the tests report with ASSERT_NE before going on.
class ShippedGlassGate : public ShippedTarget {
  protected:
    ShippedGlassGate() : ShippedTarget("templates/runner/GlassGate.json") {
        if (copy != nullptr) {
            gate = copy->getComponent<GlassGateController>();
            left = pane("Glass/Pane Left");
            right = pane("Glass/Pane Right");
        }
    }
    GlassController* pane(std::string_view path) const {
        engine::SceneObject* o = child(path);
        return o != nullptr ? o->getComponent<GlassController>() : nullptr;
    }
    // The material the pane's crack overlay shows, if it is shown.
    static const engine::Material* ShownCrack(const GlassController& p) {
        const engine::SceneObject* overlay = p.brokenTexture.get();
        // Asks activeInHierarchy because an overlay whose own flag is on still does not show under
        // a switched-off parent. Null therefore means that no crack is visible.
        if (overlay == nullptr || !overlay->activeInHierarchy()) {
            return nullptr;
        }
        return overlay->getComponent<engine::MeshRenderer>()->sharedMaterial().get();
    }

    GlassGateController* gate = nullptr;
    GlassController* left = nullptr;
    GlassController* right = nullptr;
};

TEST_F(ShippedGlassGate, LoadsCoveredAndWiredWithoutErrors) {
    ASSERT_NE(gate, nullptr);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
    EXPECT_TRUE(copy->compareTag("GlassGate")) << "a covered glass gate grants the runner nothing";
    EXPECT_TRUE(gate->bar);
    EXPECT_EQ(gate->layerModel.get(), child("Glass"));
    EXPECT_EQ(gate->normalModel.get(), child("Gate"));
    EXPECT_FALSE(child("Gate")->activeSelf());
    EXPECT_NE(gate->normalModel->getComponent<game::NormalGateController>(), nullptr);
    for (GlassController* p : {left, right}) {
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(p->object().name());
        EXPECT_TRUE(p->object().compareTag(GlassController::kTag));
        // Two parents up from the pane: first Glass, then the copy itself.
        EXPECT_EQ(&p->transform().parent()->parent()->object(), copy);
        EXPECT_NE(p->object().getComponent<engine::BoxCollider>(), nullptr);
        EXPECT_TRUE(p->unbrokenGlassBase->activeSelf());
        EXPECT_FALSE(p->crackedGlassBase->activeSelf());
        EXPECT_FALSE(p->brokenTexture->activeSelf());
        EXPECT_GE(p->brokenParts.size(), 6u);
        EXPECT_LE(p->brokenParts.size(), 9u);
        for (const auto& shard : p->brokenParts) {
            EXPECT_TRUE(shard);
        }
        // One material for each crack stage; the breaking test indexes them from 0 to 3.
        ASSERT_EQ(p->crackedMaterials.size(), 4u);
        for (const auto& crack : p->crackedMaterials) {
            ASSERT_TRUE(crack && crack->mainTexture);
            EXPECT_EQ(crack->mainTexture->shape, engine::TextureShape::Cracks);
        }
        // The hits in the breaking test are worked out from this 8, so a change in the template's
        // health means new hits there.
        EXPECT_EQ(p->glassHealth, 8.0f);
    }
}

TEST_F(ShippedGlassGate, PanesCrackInStagesShatterAndBothOpenTheGate) {
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Health 8: stages at 7, 6, 4 and 2, the shatter at 0.
    const float hits[] = {1, 1, 2, 2};
    for (int stage = 0; stage < 4; ++stage) {
        left->BreakGate(hits[stage]);
        // Compared by address: the overlay must show that very entry of the pane's list, not a
        // material that merely looks like it.
        EXPECT_EQ(ShownCrack(*left), left->crackedMaterials[static_cast<std::size_t>(stage)].get())
            << "stage " << stage;
    }
    // Checked after the fourth stage alone, so the test does not fix at which stage the cracked
    // base replaces the whole one.
    EXPECT_FALSE(left->unbrokenGlassBase->activeSelf());
    EXPECT_TRUE(left->crackedGlassBase->activeInHierarchy());

    // The list is copied before the shatter, so the checks below do not depend on what the pane
    // does with its own list.
    const std::vector<engine::Ref<engine::SceneObject>> shards = left->brokenParts;
    const float shardZ = shards.front()->transform().position().z;
    // The four hits took 6 of the 8, so these last 2 bring the health to 0.
    left->BreakGate(2);
    EXPECT_TRUE(left->IsShattered());
    EXPECT_EQ(ShownCrack(*left), nullptr);
    // The bodies must be there straight after the hit, with no frame in between.
    for (const auto& shard : shards) {
        EXPECT_NE(shard->getComponent<engine::PhysicsBody>(), nullptr) << shard->name();
    }
    game.seconds(1.0f);
    EXPECT_LT(shards.front()->transform().position().z, shardZ) << "shards fly at the runner";
    EXPECT_TRUE(copy->compareTag("GlassGate")) << "one pane gone, the gate stays covered";

    // A single hit for the full 8 shatters a pane that never showed a crack stage.
    right->BreakGate(8);
    EXPECT_TRUE(right->IsShattered());
    game.seconds(1.0f);
    // Opening swaps what loaded: the tag changes, the inactive Gate model comes on, and the glass
    // and its damage bar go off. The second of waiting means this need not happen within the hit
    // itself.
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_TRUE(copy->compareTag(GlassGateController::kOpenTag));
    EXPECT_TRUE(child("Gate")->activeInHierarchy());
    EXPECT_FALSE(child("Glass")->activeSelf());
    EXPECT_FALSE(child("Damage Bar")->activeSelf());
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

class ShippedCoinStub : public ShippedTarget {
  protected:
    ShippedCoinStub() : ShippedTarget("templates/runner/CoinStub.json") {
        if (copy != nullptr) {
            stub = copy->getComponent<StubManager>();
        }
    }
    // Stacks are the children of StubParent, and hits burst them from index 0 upwards: the 6
    // damage below takes 0 and 1 and leaves 2 standing.
    engine::Transform& stack(std::size_t i) const { return stub->StubParent->transform().child(i); }
    // True when each coin has been handed to physics: its body is no longer kinematic and its
    // collider is on. One coin lacking either gives false. A stack without coins would count as
    // burst, and each coin must have both components, which the loading test checks.
    static bool Burst(const engine::Transform& stack) {
        for (std::size_t c = 0; c < stack.childCount(); ++c) {
            const engine::SceneObject& coin = stack.child(c).object();
            if (coin.getComponent<engine::PhysicsBody>()->isKinematic() ||
                !coin.getComponent<engine::BoxCollider>()->enabled()) {
                return false;
            }
        }
        return true;
    }

    StubManager* stub = nullptr;
};

TEST_F(ShippedCoinStub, LoadsWiredWithoutErrors) {
    ASSERT_NE(stub, nullptr);
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
    EXPECT_TRUE(copy->compareTag(StubManager::kTag));
    EXPECT_NE(copy->getComponent<engine::AudioSource>(), nullptr);
    EXPECT_TRUE(copy->getComponent<engine::BoxCollider>()->isTrigger());
    ASSERT_TRUE(stub->StubParent);
    EXPECT_EQ(stub->totalChildCount, 4.0f);
    for (std::size_t s = 0; s < 4; ++s) {
        const engine::Transform& coins = stack(s);
        SCOPED_TRACE(coins.object().name());
        EXPECT_GE(coins.childCount(), 4u);
        EXPECT_LE(coins.childCount(), 6u);
        for (std::size_t c = 0; c < coins.childCount(); ++c) {
            const engine::SceneObject& coin = coins.child(c).object();
            ASSERT_NE(coin.getComponent<engine::PhysicsBody>(), nullptr);
            // Waiting coins are held still and cannot be hit; Burst looks for the opposite of both
            // states.
            EXPECT_TRUE(coin.getComponent<engine::PhysicsBody>()->isKinematic());
            EXPECT_FALSE(coin.getComponent<engine::BoxCollider>()->enabled());
        }
    }
    // One bone to climb for each stack.
    const engine::Transform* bone = &stub->armature->transform();
    // Climbs from the bone the stub holds at the start. Four parents up must be the object named
    // Armature, so a chain of another length ends on a different name or on null.
    for (int level = 0; level < 4; ++level) {
        bone = bone->parent();
        ASSERT_NE(bone, nullptr);
    }
    EXPECT_EQ(bone->object().name(), "Armature");
    EXPECT_TRUE(stub->particle);
    EXPECT_FALSE(stub->particle->isPlaying());
    // The starting number that the 6 damage in the next test brings down to 4.
    EXPECT_EQ(stub->textMesh->text(), "10");
    const auto* squash =
        copy->transform().child(1).object().getComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(squash, nullptr);
    // The hit test reads the weight of shape 0, so at least one shape has to exist.
    EXPECT_GE(squash->blendShapeCount(), 1);
}

TEST_F(ShippedCoinStub, AHitBurstsStacksWhoseCoinsAreBanked) {
    ASSERT_NE(stub, nullptr);
    const float before = banked();
    // Counted before the hit, so the sum does not depend on where the burst coins are afterwards.
    const std::size_t paid = stack(0).childCount() + stack(1).childCount();
    const auto* squash =
        copy->transform().child(1).object().getComponent<engine::SkinnedMeshRenderer>();
    stub->GetStubDamage(6.0f);
    // The stacks, the bone, the particles and the number are all checked before another frame
    // runs, so the hit must change them at once.
    EXPECT_TRUE(Burst(stack(0)));
    EXPECT_TRUE(Burst(stack(1)));
    EXPECT_FALSE(Burst(stack(2)));
    EXPECT_EQ(stub->armature->name(), "Bone 2") << "the punch climbed a bone per burst stack";
    EXPECT_TRUE(stub->particle->isPlaying());
    EXPECT_EQ(stub->textMesh->text(), "4");
    // The squash gets a few frames to build up before its weight is read.
    game.frames(4);
    EXPECT_GT(squash->blendShapeWeight(0), 0.0f);
    game.seconds(3.0f);
    // Compares the gain and not the total, so currency already in the store does not matter.
    // Stacks of 5 and 4 coins, for example, must add nine times CoinAmount.
    EXPECT_FLOAT_EQ(banked() - before,
                    static_cast<float>(paid) * StubManager::CoinAmount(game.world));
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

}  // namespace
