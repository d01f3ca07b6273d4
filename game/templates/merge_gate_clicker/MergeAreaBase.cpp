/*
 * Lets the player drag gates between slots and makes new gates on the bench. Pointer state picks
 * the step for a frame: a press casts a ray and lifts the gate of the slot it hits, holding moves
 * the gate and lights the in-game slot it detects, and letting go passes that slot to GatePlaced.
 * selectedObject marks a drag in progress, while detectedArea and previousDetectedArea carry the
 * highlight from frame to frame.
 */
#include "game/templates/merge_gate_clicker/MergeAreaBase.h"

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"

namespace game {

void MergeAreaBase::onFirstFrame() {
    holders.clear();
    for (HolderController* holder : Slots()) {
        holders.emplace_back(holder);
    }
    // Set only after the loop, because Slots() reads the list once this is true and would have
    // found it just emptied. OnHoldersListed follows so that it runs with the list complete.
    listed_ = true;
    OnHoldersListed();
}

// Before the first frame this searches the world by tag, so early callers still get the slots.
// Later it reads the stored list and leaves out slots that have been destroyed.
std::vector<HolderController*> MergeAreaBase::Slots() const {
    std::vector<HolderController*> out;
    if (listed_) {
        for (const engine::Ref<HolderController>& ref : holders) {
            if (HolderController* holder = ref.get()) {
                out.push_back(holder);
            }
        }
        return out;
    }
    for (engine::SceneObject* slot : world().findWithTag(HolderController::kHolderTag)) {
        if (HolderController* holder = slot->getComponent<HolderController>()) {
            out.push_back(holder);
        }
    }
    return out;
}

// Takes the first match in the order of Slots(). A bench slot whose gate is being dragged is
// passed over, which keeps its place open for the gate's return.
HolderController* MergeAreaBase::FindEmptyMergeArea() const {
    for (HolderController* holder : Slots()) {
        if (holder->GetHolderType() == HolderType::mergeArea && holder->IsHolderAvailable()) {
            return holder;
        }
    }
    return nullptr;
}

// False means either a full bench or a template that gives no gate, so a caller that charges for
// the gate can go by this result alone.
bool MergeAreaBase::CreateNewGate(const engine::SceneObject& objectTemplate) {
    HolderController* slot = FindEmptyMergeArea();
    if (slot == nullptr) {
        return false;
    }
    return InstantiateGate(slot->object(), AvailableVersions::one, objectTemplate) != nullptr;
}

engine::SceneObject* MergeAreaBase::InstantiateGate(engine::SceneObject& creationTarget,
                                                    AvailableVersions gateType,
                                                    const engine::SceneObject& gateTemplate) {
    // Tested on the template, so a refusal leaves no object behind and the component fetched from
    // the copy below can be used without a null check.
    if (gateTemplate.getComponent<MergeGateController>() == nullptr) {
        world().log().error("MergeAreaBase: the gate template '" + gateTemplate.name() +
                                "' has no MergeGateController; no gate was made",
                            object().name());
        return nullptr;
    }
    engine::SceneObject& made = world().instantiate(
        gateTemplate, creationTarget.transform().position(), engine::Quat::identity());
    // Comes before the two calls on the gate, so a scale set by them is not overwritten.
    made.transform().setLocalScale({0.0f, 0.0f, 0.0f});
    auto* gate = made.getComponent<MergeGateController>();
    gate->ActivateGate(gateType);
    gate->GatePlaced(&creationTarget);
    return &made;
}

// At most one step runs per frame, so a gate lifted by a press is first moved on a later frame.
// The panel is tested for a new press only; a drag already under way can still move and end after
// the panel has closed.
void MergeAreaBase::onAfterFrame() {
    engine::Pointer& pointer = engine::Pointer::of(world());
    if (pointer.pressedThisFrame() && PanelManager::IsPanelActive(Panel::gamePlayPanel)) {
        BeginTouch(pointer.position());
    } else if (pointer.held() && selectedObject) {
        DragTo(pointer.position());
    } else if (!pointer.held() && selectedObject) {
        Drop(pointer.position());
    }
}

void MergeAreaBase::BeginTouch(engine::Vec2 screen) {
    engine::Camera* camera = engine::Camera::main(world());
    // A press with a gate still in hand is ignored, since a second lift would overwrite
    // selectedObject and the first gate would never be dropped.
    if (camera == nullptr || selectedObject) {
        return;
    }
    const engine::Ray ray = camera->screenPointToRay(screen);
    auto hit =
        engine::PhysicsSystem::of(world()).raycast(ray.origin, ray.direction, kTouchRayLength);
    HolderController* holder = hit ? HolderController::Of(hit->object) : nullptr;
    if (holder == nullptr) {
        return;
    }
    // Null when the slot is empty or its gate cannot be lifted; the call below is told of the
    // touch either way.
    selectedObject = holder->IsHolderSelectable();
    OnTouchBeganOnHolder(*holder);
}

void MergeAreaBase::DragTo(engine::Vec2 screen) {
    engine::Camera* camera = engine::Camera::main(world());
    auto* gate = selectedObject->getComponent<MergeGateController>();
    if (camera == nullptr || gate == nullptr) {
        return;
    }
    const engine::Ray ray = camera->screenPointToRay(screen);
    detectedArea = gate->MoveGate(screen.x, screen.y, ray.direction);
    if (HolderController* holder = HolderController::Of(detectedArea.get())) {
        HighlightDetected(*holder);
    }
    // Going from slot A to slot B lights B and then restores A. While the gate stays over one
    // slot, nothing is restored.
    if (previousDetectedArea && previousDetectedArea != detectedArea) {
        Restore(previousDetectedArea);
    }
    previousDetectedArea = detectedArea;
}

void MergeAreaBase::Drop(engine::Vec2 screen) {
    auto* gate = selectedObject->getComponent<MergeGateController>();
    const engine::Screen& display = engine::Screen::of(world());
    // The edges count as on screen: on a display 1080 wide, x = 1080 is inside and x = 1081 is
    // outside.
    const bool onScreen = screen.x >= 0.0f && screen.y >= 0.0f &&
                          screen.x <= static_cast<float>(display.width()) &&
                          screen.y <= static_cast<float>(display.height());
    if (gate != nullptr && !onScreen) {
        // Forgets the slot detected last, so a release off the screen reaches GatePlaced as a drop
        // on no slot.
        detectedArea = nullptr;
        gate->ChangeMaterial(nullptr);
    }
    if (gate != nullptr) {
        gate->GatePlaced(detectedArea.get());
    }
    Restore(previousDetectedArea);
    // Cleared even if the object carried no gate component; otherwise BeginTouch would refuse the
    // next press.
    selectedObject = nullptr;
    detectedArea = nullptr;
    previousDetectedArea = nullptr;
}

void MergeAreaBase::HighlightDetected(HolderController& holder) {
    if (holder.GetHolderType() == HolderType::inGame) {
        holder.ChangeMaterial();
    }
}

// Can be called with an empty reference or an object that is no slot, because Of turns both into
// null. Bench slots are skipped, just as HighlightDetected skips them.
void MergeAreaBase::Restore(const engine::Ref<engine::SceneObject>& slot) {
    HolderController* holder = HolderController::Of(slot.get());
    if (holder != nullptr && holder->GetHolderType() == HolderType::inGame) {
        holder->ResetMaterial();
    }
}

}  // namespace game
