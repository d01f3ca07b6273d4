/*
 * Judges, while an object is dragged, whether the slot under it accepts it, and acts on that
 * verdict at the drop. ChangeMaterial leaves the verdict in currentState, and GatePlaced reads it
 * to choose between equipping and the base gate's handling. Each type's equipped level is kept in
 * the settings store as version index plus one. StandTakes and GetColors compare against it;
 * Equip, UpgradeGate and ResetSkinFunc change it through StoreEquippedLevel, which also raises
 * ResetSkin.
 */
#include "game/templates/merge_runner/RunnerMergeGateController.h"

#include <string>

#include "engine/math/Quat.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/Data.h"
#include "game/helper/Morrow.h"
#include "game/templates/merge_runner/RunnerHolderController.h"
#include "game/templates/merge_runner/RunnerMergeGameManager.h"

namespace game {

namespace {

// The merge runner slot on `slot`, or null.
RunnerHolderController* runnerSlot(engine::SceneObject* slot) {
    return dynamic_cast<RunnerHolderController*>(HolderController::Of(slot));
}

}  // namespace

// ==== Versions ====

void RunnerMergeGateController::ActivateGate(AvailableVersions version) {
    // The cast carries the number over unchanged, so both version enums must number their versions
    // alike.
    MergeGateController::ActivateGate(static_cast<game::AvailableVersions>(version));
}

void RunnerMergeGateController::ShowVersion() {
    engine::Transform& t = object().transform();
    const std::size_t count = t.childCount();
    if (count == 0) {
        return;
    }
    const auto shown = static_cast<std::size_t>(VersionIndex());
    // The last child is the label, so the loop stops before it and never hides it. With seven
    // children and version index 2, child 2 is shown, children 0, 1, 3, 4 and 5 are hidden, and
    // the label reads 3.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        t.child(i).object().setActive(i == shown);
    }
    // Models take up count - 1 children. With four children the highest usable index is 2; index 3
    // hides every model and is logged, yet the label is still updated.
    if (shown + 1 >= count) {
        world().log().error(
            "RunnerMergeGateController: no model for version " + std::to_string(VersionIndex() + 1),
            object().name());
    }
    engine::Transform& label = t.child(count - 1);
    engine::TextMesh* text =
        label.childCount() > 0 ? label.child(0).object().getComponent<engine::TextMesh>() : nullptr;
    if (text != nullptr) {
        text->setText(std::to_string(VersionIndex() + 1));
    }
}

// ==== Dragging ====

void RunnerMergeGateController::ChangeMaterial(engine::SceneObject* detectedArea) {
    if (detectedArea == nullptr) {
        currentState = CurrentStates::selected;
        ResetMaterial();
        return;
    }
    // Something that is not a holder leaves both the state and the rim as they were.
    if (!detectedArea->compareTag(HolderController::kHolderTag)) {
        return;
    }
    RunnerHolderController* slot = runnerSlot(detectedArea);
    bool accepts = false;
    if (slot != nullptr && slot->GetHolderType() == HolderType::inGame) {
        accepts = StandTakes(*slot);
        // A stand is judged by type and equipped level alone; whether it holds an object plays no
        // part.
        currentState = accepts ? CurrentStates::onAvailableSpot : CurrentStates::onNotAvailableSpot;
    } else if (slot != nullptr && (slot->GetCurrentObject() == nullptr ||
                                   detectedArea->transform().childCount() != 1)) {
        accepts = true;
        currentState = CurrentStates::onAvailableSpot;
    } else {
        // A slot that gets here has a current object, since the branch above took those without
        // one; the dereference depends on that order. A tagged object without a runner slot leaves
        // standing null and is refused.
        const RunnerMergeGateController* standing =
            slot != nullptr ? slot->GetCurrentObject()->getComponent<RunnerMergeGateController>()
                            : nullptr;
        // The object must not merge with itself, and two objects of the top version have no next
        // version to become.
        accepts = standing != nullptr && standing != this && standing->objectType == objectType &&
                  standing->GetAvailableVersion() == GetAvailableVersion() && !IsTopVersion();
        currentState = accepts ? CurrentStates::onMergeSpot : CurrentStates::onNotAvailableSpot;
    }
    ChangeColor(accepts ? kAcceptColor : kRefuseColor);
}

bool RunnerMergeGateController::StandTakes(const RunnerHolderController& stand) const {
    // A stand equips its own type only: a shield dropped on the sword stand goes back.
    return stand.slotObjectType == objectType && EquippedLevel() < VersionIndex() + 1;
}

