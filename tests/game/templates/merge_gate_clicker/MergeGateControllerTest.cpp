// The gates' drag and drop through the merge area: merges, moves, fly-backs and
// the rim shown while dragging, driven by the pointer through the camera.
#include "game/templates/merge_gate_clicker/MergeGateController.h"

#include <gtest/gtest.h>

#include "tests/game/templates/merge_gate_clicker/MergeGateRig.h"

namespace {

using game::HolderType;
using test::MergeGateRig;

// Also serves as a harmless place to send a second finger, since nothing there can take a gate.
constexpr engine::Vec2 kFloor{900.0f, 300.0f};  // a screen point over no slot

// Where a drop goes in the table below.
enum class Onto { EqualGate, OtherGate, EmptySlot, OwnSlot, Floor };

// One row of the drop table. A row with both merges and moves false ends on the slot the gate came
// from, either as a fly-back or, with accepted true, because it was let go over its own slot. For
// Floor, accepted is not read, since no rim shows there.
struct DropCase {
    const char* name;
    // The case names count from one, so "two on two" is version 1 and "five on five" is version 4,
    // the last one the rig has a label for.
    int version;  // the dragged gate's, from 0
    Onto onto;
    bool accepted;  // the rim while over the target is green
    bool merges;
    bool moves;  // ends on the target slot without a merge
};

// Each row gets a fresh rig with two bench slots, so counters and gates never carry over from one
// case to the next. The drag is split into down, move and up, because the rim has to be read while
// the finger is still over the target.
TEST(MergeGateDrop, EndsByTheSlotUnderIt) {
    const DropCase cases[] = {
        {"two on two merges", 1, Onto::EqualGate, true, true, false},
        {"two on three flies back", 1, Onto::OtherGate, false, false, false},
        {"five on five flies back", 4, Onto::EqualGate, false, false, false},
        {"one on an empty slot moves", 0, Onto::EmptySlot, true, false, true},
        {"back on its own slot settles", 0, Onto::OwnSlot, true, false, false},
        {"on the floor flies back", 2, Onto::Floor, false, false, false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        MergeGateRig rig;
        game::HolderController& from = rig.slot(HolderType::mergeArea, -3, -4);
        game::HolderController& target = rig.slot(HolderType::mergeArea, 3, -4);
        game::MergeGateController& dragged = rig.gateOn(from, c.version);
        // OtherGate stands one version higher than the dragged gate: for "two on three", 1 is
        // dragged onto 2. In the remaining cases the target slot stays empty.
        if (c.onto == Onto::EqualGate || c.onto == Onto::OtherGate) {
            rig.gateOn(target, c.onto == Onto::EqualGate ? c.version : c.version + 1);
        }
        rig.settle();
        // Both baselines are taken after settling, so whatever the set-up raised or played is not
        // counted as part of the drop. The select sound needs no baseline, as nothing has been
        // lifted before.
        const int placedBefore = rig.placed;
        const int dropsBefore = rig.dropSound->plays;
        const engine::Vec2 to = c.onto == Onto::Floor     ? kFloor
                                : c.onto == Onto::OwnSlot ? rig.screenOf(from)
                                                          : rig.screenOf(target);
        rig.down(rig.screenOf(from));
        EXPECT_EQ(rig.selectSound->plays, 1);
        rig.move(to);
        engine::Outline* rim = dragged.outline.get();
        ASSERT_NE(rim, nullptr);
        // Over the floor the gate stays merely selected with a zero-width rim, while over a slot,
        // its own included, the rim has its full width and only the colour tells accept from
        // refuse.
        if (c.onto == Onto::Floor) {
            EXPECT_EQ(rim->width(), 0.0f);
            EXPECT_EQ(dragged.currentState, game::CurrentStates::selected);
        } else {
            EXPECT_EQ(rim->width(), game::MergeGateController::kOutlineWidth);
            EXPECT_EQ(rim->color(), c.accepted ? game::MergeGateController::kAcceptColor
                                               : game::MergeGateController::kRefuseColor);
        }
        rig.up(to);
        // Every outcome plays the drop sound once, a refused drop too.
        EXPECT_EQ(rig.dropSound->plays, dropsBefore + 1);
        rig.settle();

        if (c.merges) {
            // The result is looked up through the slot, because a merge leaves one gate of the two
            // and it is the dragged one that goes.
            game::MergeGateController* merged = MergeGateRig::standing(target);
            ASSERT_NE(merged, nullptr);
            EXPECT_EQ(merged->VersionIndex(), c.version + 1);
            EXPECT_EQ(
                merged->levelTextObject->getComponent<engine::MeshRenderer>()->sharedMaterial(),
                rig.labels[c.version + 1]);
            EXPECT_EQ(rig.gateCount(), 1);
            EXPECT_TRUE(from.IsHolderAvailable());
            EXPECT_EQ(rig.placed, placedBefore + 1);
            EXPECT_TRUE(merged->isSelectable);
            // Skips the checks below, which read the dragged gate and its rim; after a merge
            // neither may be touched.
            continue;
        }
        // Fly-backs and a drop on the own slot share one expectation: the gate is home again,
        // parented to the slot, selectable and announced as placed exactly once.
        game::HolderController& home = c.moves ? target : from;
        EXPECT_EQ(home.GetCurrentObject(), &dragged.object());
        EXPECT_EQ(dragged.object().transform().parent(), &home.object().transform());
        EXPECT_EQ(dragged.VersionIndex(), c.version);
        EXPECT_EQ(rim->width(), 0.0f);
        EXPECT_TRUE(dragged.isSelectable);
        EXPECT_EQ(rig.placed, placedBefore + 1);
        if (c.moves) {
            EXPECT_TRUE(from.IsHolderAvailable());
        }
    }
}

TEST(MergeGateDrop, TheMergedGatePunchesOnItsSlot) {
    MergeGateRig rig;
    game::HolderController& from = rig.slot(HolderType::inGame, -3, 3);
    game::HolderController& target = rig.slot(HolderType::inGame, 3, 3);
    // Fixes the resting scale at 1, so that any other value during the punch shows that the tween
    // is at work.
    target.gateScale = 1.0f;
    rig.gateOn(from, 1);
    game::MergeGateController& standing = rig.gateOn(target, 1);
    rig.settle();
    rig.drag(from, rig.screenOf(target));
    // Eight frames are about 0.13 s, past the flight but well inside the 0.5 s punch.
    rig.frames(8);  // the 0.1 s flight has landed, the punch is under way
    EXPECT_TRUE(rig.world.tweens().isActive(standing.scaleUpTween));
    EXPECT_NE(standing.object().transform().localScale().x, 1.0f);
    rig.settle();
    EXPECT_FALSE(rig.world.tweens().isActive(standing.scaleUpTween));
    EXPECT_EQ(standing.object().transform().localScale().x, 1.0f);
}

TEST(MergeGateTouch, LiftsNothingWithoutTheGameplayPanelOrWhileTheGateSettles) {
    {
        SCOPED_TRACE("the start panel shows");
        MergeGateRig rig(false);
        game::HolderController& slot = rig.slot(HolderType::mergeArea, 0, 0);
        rig.gateOn(slot, 0);
        rig.settle();
        rig.down(rig.screenOf(slot));
        EXPECT_FALSE(rig.area->selectedObject);
        EXPECT_NE(slot.GetCurrentObject(), nullptr);
        EXPECT_EQ(rig.selectSound->plays, 0);
    }
    {
        SCOPED_TRACE("a gate just bought");
        MergeGateRig rig;
        game::HolderController& slot = rig.slot(HolderType::mergeArea, 0, 0);
        rig.frames(1);
        // No settling between the purchase and the touch: the same touch on a settled gate would
        // lift it.
        ASSERT_TRUE(rig.area->CreateNewGate());
        rig.down(rig.screenOf(slot));
        EXPECT_FALSE(rig.area->selectedObject);
        EXPECT_NE(slot.GetCurrentObject(), nullptr);
    }
    {
        SCOPED_TRACE("an empty slot");
        MergeGateRig rig;
        game::HolderController& slot = rig.slot(HolderType::mergeArea, 0, 0);
        rig.settle();
        rig.down(rig.screenOf(slot));
        EXPECT_FALSE(rig.area->selectedObject);
    }
}

TEST(MergeGateTouch, ADragLetGoOffTheScreenGoesBackToItsSlot) {
    MergeGateRig rig;
    game::HolderController& from = rig.slot(HolderType::mergeArea, -3, 0);
    game::HolderController& empty = rig.slot(HolderType::mergeArea, 3, 0);
    game::MergeGateController& gate = rig.gateOn(from, 0);
    rig.settle();
    rig.down(rig.screenOf(from));
    rig.move(rig.screenOf(empty));
    // Makes sure the gate was hovering over the free slot, otherwise the release would not show
    // that the release point, and not the last hover, decides where it goes.
    ASSERT_EQ(gate.currentState, game::CurrentStates::onAvailableSpot);
    rig.up({-50.0f, 4000.0f});
    rig.settle();
    EXPECT_EQ(from.GetCurrentObject(), &gate.object());
    EXPECT_TRUE(empty.IsHolderAvailable());
    EXPECT_TRUE(gate.isSelectable);
}

TEST(MergeGateTouch, TwoFingersAtOnceMoveOneGate) {
    MergeGateRig rig;
    game::HolderController& a = rig.slot(HolderType::mergeArea, -3, 0);
    game::HolderController& b = rig.slot(HolderType::mergeArea, 3, 0);
    game::MergeGateController& first = rig.gateOn(a, 0);
    game::MergeGateController& second = rig.gateOn(b, 1);
    rig.settle();
    rig.down(rig.screenOf(a), 1);
    rig.down(rig.screenOf(b), 2);
    rig.move(kFloor, 2);
    EXPECT_EQ(rig.area->selectedObject.get(), &first.object());
    EXPECT_EQ(b.GetCurrentObject(), &second.object());
    EXPECT_EQ(rig.selectSound->plays, 1);
    // The second finger lifts first, while the first still holds its gate, so its release must not
    // drop that gate.
    rig.up(kFloor, 2);
    rig.up(rig.screenOf(a), 1);
    rig.settle();
    EXPECT_EQ(a.GetCurrentObject(), &first.object());
    EXPECT_EQ(b.GetCurrentObject(), &second.object());
}

// All in-game slots share one marker material, yet the two markers must show different colours at
// once, so lighting one must not change the shared material.
TEST(MergeGateMarker, LightsGreenOverAFreeSlotRedOverATakenOneAndRestoresWhenLeft) {
    MergeGateRig rig;
    game::HolderController& bench = rig.slot(HolderType::mergeArea, 0, -5);
    game::HolderController& free = rig.slot(HolderType::inGame, -3, 3);
    game::HolderController& taken = rig.slot(HolderType::inGame, 3, 3);
    rig.gateOn(bench, 0);
    rig.gateOn(taken, 2);
    rig.settle();
    auto* freeMarker = free.object().getComponent<engine::MeshRenderer>();
    auto* takenMarker = taken.object().getComponent<engine::MeshRenderer>();
    EXPECT_TRUE(freeMarker->enabled());
    EXPECT_FALSE(takenMarker->enabled()) << "hidden under its gate";

    rig.down(rig.screenOf(bench));
    rig.move(rig.screenOf(free));
    EXPECT_EQ(freeMarker->material().color, game::HolderController::kFreeColor);
    // The texture is taken off while lit and has to come back with the rest colour once the gate
    // moves on.
    EXPECT_EQ(freeMarker->material().properties.getTexture("_BaseMap"), nullptr);
    rig.move(rig.screenOf(taken));
    EXPECT_EQ(takenMarker->material().color, game::HolderController::kTakenColor);
    EXPECT_EQ(freeMarker->material().color, game::HolderController::kRestColor);
    EXPECT_EQ(freeMarker->material().properties.getTexture("_BaseMap"), rig.markerTexture);
    EXPECT_EQ(freeMarker->material().mainTexture, rig.markerTexture);
    rig.move(rig.screenOf(free));
    rig.up(rig.screenOf(free));
    rig.settle();
    EXPECT_FALSE(freeMarker->enabled()) << "a gate stands on it now";
    // The marker is hidden by now, but it must still be restored, or it would reappear lit when
    // the gate leaves.
    EXPECT_EQ(freeMarker->material().color, game::HolderController::kRestColor);
    EXPECT_FALSE(free.isDetected);
    EXPECT_TRUE(bench.IsHolderAvailable());
}

TEST(MergeArea, MakesNoGateWithEveryBenchSlotTakenOrLifted) {
    MergeGateRig rig;
    game::HolderController& a = rig.slot(HolderType::mergeArea, -3, 0);
    game::HolderController& b = rig.slot(HolderType::mergeArea, 3, 0);
    rig.slot(HolderType::inGame, 0, 5);
    rig.frames(1);
    EXPECT_TRUE(rig.area->CreateNewGate());
    EXPECT_TRUE(rig.area->CreateNewGate());
    // Despite its name, IsMergeAreaEmpty answers whether a bench slot is still free, so two gates
    // on two slots give false.
    EXPECT_FALSE(rig.area->IsMergeAreaEmpty()) << "the in-game slot does not count";
    EXPECT_FALSE(rig.area->CreateNewGate());
    EXPECT_EQ(rig.gateCount(), 2);
    rig.settle();
    rig.down(rig.screenOf(a));
    // The slot stays reserved for the lifted gate; if a purchase could fill it, a fly-back would
    // find its place taken.
    EXPECT_FALSE(a.IsHolderAvailable()) << "lifted";
    EXPECT_FALSE(rig.area->CreateNewGate());
    EXPECT_NE(b.GetCurrentObject(), nullptr);
}

}  // namespace
