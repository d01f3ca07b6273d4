// The shipped covered gates (plastic, wood, target): each template loads wired and
// without an error line, ten damage in hits opens it onto its buff gate, and the
// kind's cover pieces leave as they should.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/gameplay/gates/LayerGateController.h"
#include "game/gameplay/gates/PlasticGateController.h"
#include "game/gameplay/gates/TargetGateController.h"
#include "game/gameplay/gates/WoodGateController.h"
#include "game/runner/gate/NormalGateController.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

using Pieces = std::vector<engine::SceneObject*>;

// The children of `parent`, in order.
Pieces ChildrenOf(const engine::SceneObject* parent) {
    Pieces out;
    // A null parent gives an empty list, so an unset reference shows up as a wrong piece count in
    // the test instead of a crash here.
    if (parent != nullptr) {
        for (std::size_t i = 0; i < parent->transform().childCount(); ++i) {
            out.push_back(&parent->transform().child(i).object());
        }
    }
    return out;
}

// The sheets the hits below hide: the outer one, and the inner one that starts at 60
// (flat after the second hit once its deflation has run, hidden by the third).
Pieces PlasticSheets(engine::SceneObject& gate) {
    const auto* c = gate.getComponent<game::PlasticGateController>();
    // Also checks plastic3, GateMesh and GateGradient, though they are not returned: one unset
    // reference empties the list, and the size check in the test then fails.
    if (c == nullptr || !c->plastic1 || !c->plastic2 || !c->plastic3 || !c->GateMesh ||
        !c->GateGradient) {
        return {};
    }
    // The inner sheet loses 10 of its weight per point of damage. From 60, the hit of 3 leaves 30
    // and the hit of 4 takes the rest, so the last hit finds it flat.
    return {c->plastic1.get(), &c->plastic2->object()};
}

// Both halves of every plank.
Pieces PlankHalves(engine::SceneObject& gate) {
    const auto* c = gate.getComponent<game::WoodGateController>();
    Pieces out;
    for (engine::SceneObject* plank : ChildrenOf(c != nullptr ? c->WoodsParent.get() : nullptr)) {
        // One plank without exactly two halves empties the whole list, so a broken plank can't
        // hide behind a total that happens to match.
        if (plank->transform().childCount() != 2) {
            return {};
        }
        for (engine::SceneObject* half : ChildrenOf(plank)) {
            out.push_back(half);
        }
    }
    return out;
}

// The board's targets.
Pieces BoardTargets(engine::SceneObject& gate) {
    const auto* c = gate.getComponent<game::TargetGateController>();
    return ChildrenOf(c != nullptr ? c->TargetsParent.get() : nullptr);
}

// Looks at the piece's own flag. A piece that is out of sight just because its parent was switched
// off does not count as hidden.
bool Hidden(const engine::SceneObject& piece) {
    return !piece.activeSelf();
}

// Still shown, turned away from its place on the closed gate.
bool Swinging(const engine::SceneObject& piece) {
    return piece.activeSelf() && std::abs(piece.transform().localEulerAngles().z) > 1.0f;
}

// Still shown, at the scene root and falling as a loose body.
bool Flying(const engine::SceneObject& piece) {
    // A piece at the scene root no longer follows the gate, so switching the cover off would not
    // hide it. It has to be hidden by itself later, which the last loop of the test checks.
    return piece.activeSelf() && piece.transform().parent() == nullptr &&
           piece.getComponent<engine::PhysicsBody>() != nullptr;
}

struct CoverCase {
    const char* file;
    const char* tag;
    std::vector<float> hits;                      // damage of each hit, ten in all
    // The plastic gate needs a gap so that the inner sheet has deflated before the next hit. The
    // other two take their hits on successive frames, which keeps the check for leaving pieces
    // close to the first hit.
    float hitGap;                                 // seconds between two hits
    Pieces (*pieces)(engine::SceneObject& gate);  // the cover pieces the hits remove
    // Guards the loops over the pieces: with an empty list they would pass without checking
    // anything.
    std::size_t pieceCount;
    bool (*leaving)(const engine::SceneObject& piece);  // shortly after the hits
};

// GoogleTest prints a parameter through this operator, so a failing case is named by its template
// path.
std::ostream& operator<<(std::ostream& out, const CoverCase& c) {
    return out << c.file;
}

class ShippedCoveredGate : public ::testing::TestWithParam<CoverCase> {
  protected:
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow. After a failed load `gate` stays null, and the test body stops at its first
    // assertion.
    ShippedCoveredGate() {
        engine::SceneLoader loader(*game.assets);
        engine::SceneObject* original = loader.loadTemplate(game.world, GetParam().file);
        EXPECT_NE(original, nullptr);
        if (original != nullptr) {
            copy = &game.world.instantiate(*original);
            game.frames(1);
            // Fetched as a LayerGateController, so one test body serves the three kinds.
            gate = copy->getComponent<game::LayerGateController>();
        }
    }

    // Finds an object by its path below the copied gate, such as "Gate/Positive Face". It gives
    // null when the path is missing, and needs a loaded `copy`.
    engine::SceneObject* Child(const std::string& path) const {
        engine::Transform* t = copy->transform().find(path);
        return t != nullptr ? &t->object() : nullptr;
    }

    // Holds the world that the two pointers below point into, so they are valid for as long as
    // this member lives.
    test::ShippedGame game;
    engine::SceneObject* copy = nullptr;
    game::LayerGateController* gate = nullptr;
};

