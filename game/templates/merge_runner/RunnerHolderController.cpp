/*
 * Keeps a slot's object, stored content, equipped mark and grid light in agreement. On the first
 * frame a merge slot rebuilds its object, then checks its mark against what it holds and reports
 * itself to the game manager. Later changes of content pass through SetCurrentObject, which stores
 * them. SetBaseHolder changes mark and light together, and the manager's two references name the
 * equipped slot of each type, not the object in it.
 */
#include "game/templates/merge_runner/RunnerHolderController.h"

#include <optional>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/templates/merge_runner/MergeSlotStore.h"
#include "game/templates/merge_runner/RunnerMergeGameManager.h"
#include "game/templates/merge_runner/RunnerMergeGateController.h"

namespace game {

namespace {

// The merge runner object on `object`, or null.
RunnerMergeGateController* objectOn(engine::SceneObject* object) {
    return object != nullptr ? object->getComponent<RunnerMergeGateController>() : nullptr;
}

}  // namespace

void RunnerHolderController::onCreate() {
    if (holderType != HolderType::inGame) {
        return;
    }
    engine::SettingsStore& store = world().store();
    // Seeds both equipped levels with 1 a single time. The first in-game slot to get here sets the
    // flag; the others, and later sessions, find it and leave the stored levels alone.
    if (store.getInt(Data::IngameObjectSaved, 0) == 0) {
        store.setInt(Data::IngameWeapon, 1);
        store.setInt(Data::IngameMetal, 1);
        store.setInt(Data::IngameObjectSaved, 1);
        store.flush();
    }
}

void RunnerHolderController::onFirstFrame() {
    HolderController::onFirstFrame();
    if (holderType != HolderType::mergeArea) {
        return;
    }
    // The rebuild has to come before the mark is checked: until then a slot with stored content
    // may still look empty and would lose its mark.
    InitializeStoredObjects();
    if (!GetBaseHolder()) {
        return;
    }
    if (GetCurrentObject() == nullptr) {
        world().log().error("RunnerHolderController: the slot " + object().name() +
                                " was marked equipped but holds nothing; the mark is cleared",
                            object().name());
        // A mark left on an empty slot would make IsHolderSelectable refuse the next object placed
        // here.
        SetBaseHolder(false);
        return;
    }
    ReportEquipped();
}

void RunnerHolderController::InitializeStoredObjects() {
    const std::string& name = object().name();
    const std::optional<MergeSlotStore::Content> content = MergeSlotStore::Read(world(), name);
    if (!content) {
        return;
    }
    // Checked only once there is content to rebuild, so an empty slot with a shared name is not
    // logged.
    if (SharesNameWithEarlierSlot()) {
        world().log().error("RunnerHolderController: another slot is named " + name +
                                " too; this one starts empty so its object is not made twice",
                            name);
        return;
    }
    // An object already in the slot stays, and no second one is made over it.
    if (GetCurrentObject() != nullptr) {
        return;
    }
    RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.get();
    if (manager == nullptr) {
        world().log().error(
            "RunnerHolderController: no RunnerMergeGameManager to rebuild the slot's object", name);
        return;
    }
    const std::string_view typeName =
        content->type == ObjectTypes::ObjectType1 ? Data::ObjectType1 : Data::ObjectType2;
    // CreatedObject is given the version counted from one: a stored (1, 3) is read as version 2
    // and asked for as 3.
    engine::SceneObject* made =
        manager->CreatedObject(typeName, content->version + 1, transform().position());
    RunnerMergeGateController* gate = objectOn(made);
    if (gate == nullptr) {
        return;
    }
    made->transform().setLocalScale({0.0f, 0.0f, 0.0f});
    gate->GatePlaced(&object());
}

bool RunnerHolderController::SharesNameWithEarlierSlot() const {
    // The search stops at this slot itself, so of several slots with one name the first in the
    // world's order gets false and rebuilds, and the later ones get true. Slots of either holder
    // type count.
    for (engine::SceneObject* slot : world().findWithTag(kHolderTag)) {
        if (slot == &object()) {
            return false;
        }
        if (slot->name() == object().name() && slot->getComponent<RunnerHolderController>()) {
            return true;
        }
    }
    return false;
}

engine::SceneObject* RunnerHolderController::IsHolderSelectable() {
    // Only merge slots are barred by the mark; an in-game slot goes straight to the base rule.
    if (holderType == HolderType::mergeArea &&
        MergeSlotStore::IsEquipped(world(), object().name())) {
        return nullptr;
    }
    return HolderController::IsHolderSelectable();
}

void RunnerHolderController::SetCurrentObject(engine::SceneObject* _currentObject) {
    HolderController::SetCurrentObject(_currentObject);
    std::optional<MergeSlotStore::Content> content;
    // Null, or an object without a RunnerMergeGateController, leaves content unset, so the slot is
    // stored as empty.
    if (const RunnerMergeGateController* gate = objectOn(_currentObject)) {
        content = MergeSlotStore::Content{gate->objectType, gate->VersionIndex()};
    }
    MergeSlotStore::Write(world(), object().name(), content);
}

// Not a plain getter: it also sets the light, which is how a stored mark lights up again on the
// first frame.
bool RunnerHolderController::GetBaseHolder() {
    const bool on = MergeSlotStore::IsEquipped(world(), object().name());
    SwitchLight(on);
    return on;
}

void RunnerHolderController::SetBaseHolder(bool baseBool) {
    MergeSlotStore::SetEquipped(world(), object().name(), baseBool);
    SwitchLight(baseBool);
    // Switching the mark off leaves the manager's reference in place; Back2theArea clears it
    // separately.
    if (baseBool) {
        ReportEquipped();
    }
}

void RunnerHolderController::Back2theArea() {
    SetBaseHolder(false);
    if (RunnerMergeGateController* gate = objectOn(GetCurrentObject())) {
        gate->ResetSkinFunc();
    }
    RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.get();
    if (manager == nullptr) {
        return;
    }
    // Both references are compared with this slot, so the right one is cleared even when the slot
    // no longer holds an object to tell the type from.
    for (engine::Ref<engine::SceneObject>* equipped :
         {&manager->currentObjectType1, &manager->currentObjectType2}) {
        if (equipped->get() == &object()) {
            *equipped = nullptr;
        }
    }
}

void RunnerHolderController::ReportEquipped() {
    RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.get();
    engine::SceneObject* held = GetCurrentObject();
    if (manager == nullptr || held == nullptr) {
        return;
    }
    // The type is read from the object's tag, not from its objectType field; without the
    // ObjectType1 tag it counts as the second type.
    engine::Ref<engine::SceneObject>& equipped = held->compareTag(Data::ObjectType1)
                                                     ? manager->currentObjectType1
                                                     : manager->currentObjectType2;
    // The slot that reports last wins. The other one loses its mark only if it is still stored as
    // equipped; an outdated reference is simply replaced.
    if (equipped && equipped.get() != &object()) {
        if (auto* other = equipped->getComponent<RunnerHolderController>();
            other != nullptr && MergeSlotStore::IsEquipped(world(), equipped->name())) {
            world().log().error("RunnerHolderController: the slot " + object().name() +
                                    " and the slot " + equipped->name() +
                                    " were both marked equipped for one type; " + object().name() +
                                    " keeps it",
                                object().name());
            other->SetBaseHolder(false);
        }
    }
    equipped = &object();
}

void RunnerHolderController::SwitchLight(bool on) {
    if (RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.get()) {
        // A name without two leading digits gives slot number 0, which is passed on as it is,
        // along with the name.
        manager->SetSlotLight(MergeSlotStore::SlotNumber(object().name()), on, object().name());
    }
}

}  // namespace game
