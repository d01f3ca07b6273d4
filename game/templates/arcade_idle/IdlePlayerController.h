// IdlePlayerController: the arcade idle player. It walks with the gameplay
// panel's floating joystick, takes pieces from collect zones onto a stack on its
// back and hands fitting pieces to the buildings that ask.
//
// Design note. The player walks only while the gameplay panel shows: the panel's
// shown and hidden events hand it the panel's joystick and take it back. Walking
// runs in the physics step on a body held at its height with every turn frozen;
// the player faces where it walks. Letting go of the stick stops the body in the
// same step. The carried stack is collectedResources, newest first: the newest
// piece sits at the bottom under the anchor and every new piece lifts the others
// by its height. The max label shows exactly while the stack is at capacity.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Joystick.h"
#include "game/core/FloatVariable.h"
#include "game/templates/arcade_idle/ArcadeIdleResources.h"

namespace game {

class GamePlayPanel;
class GenerateZoneController;

class IdlePlayerController final : public engine::Component {
    ENGINE_COMPONENT(IdlePlayerController)

  public:
    // A horizontal speed at or below this reads as standing ("Run" false).
    static constexpr float kRunThreshold = 0.01f;
    // Where the max label floats, from the player: above and behind.
    static constexpr engine::Vec3 kMaxTextOffset{0.0f, 2.5f, -2.0f};

    std::shared_ptr<FloatVariable> playerSpeed;     // walking speed at full deflection
    engine::Ref<engine::SceneObject> collectable;   // held by the player; nothing reads it
    bool canPlayerMove = false;                     // walking allowed
    std::vector<ResourceTuple> collectedResources;  // the carried stack, newest first

    // Fields of scene files.
    static void describe(engine::FieldTable<IdlePlayerController>& f) {
        f.field("playerSpeed", &IdlePlayerController::playerSpeed);
        f.field("collectable", &IdlePlayerController::collectable);
        f.field("canPlayerMove", &IdlePlayerController::canPlayerMove);
        f.field("collectedResources", &IdlePlayerController::collectedResources);
        f.field("collectedResourceTarget", &IdlePlayerController::collectedResourceTarget);
        f.field("maxResourceCapacity", &IdlePlayerController::maxResourceCapacity);
        f.field("maxText", &IdlePlayerController::maxText);
    }

    // True while the player carries fewer pieces than it can.
    bool isAvailableForResource() const;
    // Takes `piece`, of type `resourcesData`, onto the stack.
    void GetResource(engine::SceneObject& piece,
                     std::shared_ptr<ArcadeIdleResources> resourcesData);
    // Hands the newest piece that `creationZone` still needs to it, if any.
    void RequestResource(GenerateZoneController& creationZone);
    // The gameplay panel came up: the player may walk with its joystick.
    void SetGameplayPanelVariable();
    // The gameplay panel went: the player stands.
    void UnsetGameplayPanelVariable();

    // The joystick the player walks with now, if any.
    engine::Joystick* CurrentJoystick() const { return joystick.get(); }
    // How many pieces the player can carry.
    float MaxResourceCapacity() const { return maxResourceCapacity; }

  protected:
    void onCreate() override;
    void onDestroy() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onContactEnter(engine::Collider& other) override;
    void onContactExit(engine::Collider& other) override;

  private:
    friend class GamePlayPanel;
    // Raised whenever the gameplay panel shows; the panel shows its idle joystick.
    static inline engine::Event<> OnIdlePlayerActive;

    void Walk(engine::PhysicsBody& body, const engine::Joystick& stick);
    void Stand(engine::PhysicsBody& body);
    void PlaceMaxText();
    // Moves every carried piece to its place in the stack and shows or hides the max label.
    void Restack();
    void ShowMaxText(bool show);
    float CollectTime() const;

    engine::Ref<engine::PhysicsBody> rb;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::SceneObject> collectedResourceTarget;  // anchor of the stack
    float maxResourceCapacity = 3.0f;
    engine::Ref<engine::SceneObject> maxText;
};

}  // namespace game
