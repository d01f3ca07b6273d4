/*
 * Keeps a slot's state in two references, the standing gate and the one lifted from it, with an
 * in-game slot's marker following them. IsHolderSelectable starts a lift and moves the gate from
 * the first reference to the second; SetCurrentObject ends it, clearing the second and storing
 * what stands there now. ChangeMaterial and ResetMaterial work as a pair around isDetected, so
 * repeated calls of either do nothing.
 */
#include "game/templates/merge_gate_clicker/HolderController.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/templates/merge_gate_clicker/MergeGateController.h"

namespace game {

// Accepts null, so callers can pass a ray hit or an expired reference without testing it first.
HolderController* HolderController::Of(const engine::SceneObject* object) {
    if (object == nullptr || !object->compareTag(kHolderTag)) {
        return nullptr;
    }
    return object->getComponent<HolderController>();
}

void HolderController::onFirstFrame() {
    if (holderType != HolderType::inGame) {
        return;
    }
    engine::MeshRenderer* renderer = marker();
    if (renderer == nullptr || renderer->sharedMaterial() == nullptr) {
        world().log().error(
            "HolderController: an in-game slot needs a mesh renderer with a material as its "
            "floor marker; this one shows none",
            object().name());
        return;
    }
    const engine::Material& material = *renderer->sharedMaterial();
    // Taken on the first frame, since a highlight clears both places it is read from. The main
    // texture serves when the property holds none.
    texture = material.properties.getTexture(kBaseMap);
    if (!texture) {
        texture = material.mainTexture;
    }
}

engine::SceneObject* HolderController::IsHolderSelectable() {
    engine::SceneObject* standing = currentGate.get();
    // The gate must also be the slot's sole child; with no child or several, the lift is refused.
    if (standing == nullptr || object().transform().childCount() != 1) {
        return nullptr;
    }
    auto* gate = standing->getComponent<MergeGateController>();
    if (gate == nullptr || !gate->IsSelectable()) {
        return nullptr;
    }
    HolderSelected();
    // HolderSelected has just emptied currentGate, so the lifted gate is read from
    // tempRemovedGate.
    return tempRemovedGate.get();
}

void HolderController::HolderSelected() {
    // A second call with nothing standing keeps the gate already lifted instead of replacing it
    // with null.
    if (currentGate) {
        tempRemovedGate = currentGate;
    }
    currentGate = nullptr;
    if (holderType == HolderType::inGame) {
        ResetMaterial();
        ShowMarker(true);
    }
}

void HolderController::SetCurrentObject(engine::SceneObject* _currentObject) {
    tempRemovedGate = nullptr;
    currentGate = _currentObject;
    if (holderType == HolderType::inGame) {
        ResetMaterial();
        ShowMarker(_currentObject == nullptr);
    }
}

bool HolderController::IsHolderAvailable() const {
    return !currentGate && !tempRemovedGate;
}

void HolderController::ChangeMaterial() {
    // Dragging calls this each frame the gate is over the slot. Only the first call paints, so the
    // colour stays as chosen then until ResetMaterial runs.
    if (isDetected) {
        return;
    }
    PaintMarker(currentGate ? kTakenColor : kFreeColor, nullptr);
    isDetected = true;
}

void HolderController::ResetMaterial() {
    // A marker that was never lit keeps the tint and texture of its own material.
    if (!isDetected) {
        return;
    }
    PaintMarker(kRestColor, texture);
    isDetected = false;
}

engine::MeshRenderer* HolderController::marker() const {
    return object().getComponent<engine::MeshRenderer>();
}

void HolderController::ShowMarker(bool shown) {
    if (engine::MeshRenderer* renderer = marker()) {
        renderer->setEnabled(shown);
    }
}

void HolderController::PaintMarker(engine::Color color,
                                   const std::shared_ptr<engine::Texture>& baseMap) {
    engine::MeshRenderer* renderer = marker();
    if (renderer == nullptr) {
        return;
    }
    engine::Material& material = renderer->material();
    material.color = color;
    material.properties.setTexture(kBaseMap, baseMap);
    material.mainTexture = baseMap;
}

}  // namespace game
