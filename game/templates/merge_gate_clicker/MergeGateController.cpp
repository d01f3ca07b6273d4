/*
 * Carries one gate through lift, drag, drop and landing. The lift moves its slot reference from
 * currentHolder to lastHolder; each drag frame casts a grid of rays and turns the winning slot
 * into currentState and a rim colour; the drop then picks its step from the state that the last
 * drag frame left. The old slot's current object is not cleared at the lift but only once a move
 * or merge goes ahead, so a refused gate can still go home. Tweens finish the work, and their
 * completion callbacks make a gate selectable again and raise the event.
 */
#include "game/templates/merge_gate_clicker/MergeGateController.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "game/templates/merge_gate_clicker/HolderController.h"
#include "game/templates/merge_gate_clicker/MergeGateGameController.h"

namespace game {

void MergeGateController::onFirstFrame() {
    if (!outline) {
        outline = object().getComponentInChildren<engine::Outline>(true);
    }
}

void MergeGateController::ActivateGate(AvailableVersions _availableVersion) {
    availableVersion = _availableVersion;
    ShowVersion();
}

void MergeGateController::ShowVersion() {
    // Each list is checked against the index on its own, so a list that is too short leaves that
    // part of the look as it was. Version three has index 2: it needs three entries and the label
    // reads 3.
    const auto version = static_cast<std::size_t>(VersionIndex());
    if (engine::SceneObject* label = levelTextObject.get()) {
        auto* renderer = label->getComponent<engine::MeshRenderer>();
        if (renderer != nullptr && version < levelTextMaterials.size()) {
            renderer->setSharedMaterial(levelTextMaterials[version]);
        }
        if (auto* number = label->getComponentInChildren<engine::TextMesh>(true)) {
            number->setText(std::to_string(VersionIndex() + 1));
        }
    }
    if (engine::SceneObject* body = gateMesh.get();
        body != nullptr && version < objectMaterials.size()) {
        for (engine::MeshRenderer* part :
             body->getComponentsInChildren<engine::MeshRenderer>(true)) {
            part->material().color = objectMaterials[version];
        }
    }
}

void MergeGateController::GateSelected() {
    // Detaching comes before ChangeScale, which sets a local scale: without a parent, 1.2 is no
    // longer multiplied by the slot's scale.
    object().transform().setParent(nullptr, true);
    lastHolder = currentHolder;
    currentHolder = nullptr;
    ChangeScale(kLiftScale);
    currentState = CurrentStates::selected;
    PlaySelectFeedback();
}

// A true result means the lift has already happened, so this must not be called as a mere query.
bool MergeGateController::IsSelectable() {
    if (!isSelectable) {
        return false;
    }
    GateSelected();
    return isSelectable;
}

engine::SceneObject* MergeGateController::MoveGate(float xPos, float yPos,
                                                   engine::Vec3 rayDirection) {
    // The gate moves before the rays are cast, because ThrowRay starts them at the gate's
    // position. Without a main camera the gate stays put and the rays leave from there.
    if (engine::Camera* camera = engine::Camera::main(world())) {
        object().transform().setPosition(camera->screenToWorldPoint({xPos, yPos, DragDepth()}));
    }
    return ThrowRay(rayDirection);
}

engine::SceneObject* MergeGateController::ThrowRay(engine::Vec3 rayDirection) {
    const engine::Vec3 scaled = rayDirection * kRayLength;
    // A direction of almost no length becomes zero instead of being normalized; no ray is then
    // cast and the result is null.
    const engine::Vec3 direction = scaled.length() > 1e-5f ? scaled.normalized() : engine::Vec3{};
    // Hits per slot, in the order the slots were first hit.
    std::vector<std::pair<engine::SceneObject*, int>> counts;
    if (direction.sqrLength() > 0.0f) {
        engine::PhysicsSystem& physics = engine::PhysicsSystem::of(world());
        const engine::Vec3 from = object().transform().position();
        // Half the grid's width: 0.1 * 16 / 2 = 0.8, so the columns run from -0.8 to 0.8 and the
        // rows from 0 to 0.7. The offsets follow the world axes, whatever the gate's rotation.
        const float half = kRayStep * (kRayColumns - 1) / 2.0f;
        for (int column = 0; column < kRayColumns; ++column) {
            for (int row = 0; row < kRayRows; ++row) {
                const engine::Vec3 offset{-half + kRayStep * column, kRayStep * row, 0.0f};
                auto hit = physics.raycast(from - offset, direction, kRayLength);
                // A ray that meets something other than a slot casts no vote; it does not look for
                // a slot behind it.
                if (!hit || hit->object == nullptr ||
                    !hit->object->compareTag(HolderController::kHolderTag)) {
                    continue;
                }
                auto it = std::find_if(counts.begin(), counts.end(),
                                       [&](const auto& c) { return c.first == hit->object; });
                if (it == counts.end()) {
                    counts.emplace_back(hit->object, 1);
                } else {
                    ++it->second;
                }
            }
        }
    }
    engine::SceneObject* result = nullptr;
    int best = 0;
    for (const auto& [slot, count] : counts) {
        // The strict comparison settles a tie for the slot counted first. As the offset is
        // subtracted, the scan starts on the positive x side: at 40 hits each, the slot met first
        // from there wins.
        if (count > best) {
            result = slot;
            best = count;
        }
    }
    // A null result is passed on too, so that leaving a slot puts the state back to selected and
    // turns the rim off.
    ChangeMaterial(result);
    return result;
}

void MergeGateController::ChangeMaterial(engine::SceneObject* detectedArea) {
    if (detectedArea == nullptr) {
        currentState = CurrentStates::selected;
        ResetMaterial();
        return;
    }
    HolderController* slot = HolderController::Of(detectedArea);
    MergeGateController* standing = slot != nullptr ? gateOn(*slot) : nullptr;
    if (slot == nullptr || slot->GetCurrentObject() == nullptr) {
        currentState = CurrentStates::onAvailableSpot;
        ChangeColor(kAcceptColor);
        return;
    }
    // A taken slot merges or refuses; it never takes a second gate.
    const bool merges = standing != nullptr && detectedArea->transform().childCount() == 1 &&
                        standing->availableVersion == availableVersion && !IsTopVersion();
    // Two gates of index 1 give a merge spot and green. Two of index 4 are refused, since 4 >= 5 -
    // 1 makes that the top version. The merge also needs the standing gate to be the slot's only
    // child; a lifted gate has no parent and is not counted.
    currentState = merges ? CurrentStates::onMergeSpot : CurrentStates::onNotAvailableSpot;
    ChangeColor(merges ? kAcceptColor : kRefuseColor);
}

void MergeGateController::ChangeColor(engine::Color color) {
    const bool red = color == kRefuseColor;
    // This runs on every dragged frame over a slot, so the flags let only a change of colour reach
    // the outlines. Going from red to green passes, as changedGreen is still false. A colour other
    // than kRefuseColor counts as green.
    if ((red && changedRed) || (!red && changedGreen)) {
        return;
    }
    SetRim(kOutlineWidth, color);
    changedRed = red;
    changedGreen = !red;
}

void MergeGateController::ResetMaterial() {
    if (!changedGreen && !changedRed) {
        return;
    }
    // Width zero hides the rim; SetRim writes both values, so the present colour is passed back
    // in.
    SetRim(0.0f, outline ? outline->color() : kAcceptColor);
    changedGreen = false;
    changedRed = false;
}

void MergeGateController::SetRim(float width, engine::Color color) {
    if (!outline) {
        return;
    }
    for (engine::Outline* rim : object().getComponentsInChildren<engine::Outline>(true)) {
        rim->setWidth(width);
        rim->setColor(color);
    }
    // A scene file may set `outline` to one that the search above does not find, so it is written
    // separately.
    outline->setWidth(width);
    outline->setColor(color);
}

void MergeGateController::ChangeScale(float target) {
    engine::Transform& t = object().transform();
    const engine::Vec3 end{target, target, target};
    if (t.localScale() == end) {
        return;
    }
    engine::Tweens& tweens = world().tweens();
    // Two tweens on one scale would fight, so the running one is stopped first. A lift then starts
    // at 1.2 * 0.9 = 1.08 and grows to 1.2.
    tweens.kill(scaleUpTween);
    t.setLocalScale(end * kPopFrom);
    scaleUpTween = tweens.scale(t, end, kMoveSeconds).ease(engine::Ease::Linear).onComplete([this] {
        scaleUpTween = {};
    });
}

void MergeGateController::PunchEffect() {
    HolderController* slot = holderOf(currentHolder);
    if (slot == nullptr) {
        return;
    }
    engine::Tweens& tweens = world().tweens();
    tweens.kill(scaleUpTween);
    engine::Transform& t = object().transform();
    const float scale = slot->GetObjectScale();
    // The stopped tween may have left the scale halfway, so the punch starts from the slot's exact
    // scale.
    t.setLocalScale({scale, scale, scale});
    const float swing = PunchSwing(*slot);
    scaleUpTween = tweens.punchScale(t, {swing, swing, swing}, kPunchSeconds, kPunchVibrato, 1.0f)
                       .onComplete([this] { scaleUpTween = {}; });
}

float MergeGateController::PunchSwing(const HolderController& slot) const {
    return slot.GetHolderType() == HolderType::mergeArea ? kBenchPunch : kFieldPunch;
}

void MergeGateController::GatePlaced(engine::SceneObject* detectedArea) {
    // Turning the rim off leaves currentState alone, so the switch below still sees the last drag
    // frame's verdict.
    ResetMaterial();
    PlayDropFeedback();
    isSelectable = false;
    HolderController* target = HolderController::Of(detectedArea);
    switch (currentState) {
        case CurrentStates::notSelected:
            if (target == nullptr) {
                world().log().error(
                    "MergeGateController: a new gate was placed on no slot; it is removed",
                    object().name());
                DestroyGate();
                return;
            }
            currentHolder = detectedArea;
            lastHolder = nullptr;
            SettleOn(*target);
            return;
        case CurrentStates::onAvailableSpot:
            if (target != nullptr) {
                MoveToSlot(*target);
                return;
            }
            // The state can be older than the release: a drop on no slot may follow a frame that
            // showed a free one. Leaving the switch sends the gate back.
            break;
        case CurrentStates::onMergeSpot:
            if (target != nullptr) {
                MergeInto(*target);
                return;
            }
            break;
        case CurrentStates::onNotAvailableSpot:
            FlyBack();
            PlayRefusedFeedback();
            return;
        case CurrentStates::selected:
            break;
    }
    FlyBack();
}

void MergeGateController::SettleOn(HolderController& slot) {
    // The slot is claimed when the flight starts, not when it lands, so that it does not count as
    // free in between.
    slot.SetCurrentObject(&object());
    TweenInto(slot, true);
}

void MergeGateController::MoveToSlot(HolderController& slot) {
    engine::SceneObject* standing = slot.GetCurrentObject();
    if (standing != nullptr && standing != &object()) {
        // Another gate got there meanwhile: two gates never share a slot.
        FlyBack();
        return;
    }
    // The old slot is released before the new one is claimed. If both were the same slot, the
    // reverse order would leave it empty under the gate.
    if (HolderController* from = holderOf(lastHolder)) {
        from->SetCurrentObject(nullptr);
    }
    currentHolder = &slot.object();
    lastHolder = nullptr;
    slot.SetCurrentObject(&object());
    TweenInto(slot, false);
}

void MergeGateController::FlyBack() {
    // Needs lastHolder, which is why MoveToSlot and MergeInto clear it only after their own checks
    // have passed.
    HolderController* home = holderOf(lastHolder);
    if (home == nullptr) {
        world().log().error(
            "MergeGateController: the slot the gate was lifted from is gone; the gate is removed",
            object().name());
        DestroyGate();
        return;
    }
    currentHolder = lastHolder;
    lastHolder = nullptr;
    SettleOn(*home);
}

void MergeGateController::MergeInto(HolderController& target) {
    MergeGateController* standing = gateOn(target);
    // Checked again at the drop, since the standing gate may have changed after the last drag
    // frame. One that is not selectable is still landing or already the target of another merge.
    if (standing == nullptr || standing == this || !standing->isSelectable ||
        standing->availableVersion != availableVersion || IsTopVersion()) {
        FlyBack();
        return;
    }
    standing->isSelectable = false;
    // The target keeps its gate through the flight, so nothing bought lands on it.
    if (HolderController* from = holderOf(lastHolder)) {
        from->SetCurrentObject(nullptr);
    }
    currentHolder = nullptr;
    lastHolder = nullptr;
    engine::Tweens& tweens = world().tweens();
    engine::Transform& t = object().transform();
    engine::Transform& onto = standing->object().transform();
    tweens.kill(scaleUpTween);
    // This gate has no parent while the other stands under a slot, so the world scale is what
    // makes their sizes match.
    const float scale = onto.lossyScale().x;
    tweens.scale(t, {scale, scale, scale}, kMoveSeconds).ease(engine::Ease::Linear);
    tweens.localRotate(t, kSettledAngles, kMoveSeconds).ease(engine::Ease::Linear);
    // The flight holds a Ref, looked up again at its end, so a standing gate destroyed meanwhile
    // is skipped rather than upgraded.
    engine::Ref<MergeGateController> upgraded = standing;
    tweens.move(t, onto.position(), kMoveSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([this, upgraded] {
            if (MergeGateController* gate = upgraded.get()) {
                gate->UpgradeGate();
            }
            // The upgrade comes first and the event last, so listeners find the slot's gate at its
            // new version. Destruction waits for the end of the frame, so the call after it still
            // runs on a live object.
            DestroyGate();
            RaiseGateObjectPlaced();
        });
    PlayMergeFeedback();
}

void MergeGateController::UpgradeGate() {
    HolderController* slot = holderOf(currentHolder);
    if (slot == nullptr) {
        world().log().error("MergeGateController: the merged gate stands on no slot",
                            object().name());
        isSelectable = true;
        return;
    }
    slot->SetCurrentObject(&object());
    object().transform().setParent(&slot->object().transform(), true);
    // Index 1 becomes 2; at the top, min(5, 4) keeps index 4, so the version never leaves the
    // range.
    const int next = std::min(VersionIndex() + 1, VersionCount() - 1);
    ActivateGate(static_cast<AvailableVersions>(next));
    PunchEffect();
    isSelectable = true;
}

void MergeGateController::DestroyGate() {
    world().destroy(object());
}

void MergeGateController::TweenInto(HolderController& slot, bool turn) {
    engine::Transform& t = object().transform();
    // Parenting comes first because the scale, angles and position set below are all local to the
    // slot.
    t.setParent(&slot.object().transform(), true);
    ChangeScale(slot.GetObjectScale());
    engine::Tweens& tweens = world().tweens();
    if (turn) {
        tweens.localRotate(t, kSettledAngles, kMoveSeconds).ease(engine::Ease::Linear);
    }
    // Landing hangs on the position tween alone; the turn runs for the same 0.1 s.
    tweens.localMove(t, slot.GetLocalPositionForObject(), kMoveSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([this] { Land(); });
}

void MergeGateController::Land() {
    // Set before the event, so that a listener already finds the gate ready to be lifted.
    isSelectable = true;
    RaiseGateObjectPlaced();
}

HolderController* MergeGateController::holderOf(
    const engine::Ref<engine::SceneObject>& slot) const {
    return HolderController::Of(slot.get());
}

MergeGateController* MergeGateController::gateOn(const HolderController& slot) {
    engine::SceneObject* standing = slot.GetCurrentObject();
    // Null covers both an empty slot and one whose object is not a gate.
    return standing != nullptr ? standing->getComponent<MergeGateController>() : nullptr;
}

void MergeGateController::PlaySelectFeedback() {
    // With no game controller of this type in place, the lift goes on without a sound.
    if (auto* controller = MergeGateGameController::instance.as<MergeGateGameController>()) {
        controller->PlaySound(controller->gateSelectSound);
    }
}

void MergeGateController::PlayDropFeedback() {
    if (auto* controller = MergeGateGameController::instance.as<MergeGateGameController>()) {
        controller->PlaySound(controller->gateDropSound);
    }
}

}  // namespace game
