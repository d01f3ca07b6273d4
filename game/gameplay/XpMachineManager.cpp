/*
 * Turns the damage of hits into ammo belts, and the belts into experience on a UI slider. BeltMove
 * updates the two damage totals and queues a routine; that routine sends off the belts the total
 * has filled, makes their successors and shows the fill of the last one. A sent belt rises, flies
 * through SmoothLerpMove and ends in ArriveAtSlider, which fills the slider and destroys it. Once
 * the damage is used up, or the player touches the machine, HandlePlayerTouchedXPMachine closes it
 * to further hits and SendPartialBelt sends what is left. The routines share currentMadeDamage,
 * currentActiveBeltObject and prevBeltObject, so their order matters.
 */
#include "game/gameplay/XpMachineManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpringBone.h"
#include "engine/routine/Routines.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UIRect.h"
#include "game/core/Data.h"
#include "game/gameplay/AmmoBeltController.h"
#include "game/helper/Morrow.h"
#include "game/helper/MorrowExtensions.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SliderController.h"

namespace game {

namespace {

// ==== Start-up ====

constexpr int kLevelsPerStep = 5;        // saved levels per rise of maxDamage
constexpr float kDamagePerStep = 10.0f;  // the rise

// ==== Belt moves ====

constexpr int kLastAmmoLevel = 8;            // the highest belt level (its look is the last)
constexpr float kBeltMoveTime = 0.3f;        // seconds of a belt's rise or height change
constexpr std::size_t kQueuedMovesKept = 8;  // hits the move queue has room for from the start
constexpr engine::Vec3 kShakeRotation{15.0f, 270.0f, 182.0f};  // the shake's far end, degrees
constexpr float kShakeTime = 0.1f;                             // seconds of one way of the shake
constexpr int kShakePlays = 2;                                 // there and back
constexpr const char* kHitState = "XP";  // the machine's animator state on every hit

// ==== Idle copies ====

// The first belt and one for each level up to the table's last, and an effect for each.
constexpr int kIdleBelts = static_cast<int>(XpMachineManager::damageNeeds.size());
constexpr const char* kIdleCopiesName = "Idle Copies";

// Room for the bone a cut leaves out (CutBelt).
void ReserveCutRoom(engine::SceneObject& belt) {
    // A belt without a spring is left as it is. Repeating the call on an idle copy that already
    // has the room changes nothing.
    if (engine::SpringBone* spring = belt.getComponent<engine::SpringBone>()) {
        spring->excluded.reserve(1);
    }
}

// ==== Flight ====

constexpr float kFlightScale = 0.3f;            // a flying belt's final scale
constexpr float kGoalDepthInNearClips = 35.0f;  // the goal's depth, in near clipping distances
constexpr float kSliderFillTime = 0.4f;         // seconds of the slider's fill
constexpr float kCountTime = 0.34f;             // seconds of the increase text's count
constexpr float kTouchEffectLifetime = 2.0f;    // real seconds the touch effect is kept

// ==== Finishing ====

constexpr float kSunkHeight = -2.0f;  // world height of a finished machine
constexpr float kSinkTime = 0.4f;     // seconds of its sinking
constexpr float kMaxCutCount = 9.0f;  // a cut belt keeps at most this many cartridges

}  // namespace

// The strings are the keys scene files use, so changing one cuts the member off from its saved
// value. Running state such as currentRemainingDamage is left out, as onFirstFrame sets it.
void XpMachineManager::describe(engine::FieldTable<XpMachineManager>& f) {
    f.field("anim", &XpMachineManager::anim);
    f.field("textMesh", &XpMachineManager::textMesh);
    f.field("maxDamage", &XpMachineManager::maxDamage);
    f.field("beltTemplate", &XpMachineManager::beltTemplate);
    f.field("sliderTouchEffect", &XpMachineManager::sliderTouchEffect);
}

// ==== Start-up ====

void XpMachineManager::onFirstFrame() {
    CheckSceneData();
    ammoMoveQueue->reserve(kQueuedMovesKept);
    const int savedLevel = world().store().getInt(Data::Level, 0);
    // The division is between integers, so a partial step adds nothing: saved level 4 adds 0,
    // level 12 gives 2 steps and adds 20. This has to come before the text and
    // currentRemainingDamage take their values from maxDamage.
    maxDamage += static_cast<float>(savedLevel / kLevelsPerStep) * kDamagePerStep;
    if (engine::TextMesh* text = textMesh.get()) {
        text->setText(MW_ToTextF0(maxDamage));
    }
    // The shelves are filled before the first belt is made, so that this belt can already come
    // from them.
    FillIdleCopies();
    CreateNewBelt(0);
    currentRemainingDamage = maxDamage;
    currentMadeDamage = 0.0f;
}

void XpMachineManager::CreateNewBelt(int newAmmoLevel) {
    currentAmmoLevel = std::clamp(newAmmoLevel, 0, kLastAmmoLevel);
    // Cleared before the early returns below, so that a failed creation leaves no old belt to be
    // filled or sent a second time. The level above is set even then, which keeps the loop in
    // HandleBeltMovement in step.
    currentActiveBeltObject = {};
    engine::SceneObject* original = beltTemplate.get();
    if (original == nullptr) {
        return;
    }
    engine::SceneObject& copy = *beltCopies.Take(*original, &transform()).object;
    AmmoBeltController* belt = copy.getComponent<AmmoBeltController>();
    if (belt == nullptr) {
        world().destroy(copy);
        return;
    }
    copy.transform().setLocalPosition(INITIAL_BELT_POS);
    copy.transform().setLocalEulerAngles(INITIAL_BELT_ROTATION);
    // An idle copy went through this when it was shelved; a fresh copy may come from Take without
    // it.
    ReserveCutRoom(copy);
    for (std::size_t i = 0; i < belt->ammoBeltMeshes.size(); ++i) {
        if (engine::SceneObject* look = belt->ammoBeltMeshes[i].get()) {
            // The look whose index equals the level is shown and the others are hidden. A level
            // beyond a list that is too short shows no look at all.
            look->setActive(static_cast<int>(i) == currentAmmoLevel);
        }
    }
    // ArriveAtSlider reads the level from the belt, since by then currentAmmoLevel may belong to a
    // successor.
    belt->level = currentAmmoLevel;
    belt->currentOpenedAmmoCount = 0.0f;
    currentActiveBeltObject = copy;
}

// ==== Idle copies ====

void XpMachineManager::FillIdleCopies() {
    const engine::SceneObject* belt = beltTemplate.get();
    const engine::SceneObject* effect = sliderTouchEffect.get();
    // The same condition CreateNewBelt sets: copies of a template without the component would just
    // be destroyed there.
    const bool belts = belt != nullptr && belt->getComponent<AmmoBeltController>() != nullptr;
    if (!belts && effect == nullptr) {
        return;
    }
    engine::SceneObject& shelves = world().createObject(kIdleCopiesName, &transform());
    // Switched off before the copies are put under it, so that they stay dormant until they are
    // taken.
    shelves.setActive(false);
    if (belts) {
        beltCopies.Fill(*belt, shelves.transform(), kIdleBelts, &ReserveCutRoom);
    }
    if (effect != nullptr) {
        touchEffects.Fill(*effect, shelves.transform(), kIdleBelts);
    }
}

// ==== Damage arithmetic ====

int XpMachineManager::FindCurrentAmmoLevelFromTotalDamage(float totalDamage) {
    // The running sums are 10, 30, 60, 100, 150, 210, 280 and 360. A total of 35 passes 10 and 30
    // and stops at 60, giving level 2. The comparison is strict, so a total of exactly 30 also
    // gives level 2: a belt that is exactly full counts as finished.
    int runningSum = 0;
    for (std::size_t i = 0; i < damageNeeds.size(); ++i) {
        runningSum += damageNeeds[i];
        if (static_cast<float>(runningSum) > totalDamage) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float XpMachineManager::FindCurrentDamageRatioInCurrentLevel() const {
    // Belts above the table's last level never come from damage; read them as the last.
    const int last = static_cast<int>(damageNeeds.size()) - 1;
    const int level = std::clamp(currentAmmoLevel, 0, last);
    int before = 0;
    for (int i = 0; i < level; ++i) {
        before += damageNeeds[static_cast<std::size_t>(i)];
    }
    // With 35 damage made at level 2, the levels before took 30, so the fill is 5 / 30, about
    // 0.17. On the last level the result can pass 1: 400 made gives (400 - 280) / 80 = 1.5.
    return (currentMadeDamage - static_cast<float>(before)) /
           static_cast<float>(damageNeeds[static_cast<std::size_t>(level)]);
}

// ==== Belt moves ====

void XpMachineManager::BeltMove(float Damage) {
    if (isDeactivated) {
        return;
    }
    // Damage beyond what remains is dropped: with 15 left, a hit of 40 leaves exactly 0, and the
    // damage made equals maxDamage. FinishBeltMove relies on that exact zero.
    currentRemainingDamage = std::clamp(currentRemainingDamage - Damage, 0.0f, maxDamage);
    currentMadeDamage = maxDamage - currentRemainingDamage;
    if (engine::TextMesh* text = textMesh.get()) {
        text->setText(MW_ToTextF0(currentRemainingDamage));
    }
    MorrowSDK::Morrow::VibrateMedium(world());
    // The routine's body does not run yet; it waits in the queue until StartNextBeltMove hands it
    // to startRoutine.
    ammoMoveQueue->emplace_back(HandleBeltMovement());
    // A move stopped from outside (the machine switched off) leaves the queue waiting:
    // any hit with nothing running starts it again.
    if (!IsBeltMoveRunning()) {
        StartNextBeltMove();
    }
}

bool XpMachineManager::IsBeltMoveRunning() const {
    return world().routines().isRunning(runningAmmoMoveRoutine);
}

void XpMachineManager::StartNextBeltMove() {
    if (ammoMoveQueue->empty()) {
        return;
    }
    // Taken out of the queue before it starts, because a move that ends at once calls this method
    // again from FinishBeltMove and must find its successor at the front.
    engine::Routine next = std::move(ammoMoveQueue->front());
    ammoMoveQueue->pop_front();
    const engine::RoutineHandle started = startRoutine(std::move(next));
    // A move with nothing to wait for has ended already and started its successor.
    if (world().routines().isRunning(started)) {
        runningAmmoMoveRoutine = started;
    }
}

engine::Routine XpMachineManager::HandleBeltMovement() {
    // Read once, when the move starts. With 35 damage made and belt 0 in place the target is 2:
    // belts 0 and 1 leave, and belt 2 shows 5 / 30. Hits that arrive during the waits below are
    // left to their own queued moves.
    int newAmmoLevel = FindCurrentAmmoLevelFromTotalDamage(currentMadeDamage);
    if (newAmmoLevel < 0) {
        // Past the whole table: every belt below the last level is full too.
        newAmmoLevel = static_cast<int>(damageNeeds.size()) - 1;
    }
    for (int counter = currentAmmoLevel; counter < newAmmoLevel; ++counter) {
        SendFullBelt();
        // Slightly longer than the 0.3 s rise, so at normal game speed the old belt is out before
        // the new one appears in its place.
        co_await engine::WaitRealSeconds{BELT_EXIT_TIME};
        CreateNewBelt(currentAmmoLevel + 1);
    }
    ShowBeltFill();
    FinishBeltMove();
}

void XpMachineManager::FinishBeltMove() {
    // Cleared before a successor starts; clearing it afterwards would wipe the handle
    // StartNextBeltMove has just stored.
    runningAmmoMoveRoutine = {};
    if (!ammoMoveQueue->empty()) {
        StartNextBeltMove();
        return;
    }
    // Reached when the queue is empty, so the belts of the last hits have been dealt with before
    // the machine closes.
    if (currentRemainingDamage == 0.0f) {
        HandlePlayerTouchedXPMachine();
    }
}

void XpMachineManager::SendFullBelt() {
    prevBeltObject = currentActiveBeltObject;
    AmmoBeltController* belt = BeltOf(prevBeltObject);
    if (belt == nullptr) {
        return;
    }
    // The last fill shown may have been lower, and this number decides the experience the belt
    // brings.
    belt->currentOpenedAmmoCount = static_cast<float>(MAX_AMMO_COUNT);
    engine::Tweens& tweens = world().tweens();
    // The last fill's height change and shake end where they were heading.
    tweens.kill(belt->object(), true);
    // Both are held as Refs because the machine or the belt may be destroyed during the rise; the
    // callback then does nothing.
    engine::Ref<XpMachineManager> self(this);
    engine::Ref<engine::SceneObject> leaving(belt->object());
    // The full height is 0.95 + 3.5 = 4.45, in the machine's local space, since the belt is still
    // its child.
    tweens.localMoveY(belt->transform(), BELT_INITIAL_HEIGHT + MAX_BELT_INCREASE, kBeltMoveTime)
        .onComplete([self, leaving] {
            XpMachineManager* machine = self.get();
            engine::SceneObject* o = leaving.get();
            if (machine != nullptr && o != nullptr) {
                machine->HandlePreviousBeltMovement(*o);
            }
        });
}

void XpMachineManager::ShowBeltFill() {
    const float ratio = FindCurrentDamageRatioInCurrentLevel();
    if (AmmoBeltController* belt = BeltOf(currentActiveBeltObject)) {
        // A ratio of 0.17 opens about 1.7 cartridges and puts the belt at a height of about 1.5.
        // The fraction is kept, as it counts towards the experience.
        belt->currentOpenedAmmoCount = ratio * static_cast<float>(MAX_AMMO_COUNT);
        engine::Tweens& tweens = world().tweens();
        // A shake still running would be read as the next shake's rest pose.
        tweens.kill(belt->object(), true);
        engine::Transform& t = belt->transform();
        tweens.localMoveY(t, BELT_INITIAL_HEIGHT + ratio * MAX_BELT_INCREASE, kBeltMoveTime);
        tweens.localRotate(t, kShakeRotation, kShakeTime)
            .loops(kShakePlays, engine::LoopType::Yoyo);
    }
    // Outside the belt check, so a hit still animates the machine when there is no belt.
    if (engine::Animator* animator = anim.get()) {
        animator->play(kHitState);
    }
}

// ==== Flight ====

void XpMachineManager::HandlePreviousBeltMovement(engine::SceneObject& belt) {
    // Detached first, so that the belt no longer follows the machine, for instance when it sinks.
    belt.transform().setParent(nullptr, true);
    // Ends 0.01 s before the flight does, so the final scale is reached before the belt is
    // destroyed.
    world().tweens().scale(belt.transform(), kFlightScale, PREV_BELT_LERP_TIME - 0.01f);
    startRoutine(SmoothLerpMove(PREV_BELT_LERP_TIME, engine::Ref<engine::SceneObject>(belt)));
}

// The Ref is passed by value, so it stays valid while the routine is suspended. Up to the first
// wait the belt is used unchecked, because startRoutine runs that part at once; after a wait it
// has to be checked again.
engine::Routine XpMachineManager::SmoothLerpMove(float time,
                                                 engine::Ref<engine::SceneObject> belt) {
    if (HandSlider() == nullptr) {
        world().log().error(
            "XpMachineManager: no hand evolve slider to send a belt to (the panel manager's "
            "GamePlayPanel needs a HandEvolveSlider with a SliderController); the belt is dropped",
            object().name());
        world().destroy(*belt);
        co_return;
    }
    const engine::Vec3 start = belt->transform().position();
    std::optional<engine::Vec3> goal = SliderGoal();
    if (!goal && !noGoalLogged) {
        noGoalLogged = true;
        world().log().error(
            "XpMachineManager: the hand evolve slider cannot be placed in the world (no main "
            "camera, or the slider has no UIRect); belts reach it without their flight",
            object().name());
    }
    float elapsed = 0.0f;
    while (goal && elapsed < time) {
        // SliderGoal falls back on the last point it found, so a goal that exists at the start
        // cannot become empty here and can be dereferenced.
        goal = SliderGoal();
        belt->transform().setPosition(
            engine::lerp(start, *goal, std::clamp(elapsed / time, 0.0f, 1.0f)));
        // Time is added after the move, so the first pass leaves the belt at its start and the
        // last may stop just short of the goal. That does no harm: the belt is destroyed next, and
        // the effect is placed at the goal itself.
        elapsed += world().time().deltaTime();
        co_await engine::WaitFrame{};
        if (!belt) {
            co_return;
        }
    }
    ArriveAtSlider(*belt, goal);
}

void XpMachineManager::ArriveAtSlider(engine::SceneObject& belt, std::optional<engine::Vec3> goal) {
    engine::World& w = world();
    if (goal) {
        if (const engine::SceneObject* effect = sliderTouchEffect.get()) {
            const TemplatePool::Copy copy =
                touchEffects.Take(*effect, *goal, effect->transform().rotation(), nullptr);
            engine::Ref<engine::SceneObject> burst(*copy.object);
            // Remembers whether the copy came from the shelf, so that Give gets a shelf just for
            // pooled copies. Both Refs are resolved when the delay ends, by which time the objects
            // may be gone.
            engine::Ref<engine::SceneObject> shelf(copy.pooled ? touchEffects.Shelf() : nullptr);
            w.tweens()
                .delayedCall(*copy.object, kTouchEffectLifetime,
                             [burst, shelf] {
                                 if (engine::SceneObject* o = burst.get()) {
                                     TemplatePool::Give(*o, shelf.get());
                                 }
                             })
                .unscaledTime();
        }
    }
    // Looked up again, as the panel may have changed during the flight. If the slider is gone, the
    // belt is still destroyed but brings no experience.
    SliderController* slider = HandSlider();
    const AmmoBeltController* ammo = belt.getComponent<AmmoBeltController>();
    if (slider != nullptr && ammo != nullptr) {
        // A full belt of level 2 gives 10 * 3 = 30, the same as damageNeeds[2], so full belts
        // return exactly the damage they took. Changing that table or MAX_AMMO_COUNT alone breaks
        // this match.
        const float amount = ammo->currentOpenedAmmoCount * static_cast<float>(ammo->level + 1);
        // The callback is static, so a fill that outlasts this machine holds no pointer to it.
        slider->Fill(amount, kSliderFillTime, &XpMachineManager::HandleSliderFill);
        CountIncrease(*slider, amount);
    }
    // Belts are destroyed, not given back, so their shelf just runs down.
    w.destroy(belt);
}

void XpMachineManager::CountIncrease(SliderController& slider, float amount) {
    engine::Text* text = slider.totalIncreaseText.get();
    if (text == nullptr) {
        return;
    }
    engine::Tweens& tweens = world().tweens();
    // One count at a time: an earlier belt's end must not hide this one's count.
    tweens.kill(increaseCount);
    text->object().setActive(true);
    engine::Ref<engine::Text> label(text);
    auto showCount = [text](float v) {
        std::string count = "+";
        count += std::to_string(static_cast<int>(v));
        text->setText(std::move(count));
    };
    // Cut to a whole number so that the count ends on the figure shown: 16.7 counts up to "+16".
    const float counted = static_cast<float>(static_cast<int>(amount));
    // The getter returns 0, so the count starts from zero whatever the text showed before.
    engine::Tween count = tweens.to(
        *text, [] { return 0.0f; }, showCount, counted, kCountTime);
    count.onComplete([label] {
        if (engine::Text* shown = label.get()) {
            shown->object().setActive(false);
        }
    });
    increaseCount = count;
}

void XpMachineManager::HandleSliderFill(int newLevel) {
    OnHandLevelChanged.raise(newLevel);
}

std::optional<engine::Vec3> XpMachineManager::SliderGoal() {
    const SliderController* slider = HandSlider();
    const engine::Camera* camera = engine::Camera::main(world());
    if (slider != nullptr && camera != nullptr) {
        if (const std::optional<engine::Vec2> pixel = UiScreenPoint(slider->object())) {
            // The depth scales with the camera: a near clip of 0.3 puts the goal at depth 10.5.
            // The result is stored so that later calls without a camera or slider can still return
            // it.
            lastSliderGoal = camera->screenToWorldPoint(
                {pixel->x, pixel->y, kGoalDepthInNearClips * camera->nearClip()});
        }
    }
    return lastSliderGoal;
}

std::optional<engine::Vec2> XpMachineManager::UiScreenPoint(const engine::SceneObject& uiObject) {
    const engine::UIRect* rect = uiObject.getComponent<engine::UIRect>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    const engine::PixelRect r = rect->screenRect();
    return engine::Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Resolved afresh on each call, not cached. A missing panel, slider object or component all come
// back as null, so callers need a single check.
SliderController* XpMachineManager::HandSlider() const {
    const GamePlayPanel* panel = PanelManager::GetPanel<GamePlayPanel>();
    const engine::SceneObject* slider = panel != nullptr ? panel->HandEvolveSlider.get() : nullptr;
    return slider != nullptr ? slider->getComponent<SliderController>() : nullptr;
}

// ==== Finishing ====

void XpMachineManager::HandlePlayerTouchedXPMachine() {
    // Both the player's touch and FinishBeltMove lead here, and a move still running at the touch
    // may call again when it ends. The guard keeps a second partial belt from being sent.
    if (isDeactivated) {
        return;
    }
    if (engine::BoxCollider* collider = object().getComponent<engine::BoxCollider>()) {
        collider->setEnabled(false);
    }
    world().tweens().moveY(transform(), kSunkHeight, kSinkTime);
    MorrowSDK::Morrow::VibrateMedium(world());
    // Set before the routine starts, because its body may run at once.
    isDeactivated = true;
    startRoutine(SendPartialBelt());
}

engine::Routine XpMachineManager::SendPartialBelt() {
    // A running move may still replace the current belt. Since a move starts its successor in its
    // own last step, the wait covers the queued moves too.
    while (IsBeltMoveRunning()) {
        co_await engine::WaitFrame{};
    }
    // onAfterFrame watches prevBeltObject, so the cut belt has to be stored there for its bone to
    // stay hidden.
    prevBeltObject = currentActiveBeltObject;
    AmmoBeltController* belt = BeltOf(prevBeltObject);
    // An empty belt has nothing to bring and stays with the machine.
    if (belt == nullptr || belt->currentOpenedAmmoCount <= 0.0f) {
        co_return;
    }
    CutBelt(*belt);
    HandlePreviousBeltMovement(belt->object());
}

void XpMachineManager::CutBelt(AmmoBeltController& belt) {
    belt.isCut = true;
    // The cap keeps the index within the ten bones, 0 to 9, even for a belt filled to 10 or more.
    // A fill of 1.7 cuts at bone 1 yet still counts as 1.7 in ArriveAtSlider, while a fill of 9.6
    // counts as 9.
    belt.currentOpenedAmmoCount = std::clamp(belt.currentOpenedAmmoCount, 0.0f, kMaxCutCount);
    const auto index = static_cast<std::size_t>(belt.currentOpenedAmmoCount);
    if (index >= belt.bones.size() || !belt.bones[index]) {
        world().log().error("XpMachineManager: the belt has no bone " + std::to_string(index) +
                                " to be cut at (AmmoBeltController.bones needs " +
                                std::to_string(AmmoBeltController::kBoneCount) +
                                "); it is sent whole",
                            object().name());
        return;
    }
    belt.cutBone = belt.bones[index];
    if (engine::SpringBone* spring = belt.object().getComponent<engine::SpringBone>()) {
        // The spring leaves out the bone that onAfterFrame scales to zero. The list's room was
        // reserved when the belt was made.
        spring->excluded = {belt.cutBone};
        spring->reset();
    }
}

void XpMachineManager::onAfterFrame() {
    const AmmoBeltController* belt = BeltOf(prevBeltObject);
    if (belt == nullptr || !belt->isCut) {
        return;
    }
    if (engine::SceneObject* bone = belt->cutBone.get()) {
        // Repeated after each frame while the belt exists, so that a scale written to the bone
        // earlier in the frame does not bring it back. Zero scale also collapses whatever is
        // parented below it.
        bone->transform().setLocalScale(engine::Vec3::zero());
    }
}

// ==== Checks ====

void XpMachineManager::CheckSceneData() const {
    engine::Log& log = world().log();
    const std::string& name = object().name();
    if (!anim) {
        log.error("XpMachineManager: anim is not set; hits play no \"XP\"", name);
    }
    if (!textMesh) {
        log.error("XpMachineManager: textMesh is not set; the remaining damage is not shown", name);
    }
    if (!sliderTouchEffect) {
        log.error(
            "XpMachineManager: sliderTouchEffect is not set; belts reach the slider "
            "without an effect",
            name);
    }
    const engine::SceneObject* original = beltTemplate.get();
    const AmmoBeltController* belt =
        original != nullptr ? original->getComponent<AmmoBeltController>() : nullptr;
    if (belt == nullptr) {
        log.error(
            "XpMachineManager: beltTemplate is not set or has no AmmoBeltController; the "
            "machine makes no belts",
            name);
        // The checks below read the belt component, so they cannot run without it.
        return;
    }
    if (belt->ammoBeltMeshes.size() < static_cast<std::size_t>(AmmoBeltController::kLookCount)) {
        log.error("XpMachineManager: the belt template '" + original->name() + "' has " +
                      std::to_string(belt->ammoBeltMeshes.size()) +
                      " ammoBeltMeshes; one per ammo level needs 9",
                  name);
    }
    // CutBelt can ask for index 9, hence ten bones.
    if (belt->bones.size() < static_cast<std::size_t>(AmmoBeltController::kBoneCount)) {
        log.error("XpMachineManager: the belt template '" + original->name() + "' has " +
                      std::to_string(belt->bones.size()) +
                      " bones; a belt cut at its fill needs 10",
                  name);
    }
}

// Null covers an empty Ref, a destroyed belt and an object without the component alike.
AmmoBeltController* XpMachineManager::BeltOf(const engine::Ref<engine::SceneObject>& belt) {
    engine::SceneObject* o = belt.get();
    return o != nullptr ? o->getComponent<AmmoBeltController>() : nullptr;
}

}  // namespace game
