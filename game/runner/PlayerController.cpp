/*
 * Steers the player sideways from the pointer, drives it forward through the SplineFollower on its
 * parent, and routes contacts by tag. The run starts on the first frame with the game play panel
 * active and swiping allowed. runSpeed holds the speed to return to: stops set only the follower's
 * speed to 0, and the end of a knockback copies runSpeed back. Hand levels arrive through events
 * subscribed in onEnable; they swap the hand model and go out again as draw rate buffs. The
 * effects and texts shown then come from pools filled on the first frame.
 */
#include "game/runner/PlayerController.h"

#include <algorithm>
#include <string>

#include "engine/input/Pointer.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/gameplay/GunGateController.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/gameplay/XpMachineManager.h"
#include "game/helper/MorrowExtensions.h"
#include "game/runner/MoneyCollectableController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/SideSteering.h"
#include "game/runner/SpeedBands.h"
#include "game/runner/gate/GateController.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/StartPanel.h"

namespace game {

namespace {

// The obstacle contact's knockback: percent of the path, seconds, along the path.
constexpr float kObstacleKnockbackForce = 10.0f;
constexpr float kObstacleKnockbackTime = 1.0f;
// Health a normal obstacle loses when the player runs into it.
constexpr float kObstacleContactDamage = 1.0f;
// Speed-band changes of playerSpeed.
constexpr float kFastBandGain = 2.0f;
constexpr float kSlowBandLoss = 1.0f;
// The evolution text: its rise, seconds, and what it says.
constexpr float kEvolvedTextRise = 2.5f;
constexpr float kEvolvedTextTime = 0.8f;
constexpr const char* kEvolvedText = "+1 Draw Rate";
constexpr const char* kEvolutionCopiesName = "Evolution Copies";

}  // namespace

void PlayerController::describe(engine::FieldTable<PlayerController>& f) {
    f.field("playerSpeed", &PlayerController::playerSpeed);
    f.field("platformLimits", &PlayerController::platformLimits);
    f.field("canSwipe", &PlayerController::canSwipe);
    f.field("handEvolveEffect", &PlayerController::handEvolveEffect);
    f.field("handMeshes", &PlayerController::handMeshes);
    f.field("handEvolvedText", &PlayerController::handEvolvedText);
}

// ==== Lifecycle ====

void PlayerController::onEnable() {
    // The events belong to the classes, not to one object, so they outlive this player. Each add
    // here needs its matching remove in onDisable, or a disabled player would still be called.
    HandGunActivater::OnHandAnimationPlay.add(this, &PlayerController::SwipeDeactiveAndMove);
    HandGunActivater::OnGunActivated.add(this, &PlayerController::SwipeActivateAndMove);
    StartPanel::OnHandLevelChanged.add(this, &PlayerController::EvolveHand);
    XpMachineManager::OnHandLevelChanged.add(this, &PlayerController::EvolveHand);
    // This event has a handler of its own because it changes the model and the draw rate without
    // the effect and the rising text.
    StartPanel::OnHandLevelChangedInitialize.add(
        this, &PlayerController::EvolveHandInStartPanelInitialize);
}

void PlayerController::onDisable() {
    HandGunActivater::OnHandAnimationPlay.remove(this, &PlayerController::SwipeDeactiveAndMove);
    HandGunActivater::OnGunActivated.remove(this, &PlayerController::SwipeActivateAndMove);
    StartPanel::OnHandLevelChanged.remove(this, &PlayerController::EvolveHand);
    XpMachineManager::OnHandLevelChanged.remove(this, &PlayerController::EvolveHand);
    StartPanel::OnHandLevelChangedInitialize.remove(
        this, &PlayerController::EvolveHandInStartPanelInitialize);
}

void PlayerController::onFirstFrame() {
    anim = object().getComponent<engine::Animator>();
    isGameStarted = false;
    // A copy taken once: speed bands change runSpeed and leave the shared playerSpeed value as it
    // is, and a later change of that value does not reach the run.
    runSpeed = playerSpeed ? playerSpeed->Value : 0.0f;
    if (!playerSpeed) {
        world().log().error("PlayerController: playerSpeed is not set; the run keeps speed 0",
                            object().name());
    }
    if (!platformLimits) {
        world().log().error("PlayerController: platformLimits is not set; steering is not clamped",
                            object().name());
    }
    InitializePlayer();
    FillEvolutionCopies();
}

void PlayerController::onFrame() {
    if (PanelManager::IsPanelActive<GamePlayPanel>() && canSwipe) {
        SteeringStep();
        return;
    }
    // Not steering: follow a held finger without moving, so steering that
    // resumes mid-drag counts only the drag from then on.
    const engine::Pointer& pointer = engine::Pointer::of(world());
    if (pointer.held()) {
        mouseStartPos = pointer.position().x;
    }
}

// ==== Movement ====

void PlayerController::SteeringStep() {
    // The start is tied to the first steering frame, not to the scene's first frame, so nothing
    // moves while another panel is up.
    if (!isGameStarted) {
        StartRun();
    }
    Steer();
}

void PlayerController::StartRun() {
    isGameStarted = true;
    // Listeners run before the follower is looked up and given its speed, so they must not expect
    // the player to be moving yet.
    OnGameStarted.raise();
    engine::Transform* parent = transform().parent();
    // Until this lookup the reference is empty: SetFollowerSpeed does nothing and a knockback
    // along the path is refused with an error.
    follower =
        parent != nullptr ? parent->object().getComponent<engine::SplineFollower>() : nullptr;
    if (!follower) {
        world().log().error(
            "PlayerController: no SplineFollower on the player's parent; the run does not move",
            object().name());
    }
    SetPlayerSpeed();
    if (engine::Animator* a = anim.get()) {
        a->setBool("Run", true);
    }
}

void PlayerController::Steer() {
    // mouseStartPos is the same anchor that onFrame keeps under a held finger while steering is
    // off. The limits may be null, in which case the first frame has already logged that steering
    // is not clamped.
    SteerSideways(transform(), engine::Pointer::of(world()), mouseStartPos, platformLimits.get());
}

void PlayerController::SetPlayerSpeed() {
    SetFollowerSpeed(runSpeed);
}

void PlayerController::SetFollowerSpeed(float speed) {
    if (engine::SplineFollower* f = follower.get()) {
        f->followSpeed = speed;
    }
}

void PlayerController::SwipeActivateAndMove() {
    canSwipe = true;
}

void PlayerController::SwipeDeactiveAndMove() {
    // Passes the start of the hand animation on as OnMoveFinish. canSwipe keeps its value, so
    // steering goes on if it was allowed before.
    OnMoveFinish.raise();
}

// ==== Contacts ====

void PlayerController::onContactEnter(engine::Collider& other) {
    // The tag and the component are both looked up on the collider's own object, so a prefab with
    // its collider on a child needs both on that child.
    engine::SceneObject& o = other.object();
    if (o.compareTag("Collectable")) {
        if (auto* money = o.getComponent<MoneyCollectableController>()) {
            money->MoneyCollected();
        } else {
            world().log().error(
                "PlayerController: a \"Collectable\" has no MoneyCollectableController", o.name());
        }
    } else if (o.compareTag("Obstacle")) {
        TouchObstacle(o);
    } else if (o.compareTag("Gate")) {
        TouchGate(o);
    } else if (o.compareTag("GunGate")) {
        TouchGunGate(o);
    } else if (o.compareTag("XpMachine")) {
        TouchXpMachine(o);
    } else if (o.compareTag("UpgradeZoneExit")) {
        // The hand's animator is switched on before the event, so listeners find it running.
        if (engine::Animator* hand = FirstChildAnimator()) {
            hand->setEnabled(true);
        }
        OnUpgradeZoneExit.raise();
    } else if (o.compareTag("SpeedBand")) {
        EnterSpeedBand(o);
    }
}

void PlayerController::onContactExit(engine::Collider& other) {
    // Speed bands are the one kind of contact with an effect that ends on leaving; the others act
    // on entry alone.
    if (other.object().compareTag("SpeedBand")) {
        LeaveSpeedBand(other.object());
    }
}

void PlayerController::TouchGunGate(engine::SceneObject& other) {
    auto* gate = other.getComponent<GunGateController>();
    if (gate == nullptr) {
        world().log().error("PlayerController: a \"GunGate\" has no GunGateController",
                            other.name());
        return;
    }
    // A collected gate is only folding away; its gun is already on the way.
    if (!gate->IsDeactivated()) {
        gate->CollectGun();
    }
}

void PlayerController::TouchXpMachine(engine::SceneObject& other) {
    if (auto* machine = other.getComponent<XpMachineManager>()) {
        machine->HandlePlayerTouchedXPMachine();
    } else {
        world().log().error("PlayerController: an \"XpMachine\" has no XpMachineManager",
                            other.name());
    }
}

void PlayerController::TouchObstacle(engine::SceneObject& other) {
    auto* obstacle = other.getComponent<ObstacleController>();
    if (obstacle == nullptr) {
        world().log().error("PlayerController: an \"Obstacle\" has no ObstacleController",
                            other.name());
        return;
    }
    // Stops the player for both kinds of obstacle. runSpeed is untouched, so a knockback can
    // restore it; at the level end nothing here starts the follower again.
    SetFollowerSpeed(0.0f);
    if (engine::Animator* a = anim.get()) {
        a->setBool("Run", false);
    }
    if (!obstacle->IsEndGameObstacle()) {
        // Sends the player back 10 percent of the path over one second. A block with more than 1
        // health keeps its colliders after the damage below, so the player can run into it again.
        KnockbackPlayer(kObstacleKnockbackForce, kObstacleKnockbackTime, true);
        obstacle->DecreaseHealth(kObstacleContactDamage);
        return;
    }
    // Reported outside the controller check, so the highscore marker still moves in a scene
    // without a game controller.
    obstacle->EndGameOnLevelEnd();
    if (GameController* game = GameController::instance.get()) {
        game->LevelCompleted();
        engine::AudioSource* source = game->audioSource.get();
        if (game->LevelCompletedSound && source != nullptr) {
            game->LevelCompletedSound->Play(*source, this);
        }
    }
    // The hand's animation stops with the run; the animator of the player itself stays enabled and
    // only has "Run" cleared.
    if (engine::Animator* hand = FirstChildAnimator()) {
        hand->setEnabled(false);
    }
}

void PlayerController::TouchGate(engine::SceneObject& other) {
    auto* gate = other.getComponent<GateController>();
    if (gate == nullptr) {
        world().log().error("PlayerController: a \"Gate\" has no GateController", other.name());
        return;
    }
    if (gate->IsDeactivated()) {
        MW_Print(world(), "Cannot get the gate buffs because it is deactivated before.");
        return;
    }
    // Type and amount are read while the gate is still active; it is closed only after the buff
    // has been handed out.
    UpgradePlayer(gate->GetGateBuffType(), gate->GetBuffAmount());
    gate->DeactivateGate(true);
}

void PlayerController::EnterSpeedBand(engine::SceneObject& other) {
    auto* band = other.getComponent<SpeedBands>();
    if (band == nullptr) {
        world().log().error("PlayerController: a \"SpeedBand\" has no SpeedBands", other.name());
        return;
    }
    // Saved before the change so that the exit can put it back: speed 5 becomes 7 in a fast band
    // and 5 again behind it. A band of neither type still saves and restores, with no net effect.
    beforeSpeed = runSpeed;
    if (band->speedBandType == SpeedBandType::fast) {
        runSpeed += kFastBandGain;
    } else if (band->speedBandType == SpeedBandType::slow) {
        // The inner min keeps a slow band from speeding up a player already below the floor. If
        // kMinBandSpeed were 2, speed 5 would drop to 4, 2.5 would stop at 2, and 1.5 would stay
        // 1.5.
        runSpeed = std::max(runSpeed - kSlowBandLoss, std::min(runSpeed, kMinBandSpeed));
    }
    SetPlayerSpeed();
}

void PlayerController::LeaveSpeedBand(engine::SceneObject& other) {
    // A band without SpeedBands changed nothing when it was entered.
    if (other.getComponent<SpeedBands>() == nullptr) {
        return;
    }
    // The saved speed is restored instead of adding the loss back, because the floor may have
    // taken away less than the full amount.
    runSpeed = beforeSpeed;
    SetPlayerSpeed();
}

// The hand is found by its position as child 0, so the order of the player's children matters;
// anything inserted in front of it would be taken for the hand.
engine::Animator* PlayerController::FirstChildAnimator() const {
    if (transform().childCount() == 0) {
        return nullptr;
    }
    return transform().child(0).object().getComponent<engine::Animator>();
}

// ==== Buffs and knockback ====

void PlayerController::UpgradePlayer(GateBuffType buffType, float amount) {
    // Draw rate raises two events, its own first and then the general one; the other buffs raise
    // only the general one. A listener to both therefore hears a draw rate gate twice.
    switch (buffType) {
        case GateBuffType::DrawRate:
            OnDrawRateGateBuffTaken.raise(amount);
            OnBuffTaken.raise(buffType, amount);
            break;
        case GateBuffType::Power:
        case GateBuffType::Range:
        case GateBuffType::FireRate:
            OnBuffTaken.raise(buffType, amount);
            break;
        default:
            world().log().info("No buff type found");
            break;
    }
}

void PlayerController::ThrowUpgradeZoneEvent() {
    OnUpgradeZoneEnter.raise();
}

// forceAmount has two meanings. Along the spline it is a percentage of the path, and a positive
// value goes backward; without the spline it is a relative Z distance whose sign gives the
// direction.
void PlayerController::KnockbackPlayer(float forceAmount, float time, bool isUsingSpline) {
    engine::Tweens& tweens = world().tweens();
    if (!isUsingSpline) {
        // The callback needs only the world for its message, so it captures that and does not
        // depend on the player still existing.
        engine::World* w = &world();
        tweens.moveZ(transform(), forceAmount, time).relative().onComplete([w] {
            MW_Print(*w, "Knockback done.");
        });
        return;
    }
    engine::SplineFollower* f = follower.get();
    if (f == nullptr) {
        world().log().error("PlayerController: a knockback needs the run's SplineFollower",
                            object().name());
        return;
    }
    // The follower must stand still during the tween, or both would write the position along the
    // path in the same frames.
    f->followSpeed = 0.0f;
    const float start = f->position();
    if (forceAmount >= kMaxKnockbackForce) {
        MW_Print(world(), "Too much force for knockback. Setting it to 25f.");
        forceAmount = kMaxKnockbackForce;
    }
    // Positions are fractions of the path, hence the division by 100: from 0.42 a force of 10
    // leads back to 0.32. From 0.05 it would lead to -0.05, so the start of the path is the limit.
    const float end = std::max(0.0f, start - forceAmount / 100.0f);
    // The follower or the player may be destroyed before the tween ends, so both callbacks go
    // through Refs and skip their work when the object is gone.
    engine::Ref<engine::SplineFollower> path(f);
    engine::Ref<PlayerController> self(this);
    tweens
        .to(
            *f, [start] { return start; },
            [path](float p) {
                if (engine::SplineFollower* on = path.get()) {
                    on->setPosition(p);
                }
            },
            end, time)
        .onComplete([self] {
            if (PlayerController* player = self.get()) {
                // runSpeed is read when the knockback ends, not when it begins, so a speed band
                // entered or left on the way back still counts.
                player->SetPlayerSpeed();
                MW_Print(player->world(), "Knockback done.");
            }
        });
}

// ==== The hand ====

void PlayerController::InitializePlayer() {
    const int level = world().store().getInt(Data::HandStartLevel, 0);
    currentHandLevel = level;
    // This only switches a model on, unlike SwapHandModel, which first hides them all. For a
    // single hand to show, the scene must start with the other models inactive.
    ShowHandModel(level, "InitializePlayer");
}

void PlayerController::ShowHandModel(int level, const char* action) {
    // The empty case has to leave first: the last index would be -1, and clamp is undefined when
    // its upper bound is below its lower one.
    if (handMeshes.empty()) {
        world().log().error(std::string("PlayerController.") + action + ": handMeshes is empty",
                            object().name());
        return;
    }
    const int last = static_cast<int>(handMeshes.size()) - 1;
    // With three models, level 5 shows model 2 and logs the mismatch. currentHandLevel keeps the
    // 5, so draw rate steps are still counted from the real level.
    const int shown = std::clamp(level, 0, last);
    if (shown != level) {
        world().log().error(std::string("PlayerController.") + action + ": hand level " +
                                std::to_string(level) + " has no hand model (0.." +
                                std::to_string(last) + "); showing model " + std::to_string(shown),
                            object().name());
    }
    if (engine::SceneObject* model = handMeshes[static_cast<std::size_t>(shown)].get()) {
        model->setActive(true);
    }
}

int PlayerController::SwapHandModel(int newLevel, const char* action) {
    // Hides every model instead of just the current one, so the result does not depend on which
    // were active before, and unassigned entries are passed over.
    for (const engine::Ref<engine::SceneObject>& mesh : handMeshes) {
        if (engine::SceneObject* model = mesh.get()) {
            model->setActive(false);
        }
    }
    // Kept because currentHandLevel is overwritten next, and the callers need the old level to
    // work out the buff.
    const int oldLevel = currentHandLevel;
    currentHandLevel = newLevel;
    ShowHandModel(newLevel, action);
    return oldLevel;
}

void PlayerController::RaiseHandBuff(int oldLevel, int newLevel) {
    // The buff is the difference between the levels: going from 1 to 3 raises two increments at
    // once, and a lower level raises a negative amount. An unchanged level still raises the event,
    // with 0.
    OnDrawRateHandBuffTaken.raise(static_cast<float>(newLevel - oldLevel) *
                                  HAND_PERLEVEL_DRAW_RATE_INC);
}

void PlayerController::EvolveHand(int newLevel) {
    const int oldLevel = SwapHandModel(newLevel, "EvolveHand");
    SpawnEvolveEffect();
    SpawnEvolvedText();
    // The buff goes out last, so its listeners already see the new hand model and level.
    RaiseHandBuff(oldLevel, newLevel);
}

void PlayerController::EvolveHandInStartPanelInitialize(int newLevel) {
    const int oldLevel = SwapHandModel(newLevel, "EvolveHandInStartPanelInitialize");
    RaiseHandBuff(oldLevel, newLevel);
}

void PlayerController::FillEvolutionCopies() {
    const engine::SceneObject* effect = handEvolveEffect.get();
    const engine::SceneObject* text = handEvolvedText.get();
    // One copy per step between models: four models allow three evolutions and so three copies.
    // With one model or none there is nothing to prepare.
    const int count = static_cast<int>(handMeshes.size()) - 1;
    if ((effect == nullptr && text == nullptr) || count <= 0) {
        return;
    }
    // At the root: a child of the player would change which child the effect joins.
    engine::SceneObject& shelves = world().createObject(kEvolutionCopiesName);
    // Made inactive before the copies are placed under it, so that they stay hidden while they
    // wait.
    shelves.setActive(false);
    if (effect != nullptr) {
        evolveEffects.Fill(*effect, shelves.transform(), count);
    }
    if (text != nullptr) {
        evolvedTexts.Fill(*text, shelves.transform(), count);
    }
    // Room for what evolving parents here: the rising texts and the effect passing
    // through to the hand, which keeps its effects.
    transform().reserveChildren(static_cast<std::size_t>(count) + 1);
    if (transform().childCount() > 0) {
        transform().child(0).reserveChildren(static_cast<std::size_t>(count));
    }
}

void PlayerController::SpawnEvolveEffect() {
    const engine::SceneObject* effect = handEvolveEffect.get();
    if (effect == nullptr) {
        return;
    }
    // The copy joins the player first so that a zero local position puts it at the player's
    // origin; only then is it handed to the hand.
    engine::SceneObject& copy = *evolveEffects.Take(*effect, &transform()).object;
    copy.transform().setLocalPosition(engine::Vec3{});
    // When the player has no other child, the copy itself is child 0. The comparison keeps it from
    // being made its own parent, and it then stays directly under the player.
    if (transform().childCount() > 0 && &transform().child(0) != &copy.transform()) {
        copy.transform().setParent(&transform().child(0), true);
    }
}

void PlayerController::SpawnEvolvedText() {
    const engine::SceneObject* text = handEvolvedText.get();
    if (text == nullptr) {
        return;
    }
    const TemplatePool::Copy taken = evolvedTexts.Take(*text, &transform());
    engine::SceneObject& copy = *taken.object;
    // The text is written on each use, so it does not matter what the template says; a template
    // without a TextMesh still rises, with its own look.
    if (auto* mesh = copy.getComponentInChildren<engine::TextMesh>(true)) {
        mesh->setText(kEvolvedText);
    }
    // A reused copy may still stand where its last rise ended, 2.5 up, and the tween goes to a
    // fixed local height. Without this reset it would have no distance left to cover.
    copy.transform().setLocalPosition(engine::Vec3{});
    engine::Ref<engine::SceneObject> shown(copy);
    // Taken from the pool's shelf only for a pooled copy. For one made beyond the prepared number
    // the shelf is null, which tells Give that the copy has no place to return to.
    engine::Ref<engine::SceneObject> shelf(taken.pooled ? evolvedTexts.Shelf() : nullptr);
    world()
        .tweens()
        .localMoveY(copy.transform(), kEvolvedTextRise, kEvolvedTextTime)
        .onComplete([shown, shelf] {
            // The text is a child of the player and can be destroyed along with it before the rise
            // ends; there is then nothing to give back.
            if (engine::SceneObject* o = shown.get()) {
                TemplatePool::Give(*o, shelf.get());
            }
        });
}

}  // namespace game
