/*
 * Drives the hand's draw-and-throw cycle from animation events and keeps the animator's Speed in
 * step with the draw rate. The clip calls GunActivater, which shows the model for gunIndex, saves
 * that index and raises OnNextGun; the belt reports its next gun's damage to
 * ChangeCurrentGunIndex, which sets up the following draw. GunDeactivate uses the saved index to
 * replace the held model with a flying copy from that model's pool. The draw-rate handlers each
 * add to their own part of the rate and write the new sum to the animator.
 */
#include "game/gameplay/HandGunActivater.h"

#include <algorithm>
#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/gameplay/BeltController.h"
#include "game/runner/PlayerController.h"

namespace game {

namespace {

// The level key of the bought draw-rate upgrade.
constexpr const char* kDrawRateLevelKey = "DrawRateLevel";
// Upgrade levels per +1.0 of draw rate (each level adds 0.04).
constexpr float kUpgradeLevelsPerSpeed = 25.0f;
// Draw-rate points per +1.0 of draw rate (gates and hand levels).
constexpr float kPointsPerSpeed = 50.0f;
// World velocity of a dropped gun.
constexpr engine::Vec3 kDropVelocity{8.0f, 3.0f, 0.0f};

}  // namespace

void HandGunActivater::describe(engine::FieldTable<HandGunActivater>& f) {
    f.field("gunsParent", &HandGunActivater::gunsParent);
}

void HandGunActivater::describeEvents(engine::EventTable<HandGunActivater>& e) {
    // These strings are the names the clip calls, so they have to match the clip even if a method
    // is renamed.
    e.add("GunActivater", &HandGunActivater::GunActivater);
    e.add("ThrowShootEvent", &HandGunActivater::ThrowShootEvent);
    e.add("ThrowGunDeactivateEvent", &HandGunActivater::ThrowGunDeactivateEvent);
}

// ==== Lifecycle ====

void HandGunActivater::onCreate() {
    animator = object().getComponent<engine::Animator>();
    const engine::SettingsStore& store = world().store();
    drawRateFromUpgrades =
        static_cast<float>(store.getInt(kDrawRateLevelKey, 0)) / kUpgradeLevelsPerSpeed;
    // A stored hand level of 3 gives 3 * 5 / 50 = 0.3. With an upgrade level of 10, worth 10 / 25
    // = 0.4, Speed starts at 1.4; a first gate of 10 points adds 0.2 and brings the 0.3 in, which
    // makes 1.9.
    drawRateFromCurrentHand = static_cast<float>(store.getInt(Data::HandStartLevel, 0)) *
                              HAND_PERLEVEL_DRAW_RATE_INC / kPointsPerSpeed;
    drawRateFromGates = 0.0f;
    // The hand part joins at the first change, not here.
    SetSpeed(1.0f + drawRateFromUpgrades);
}

void HandGunActivater::onEnable() {
    // The events are static and outlive the hand, so each add needs its matching remove in
    // onDisable; otherwise a raise could reach a hand that is disabled or gone.
    BeltController::OnCurrentGunDamage.add(this, &HandGunActivater::ChangeCurrentGunIndex);
    PlayerController::OnGameStarted.add(this, &HandGunActivater::PlayHandAnimation);
    PlayerController::OnMoveFinish.add(this, &HandGunActivater::GunDeactivate);
    PlayerController::OnDrawRateGateBuffTaken.add(this, &HandGunActivater::ChangeDrawRateFromGates);
    PlayerController::OnDrawRateHandBuffTaken.add(this,
                                                  &HandGunActivater::ChangeDrawRateFromHandEvolve);
}

void HandGunActivater::onFirstFrame() {
    const engine::SceneObject* parent = gunsParent.get();
    if (parent == nullptr) {
        return;  // the first draw logs it
    }
    engine::SceneObject& shelves = world().createObject("Dropped Guns", &transform());
    // Switched off before it is filled, so that nothing on the shelves is active in the scene.
    shelves.setActive(false);
    const engine::Transform& models = parent->transform();
    droppedGuns.assign(models.childCount(), DebrisPool{});
    for (std::size_t i = 0; i < models.childCount(); ++i) {
        // Pool i belongs to child i, the position GunDeactivate looks up later, so the models must
        // keep their order. At draw rate 5 a draw comes every 0.8 / 5 = 0.16 s, and a 3 s lifetime
        // spans 18.75 of those, which is the load the copy count is sized for.
        droppedGuns[i].Fill(models.child(i).object(), shelves.transform(), kDroppedGunCopies);
    }
}

void HandGunActivater::onDisable() {
    BeltController::OnCurrentGunDamage.remove(this, &HandGunActivater::ChangeCurrentGunIndex);
    PlayerController::OnGameStarted.remove(this, &HandGunActivater::PlayHandAnimation);
    PlayerController::OnMoveFinish.remove(this, &HandGunActivater::GunDeactivate);
    PlayerController::OnDrawRateGateBuffTaken.remove(this,
                                                     &HandGunActivater::ChangeDrawRateFromGates);
    PlayerController::OnDrawRateHandBuffTaken.remove(
        this, &HandGunActivater::ChangeDrawRateFromHandEvolve);
}

// ==== Draw rate ====

float HandGunActivater::DrawRate() const {
    return 1.0f + drawRateFromUpgrades + drawRateFromCurrentHand + drawRateFromGates;
}

void HandGunActivater::ChangeDrawRateFromGates(float buffAmount) {
    drawRateFromGates += buffAmount / kPointsPerSpeed;
    SetSpeed(DrawRate());
}

void HandGunActivater::ChangeDrawRateFromHandEvolve(float buffAmount) {
    drawRateFromCurrentHand += buffAmount / kPointsPerSpeed;
    SetSpeed(DrawRate());
}

void HandGunActivater::SetSpeed(float speed) {
    if (engine::Animator* a = animator.get()) {
        a->setFloat("Speed", speed);
    }
}

void HandGunActivater::PlayHandAnimation() {
    if (engine::Animator* a = animator.get()) {
        a->setBool("Start", true);
    }
}

// ==== The draw cycle ====

void HandGunActivater::ChangeCurrentGunIndex(int gunDamage) {
    // Takes effect at the next GunActivater; the model now in the hand stays.
    gunIndex = gunDamage - 1;
}

engine::SceneObject* HandGunActivater::GunModel(int index, const char* action) const {
    const engine::SceneObject* parent = gunsParent.get();
    if (parent == nullptr || parent->transform().childCount() == 0) {
        world().log().error(
            std::string("HandGunActivater.") + action + ": gunsParent is not set or has no guns",
            object().name());
        return nullptr;
    }
    const int last = static_cast<int>(parent->transform().childCount()) - 1;
    // The empty-parent check above keeps last at 0 or more, as std::clamp needs. With 5 models,
    // index 6 gives model 4 and index -1 (damage 0) gives model 0.
    const int shown = std::clamp(index, 0, last);
    if (shown != index) {
        world().log().error(std::string("HandGunActivater.") + action + ": gun index " +
                                std::to_string(index) + " has no gun model (0.." +
                                std::to_string(last) + "); using model " + std::to_string(shown),
                            object().name());
    }
    return &parent->transform().child(static_cast<std::size_t>(shown)).object();
}

void HandGunActivater::GunActivater() {
    if (engine::SceneObject* gun = GunModel(gunIndex, "GunActivater")) {
        gun->setActive(true);
    }
    // Say a gun of damage 3 is drawn: both indices are 2. If the belt reports 5 during OnNextGun,
    // gunIndex becomes 4 while gunIndexBefore stays 2 for the drop.
    gunIndexBefore = gunIndex;
    drawnGunDamage = gunIndex + 1;
    // A missing controller, sound or source only silences the draw; the events below are raised
    // regardless.
    if (GameController* game = GameController::instance.get()) {
        engine::AudioSource* source = game->audioSource.get();
        if (game->PullingTheGunSound && source != nullptr) {
            game->PullingTheGunSound->Play(*source, this);
        }
    }
    OnNextGun.raise();
    OnGunActivated.raise();
}

void HandGunActivater::ThrowShootEvent() {
    OnShooted.raise();
}

void HandGunActivater::ThrowGunDeactivateEvent() {
    OnHandAnimationPlay.raise();
}

void HandGunActivater::GunDeactivate() {
    engine::SceneObject* gun = GunModel(gunIndexBefore, "GunDeactivate");
    if (gun == nullptr) {
        return;
    }
    engine::Transform& held = gun->transform();
    // Taken from the model itself, because gunIndexBefore may lie past the last one: index 6 among
    // 5 models was clamped to child 4, so pool 4 is the one to use.
    const auto model = static_cast<std::size_t>(held.siblingIndex());
    // Before the first frame (or for a model added since) an empty pool: a fresh copy.
    DebrisPool unpooled;
    DebrisPool& pool = model < droppedGuns.size() ? droppedGuns[model] : unpooled;
    const DebrisPool::Copy copy =
        pool.Take(*gun, held.position(), held.rotation(), &gunsParent->transform());
    engine::Transform& dropped = copy.object->transform();
    if (dropped.childCount() > 0) {
        dropped.child(0).object().setActive(false);
    }
    gun->setActive(false);
    pool.Launch(copy, kDropVelocity, kDroppedGunLifetime);
}

}  // namespace game
