/*
 * Runs a gate whose hits fill a level bar and whose completed levels swap the gun on show, until
 * the runner collects that gun. FillBar feeds the bar, the bar answers through the callback from
 * LevelUpAction, and OnSliderFilled then picks the gun through ShowGun, which records its choice
 * in shownGun. CollectGun reads shownGun to decide which gun leaves, sends it off with two chained
 * tweens and deactivates the gate. After that FillBar, OnSliderFilled and CollectGun return at
 * once, so a gun leaves one time only.
 */
#include "game/gameplay/GunGateController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

namespace {

// A hit: the bounce's seconds and peak factor, and the seconds the bar fills over.
constexpr float kHitBounceTime = 0.2f;
constexpr float kHitBounceFactor = 1.1f;
constexpr float kHitFillTime = 0.2f;

// A collected gun's road: one hop to the left of the track, then a slide down it
// that the upgrade zone cuts short.
constexpr float kSideX = -4.0f;
constexpr float kSideY = 1.0f;
constexpr float kJumpHeight = 2.0f;
constexpr float kJumpTime = 0.5f;
// The slide starts from the gun's own z, so its length varies: from z 60 to 300 at 15 units per
// second takes 16 seconds unless something stops it.
constexpr float kSlideEndZ = 300.0f;
constexpr float kSlideSpeed = 15.0f;  // units per second

}  // namespace

void GunGateController::describe(engine::FieldTable<GunGateController>& f) {
    // This describe hides the base's static one, so the base fields reach the table only through
    // this call.
    GateController::describe(f);
    f.field("currentLevel", &GunGateController::currentLevel);
    f.field("guns", &GunGateController::guns);
    f.field("sliderController", &GunGateController::sliderController);
}

// ==== Start-up ====

void GunGateController::onCreate() {
    GateController::onCreate();
    // ShowGun gets currentLevel - 1, so a start level of 0 would ask for child -1; raising it to 1
    // makes the first index 0.
    if (currentLevel < 1) {
        world().log().error("GunGateController on '" + object().name() +
                                "': currentLevel must be 1 or more (it is " +
                                std::to_string(currentLevel) + "); using 1",
                            object().name());
        currentLevel = 1;
    }
    if (!object().compareTag(kTag)) {
        world().log().error("GunGateController on '" + object().name() + "' is tagged \"" +
                                object().tag() +
                                "\"; thrown guns and the runner only find it tagged \"GunGate\"",
                            object().name());
    }
}

void GunGateController::onFirstFrame() {
    SetSliderToStartLevel();
}

void GunGateController::SetSliderToStartLevel() {
    // shownGun has to be set before the bar is touched, because OnSliderFilled compares the levels
    // it is told with it.
    ShowGun(currentLevel - 1);
    SliderController* slider = Slider("SetSliderToStartLevel");
    if (slider == nullptr) {
        return;
    }
    for (int level = 0; level <= currentLevel - 2; ++level) {
        slider->Fill(slider->GetNeededAmount(level), 0.0f, LevelUpAction());
    }
}

// ==== Hits and level-ups ====

void GunGateController::FillBar(float damage) {
    // A folding gate takes no more hits: a bounce would stop its fold.
    if (IsDeactivated()) {
        return;
    }
    // The bounce gets the stored startScale, not the current scale, so a hit that lands during an
    // earlier bounce works from the same base.
    MW_Bounce(transform(), startScale, kHitBounceTime, kHitBounceFactor);
    if (SliderController* slider = Slider("FillBar")) {
        slider->Fill(damage, kHitFillTime, LevelUpAction());
    }
}

void GunGateController::OnSliderFilled(int newLevel) {
    if (IsDeactivated()) {
        return;
    }
    currentLevel = newLevel;
    // newLevel counts completed levels while child indices start at 0, so a gate showing child 0
    // moves on to child 1 when its first level completes. Reports at or below shownGun leave the
    // gun alone.
    if (newLevel > shownGun) {
        ShowGun(newLevel);
    }
}

SliderController::LevelAction GunGateController::LevelUpAction() {
    // Holding a Ref instead of a bare this lets a late callback find the gate gone and do nothing.
    const engine::Ref<GunGateController> self(this);
    return [self](int newLevel) {
        if (GunGateController* gate = self.get()) {
            gate->OnSliderFilled(newLevel);
        }
    };
}

void GunGateController::ShowGun(int index) {
    engine::SceneObject* holder = guns.get();
    if (holder == nullptr) {
        world().log().error("GunGateController on '" + object().name() +
                                "': no guns are set, so the gate shows no gun",
                            object().name());
        return;
    }
    const engine::Transform& list = holder->transform();
    const int count = static_cast<int>(list.childCount());
    if (count == 0) {
        world().log().error("GunGateController on '" + object().name() + "': guns '" +
                                holder->name() + "' has no gun children",
                            object().name());
        return;
    }
    // With 3 guns, index 3 becomes 2. shownGun then holds the clamped 2, so a later level 4 still
    // passes the check in OnSliderFilled and is logged again.
    if (index >= count) {
        world().log().error("GunGateController on '" + object().name() + "': level " +
                                std::to_string(index + 1) + " has no gun (guns holds " +
                                std::to_string(count) + "); showing the last one",
                            object().name());
        index = count - 1;
    }
    for (int i = 0; i < count; ++i) {
        list.child(static_cast<std::size_t>(i)).object().setActive(i == index);
    }
    shownGun = index;
}

SliderController* GunGateController::Slider(const char* action) {
    SliderController* slider = sliderController.get();
    if (slider == nullptr) {
        world().log().error(std::string("GunGateController.") + action + " on '" + object().name() +
                                "': no sliderController is set, so the gate cannot level up",
                            object().name());
    }
    return slider;
}

// ==== Collection ====

void GunGateController::CollectGun() {
    if (IsDeactivated()) {
        return;
    }
    engine::SceneObject* holder = guns.get();
    if (holder == nullptr || shownGun < 0 ||
        static_cast<std::size_t>(shownGun) >= holder->transform().childCount()) {
        world().log().error("GunGateController.CollectGun on '" + object().name() +
                                "': the gate shows no gun; nothing goes to the upgrade zone",
                            object().name());
    } else {
        SendToUpgradeZone(holder->transform().child(static_cast<std::size_t>(shownGun)).object());
    }
    // Comes last so that the gun is off the gate before the fold starts, and runs even when there
    // was no gun to send.
    DeactivateGate(true);
}

void GunGateController::SendToUpgradeZone(engine::SceneObject& gun) {
    engine::Transform& t = gun.transform();
    t.setParent(nullptr, true);
    // Keeping the gun's own z makes the hop purely sideways.
    const engine::Vec3 side{kSideX, kSideY, t.position().z};
    // If the gun is destroyed during the hop, the Ref yields null and no slide starts.
    const engine::Ref<engine::SceneObject> travelling(gun);
    world().tweens().jump(t, side, kJumpHeight, 1, kJumpTime).onComplete([travelling] {
        if (engine::SceneObject* o = travelling.get()) {
            o->world()
                .tweens()
                .moveZ(o->transform(), kSlideEndZ, kSlideSpeed)
                .speedBased()
                .ease(engine::Ease::Linear);
        }
    });
}

}  // namespace game
