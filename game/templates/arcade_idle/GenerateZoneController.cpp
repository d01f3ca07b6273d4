/*
 * Takes pieces from the player, counts them against the building's needs and piles them up.
 * BehaviourRoutine asks the player through RequestResource, which picks a fitting piece and calls
 * back into PlaceNewItem. That lowers the needs at once and starts the move; Delivered follows at
 * its end, rewrites the floor lines and has the controller check the level. The needs and their
 * lines are two lists matched by index, so they must keep the same order and length once built.
 */
#include "game/templates/arcade_idle/GenerateZoneController.h"

#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/templates/arcade_idle/ArcadeIdleGameController.h"
#include "game/templates/arcade_idle/IdlePlayerController.h"

namespace game {

namespace {

// A need line lies flat on the floor, read from above.
constexpr float kLineTilt = 90.0f;

}  // namespace

std::string GenerateZoneController::NeedLine(const NeededResources& entry) {
    // An entry without a resource type still gets a line, such as "? 3".
    const std::string name = entry.resource ? entry.resource->resourceString : "?";
    return name + " " + std::to_string(entry.need);
}

void GenerateZoneController::onFirstFrame() {
    // The pile is also a scene field; entries from a scene file are dropped, and the needs are not
    // lowered for them.
    resourceBuildingZoneResources.clear();
    BuildNeedLines();
}

void GenerateZoneController::BuildNeedLines() {
    // Each entry adds exactly one line, in order, which is what lets Delivered find a line by the
    // entry's index.
    neededResourcesTexts.clear();
    engine::TextMesh* model = creationZoneTextField.get();
    if (model == nullptr) {
        world().log().error(
            "GenerateZoneController: no creationZoneTextField to copy the need lines from; the "
            "building shows no needs",
            object().name());
        return;
    }
    const engine::Transform& from = model->transform();
    for (std::size_t i = 0; i < neededResources.size(); ++i) {
        engine::SceneObject& line =
            world().instantiate(model->object(), from.position(), from.rotation(), &transform());
        line.setName("Need " + std::to_string(i + 1));
        // Lines run away from the zone along its local z axis: the first at -1, the third at -3.
        line.transform().setLocalPosition({0.0f, 0.0f, -1.0f - static_cast<float>(i)});
        line.transform().setLocalEulerAngles({kLineTilt, 0.0f, 0.0f});
        auto* text = line.getComponent<engine::TextMesh>();
        text->setBoxSize({kLineBoxWidth, kLineBoxHeight});
        engine::TextFit fit = text->fit();
        // Auto-sizing is switched off so that the fixed size set next, 6 * 0.1 = 0.6, holds for
        // short and long names alike.
        fit.autoSize = false;
        text->setFit(fit);
        text->setSize(kLineFontSize * kUnitsPerFontPoint);
        text->setText(NeedLine(neededResources[i]));
        neededResourcesTexts.emplace_back(text);
    }
}

bool GenerateZoneController::NeedsAnything() const {
    for (const NeededResources& entry : neededResources) {
        if (entry.need >= 1) {
            return true;
        }
    }
    return false;
}

engine::Routine GenerateZoneController::BehaviourRoutine(engine::Ref<IdlePlayerController> player) {
    while (isZoneEnabled) {
        IdlePlayerController* giver = player.get();
        if (giver == nullptr) {
            co_return;
        }
        // This does not yet mean that a carried piece fits. If none does, RequestResource hands
        // over nothing and the wait below still runs.
        if (!giver->collectedResources.empty() && NeedsAnything()) {
            giver->RequestResource(*this);
            co_await engine::WaitSeconds{CollectTime()};
        }
        co_await engine::WaitFrame{};
    }
}

// Expects the piece to be off the player's list already. With entries Wood 3 and Wood 1, one piece
// of wood leaves 2 and 0, and the next leaves 1 and 0.
void GenerateZoneController::PlaceNewItem(ResourceTuple resourceTuple) {
    resourceBuildingZoneResources.insert(resourceBuildingZoneResources.begin(), resourceTuple);
    for (NeededResources& entry : neededResources) {
        // The caller only hands over a piece some entry wants; an entry of the same
        // type that is already met stays at 0 rather than reading a negative amount.
        if (entry.resource == resourceTuple.second && entry.need > 0) {
            --entry.need;
        }
    }
    engine::SceneObject* piece = resourceTuple.first.get();
    engine::SceneObject* target = creationZoneTarget.get();
    if (piece == nullptr || target == nullptr) {
        if (target == nullptr) {
            world().log().error("GenerateZoneController: no creationZoneTarget to pile pieces on",
                                object().name());
        }
        // No move will end to report this piece, so it is reported here; its need is already
        // lowered, and the line and the level check must still follow.
        Delivered(resourceTuple.second);
        return;
    }
    piece->transform().setParent(&target->transform(), true);
    const float time = CollectTime();
    engine::Tweens& tweens = world().tweens();
    tweens.localRotate(piece->transform(), engine::Vec3::zero(), time);
    engine::Ref<GenerateZoneController> self(this);
    // The callback keeps its own share of the type, since the tuple is gone by the time the move
    // ends.
    std::shared_ptr<ArcadeIdleResources> resource = resourceTuple.second;
    tweens.move(piece->transform(), target->transform().position(), time)
        .onComplete([self, resource] {
            if (GenerateZoneController* zone = self.get()) {
                zone->Delivered(resource);
            }
        });
    // The new piece is at the front of the list, so it gets the bottom place and the older ones
    // shift up by its height.
    Restack();
}

void GenerateZoneController::Delivered(const std::shared_ptr<ArcadeIdleResources>& resource) {
    // Without a text model the list of lines is empty; the second bound then skips the loop, while
    // the level check below still runs.
    for (std::size_t i = 0; i < neededResources.size() && i < neededResourcesTexts.size(); ++i) {
        if (neededResources[i].resource != resource) {
            continue;
        }
        if (engine::TextMesh* text = neededResourcesTexts[i].get()) {
            // Shows the need as it stands now, so pieces handed over since, though still moving,
            // are already taken off.
            text->setText(NeedLine(neededResources[i]));
        }
    }
    if (ArcadeIdleGameController* controller =
            GameController::instance.as<ArcadeIdleGameController>()) {
        controller->CheckBuildings();
    }
    Restack();
}

void GenerateZoneController::Restack() {
    const float time = CollectTime();
    float height = 0.0f;
    for (const ResourceTuple& delivered : resourceBuildingZoneResources) {
        if (engine::SceneObject* piece = delivered.first.get()) {
            world()
                .tweens()
                .localMove(piece->transform(), initialPosition + engine::Vec3{0.0f, height, 0.0f},
                           time)
                .ease(engine::Ease::Linear);
        }
        // Each piece lifts the next by its own type's height: heights 0.3, 0.5 and 0.3 give places
        // 0, 0.3 and 0.8. An entry whose piece is gone still adds its height and leaves a gap.
        height += delivered.second ? delivered.second->resourceHeight : 0.0f;
    }
}

}  // namespace game