engine::Color RunnerMergeGateController::GetColors() const {
    return EquippedLevel() < VersionIndex() + 1 ? kEquipColor : kRefuseEquip;
}

// ==== Drops ====

void RunnerMergeGateController::GatePlaced(engine::SceneObject* detectedArea) {
    const RunnerHolderController* stand = runnerSlot(detectedArea);
    // onAvailableSpot is also the state over a free merge slot, so the holder type is what tells
    // an equip from an ordinary move.
    if (currentState == CurrentStates::onAvailableSpot && stand != nullptr &&
        stand->GetHolderType() == HolderType::inGame) {
        Equip();
        return;
    }
    MergeGateController::GatePlaced(detectedArea);
}

void RunnerMergeGateController::Equip() {
    ResetMaterial();
    // The object cannot be selected while its holder links and parent change; selection returns
    // once it has settled.
    isSelectable = false;
    RunnerHolderController* home = runnerSlot(lastHolder.get());
    if (home == nullptr) {
        FlyBack();
        return;
    }
    // The slot the object was lifted from becomes its current holder again, so the drop on the
    // stand counts as no move.
    currentHolder = lastHolder;
    lastHolder = nullptr;
    home->SetCurrentObject(&object());
    if (RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.get()) {
        engine::SceneObject* old = object().compareTag(Data::ObjectType1)
                                       ? manager->currentObjectType1.get()
                                       : manager->currentObjectType2.get();
        // The old slot loses its mark before the new one gets it. When the old slot is this
        // object's own, clearing is skipped and the mark is simply set again.
        if (RunnerHolderController* oldSlot = runnerSlot(old);
            oldSlot != nullptr && oldSlot != home) {
            oldSlot->SetBaseHolder(false);
        }
    }
    home->SetBaseHolder(true);

    // Back on its slot at once: equipping moves only the mark.
    engine::Transform& t = object().transform();
    // A scale-up still running from the lift would work against the slot scale set below.
    world().tweens().kill(scaleUpTween);
    scaleUpTween = {};
    t.setParent(&home->object().transform(), true);
    const float scale = home->GetObjectScale();
    // Scale, rotation and position are local values, so they are set after the parent has changed
    // to the slot.
    t.setLocalScale({scale, scale, scale});
    t.setLocalRotation(engine::Quat::fromEuler(kSettledAngles));
    t.setLocalPosition(home->GetLocalPositionForObject());
    isSelectable = true;
    RaiseGateObjectPlaced();

    StoreEquippedLevel(VersionIndex() + 1);
    MorrowSDK::Morrow::VibrateHard(world());
}

void RunnerMergeGateController::UpgradeGate() {
    // The base upgrade comes first, because the lines below store the object and its level at the
    // new version.
    MergeGateController::UpgradeGate();
    RunnerHolderController* slot = runnerSlot(currentHolder.get());
    if (slot == nullptr) {
        return;
    }
    // The slot stored the object as it landed; store it again at its new version.
    slot->SetCurrentObject(&object());
    // Only the marked slot feeds the stored level: merging two level 2 objects there stores 3,
    // while the same merge on another slot leaves the equipped level alone.
    if (slot->GetBaseHolder()) {
        StoreEquippedLevel(VersionIndex() + 1);
    }
}

void RunnerMergeGateController::ResetSkinFunc() {
    StoreEquippedLevel(1);
}

int RunnerMergeGateController::EquippedLevel() const {
    // The default of 0 lies below the lowest level, 1, so even a version one object can be
    // equipped when nothing is stored.
    return world().store().getInt(equippedLevelKey(objectType), 0);
}

void RunnerMergeGateController::StoreEquippedLevel(int level) {
    engine::SettingsStore& store = world().store();
    // The level is written and flushed before ResetSkin is raised, so a handler that reads the
    // store finds the new value.
    store.setInt(equippedLevelKey(objectType), level);
    store.flush();
    ResetSkin.raise(objectType);
}

// ==== Feedback ====

void RunnerMergeGateController::PlaySelectFeedback() {
    MorrowSDK::Morrow::VibrateSoft(world());
}

void RunnerMergeGateController::PlayRefusedFeedback() {
    MorrowSDK::Morrow::VibrateThreeTimes(world());
}

void RunnerMergeGateController::PlayMergeFeedback() {
    MorrowSDK::Morrow::VibrateHard(world());
}

}  // namespace game