TEST_P(ShippedCoveredGate, TenDamageInHitsOpensItOntoItsBuffGateAndItsPiecesGo) {
    const CoverCase& c = GetParam();
    ASSERT_NE(gate, nullptr);
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
    EXPECT_TRUE(copy->compareTag(c.tag));
    EXPECT_EQ(gate->health, 10.0f);
    // Stops the test here if a reference is unset, since the lines below go through them.
    ASSERT_TRUE(gate->bar && gate->layerModel && gate->normalModel);
    EXPECT_EQ(gate->layerModel.get(), Child("Cover"));
    EXPECT_EQ(gate->normalModel.get(), Child("Gate"));
    EXPECT_EQ(gate->bar->transform().parent(), &Child("Damage Bar")->transform());
    EXPECT_EQ(gate->PositiveModel.get(), Child("Gate/Positive Face"));
    EXPECT_EQ(gate->NegativeModel.get(), Child("Gate/Negative Face"));
    EXPECT_FALSE(gate->normalModel->activeSelf());
    // Collected before the first hit, because flying targets move to the scene root and could no
    // longer be found under their parent. The pointers are used until the end, so the pieces must
    // be hidden and not destroyed.
    const Pieces pieces = c.pieces(*copy);
    ASSERT_EQ(pieces.size(), c.pieceCount);

    // The hits of 3, 4 and 3 add up to exactly the 10 health checked above, so the last one opens
    // the gate with nothing to spare.
    for (const float damage : c.hits) {
        gate->LayerGateGetDamage(damage);
        // One frame follows every hit even when hitGap is 0, so no two hits land in the same
        // frame.
        game.frames(1);
        game.seconds(c.hitGap);
    }
    // Long enough for the pieces to have started to leave, and short enough that planks and
    // targets are still shown.
    game.seconds(0.3f);
    for (const engine::SceneObject* piece : pieces) {
        EXPECT_TRUE(c.leaving(*piece)) << piece->name();
    }
    game.seconds(3.0f);
    EXPECT_TRUE(copy->compareTag(game::LayerGateController::kOpenTag));
    EXPECT_FALSE(copy->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(Child("Cover")->activeSelf());
    EXPECT_FALSE(Child("Damage Bar")->activeSelf());
    // Asks for the whole hierarchy: the buff gate has to be visible itself and must not sit under
    // something that was switched off.
    EXPECT_TRUE(gate->normalModel->activeInHierarchy());
    EXPECT_NE(gate->normalModel->getComponent<game::NormalGateController>(), nullptr);
    for (const engine::SceneObject* piece : pieces) {
        EXPECT_TRUE(Hidden(*piece)) << piece->name();
    }
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// The rows share their damage and differ in how a piece leaves: sheets are already hidden at the
// early check, plank halves are still turning, and targets are falling free. The 10 plank halves
// come from five planks of two.
INSTANTIATE_TEST_SUITE_P(Kinds, ShippedCoveredGate,
                         ::testing::Values(CoverCase{"templates/runner/PlasticGate.json",
                                                     "PlasticGate",
                                                     {3.0f, 4.0f, 3.0f},
                                                     0.3f,
                                                     PlasticSheets,
                                                     2,
                                                     Hidden},
                                           CoverCase{"templates/runner/WoodGate.json",
                                                     "WoodGate",
                                                     {3.0f, 4.0f, 3.0f},
                                                     0.0f,
                                                     PlankHalves,
                                                     10,
                                                     Swinging},
                                           CoverCase{"templates/runner/TargetGate.json",
                                                     "TargetGate",
                                                     {3.0f, 4.0f, 3.0f},
                                                     0.0f,
                                                     BoardTargets,
                                                     5,
                                                     Flying}));

// The sheets deflate hit by hit from the weights the template starts them at.
TEST(ShippedPlasticGate, ItsSheetsDeflateFromTheirStartWeightsHitByHit) {
    test::ShippedGame game;
    engine::SceneLoader loader(*game.assets);
    engine::SceneObject* original =
        loader.loadTemplate(game.world, "templates/runner/PlasticGate.json");
    ASSERT_NE(original, nullptr);
    auto* gate = game.world.instantiate(*original).getComponent<game::PlasticGateController>();
    game.frames(1);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->gateMeshBlendShapeFirstValue, 100.0f);
    EXPECT_EQ(gate->gateGradientBlendShapeFirstValue, 100.0f);
    EXPECT_EQ(gate->plastic2BlendShapeFirstValue, 60.0f);
    EXPECT_EQ(gate->plastic3BlendShapeFirstValue, 100.0f);
    // The weights below are read by index 0, so that index has to be the "inflated" shape.
    ASSERT_EQ(gate->GateMesh->mesh()->blendShapeIndex("inflated"), 0);

    gate->LayerGateGetDamage(1.0f);  // a tenth: the outer sheet goes all the same
    // Gives the deflation time to finish, so the weights below are end values.
    game.seconds(0.5f);
    EXPECT_FALSE(gate->plastic1->activeSelf());
    EXPECT_NEAR(gate->GateMesh->blendShapeWeight(0), 90.0f, 1e-3f);
    EXPECT_NEAR(gate->GateGradient->blendShapeWeight(0), 90.0f, 1e-3f);
    // One damage out of 10 health takes 10 points off each weight, not a tenth of its start value:
    // the sheet that starts at 60 goes to 50, not 54.
    EXPECT_NEAR(gate->plastic2->blendShapeWeight(0), 50.0f, 1e-3f);
    EXPECT_NEAR(gate->plastic3->blendShapeWeight(0), 90.0f, 1e-3f);
    EXPECT_TRUE(gate->plastic2->object().activeSelf());
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

}  // namespace
