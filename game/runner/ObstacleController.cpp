/*
 * Keeps a block's health and its displayed number, and turns the hit that brings it to zero into a
 * shrink and a payment. The first frame starts the health from maxHealth, scales it by level if
 * asked and looks for an EndGameManager on the parent. DecreaseHealth is the one way to
 * destruction, and PlayerCrashed goes through it too. The destroyed flag both stops further damage
 * and lets the text read 0.
 */
#include "game/runner/ObstacleController.h"

#include <cmath>
#include <limits>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/helper/LogLine.h"
#include "game/helper/MorrowExtensions.h"
#include "game/runner/EndGameManager.h"

namespace game {

void ObstacleController::describe(engine::FieldTable<ObstacleController>& f) {
    f.field("showHealthText", &ObstacleController::showHealthText);
    f.field("isObstacleImmune", &ObstacleController::isObstacleImmune);
    f.field("isEndGameObstacle", &ObstacleController::isEndGameObstacle);
    f.field("colliders", &ObstacleController::colliders);
    f.field("maxHealth", &ObstacleController::maxHealth);
    f.field("healthText", &ObstacleController::healthText);
    f.field("shouldIncreaseHealthPerLevel", &ObstacleController::shouldIncreaseHealthPerLevel);
    f.field("numOfIncreasePerHealth", &ObstacleController::numOfIncreasePerHealth);
    f.field("increasePerLevelMultiplier", &ObstacleController::increasePerLevelMultiplier);
}

std::string ObstacleController::WholeNumberText(float value) {
    // Kept inside the range of a 64-bit whole number, so no value is out of range.
    constexpr float kLimit = 9.0e18f;
    // NaN needs its own test because fmin and fmax return the other operand for it, which would
    // show the limit. The clamp covers infinities, whose cast to a whole number would be
    // undefined. -2.7 gives "-2".
    const float whole =
        std::trunc(std::isnan(value) ? 0.0f : std::fmax(-kLimit, std::fmin(kLimit, value)));
    return std::to_string(static_cast<long long>(whole));
}

// ==== First frame ====

void ObstacleController::onFirstFrame() {
    // Needed even when scaling follows, since IncreaseHealthPerLevel returns early on an unusable
    // step size and then leaves the health as set here.
    currentHealth = maxHealth;
    if (showHealthText) {
        UpdateHealthText();
    }
    if (shouldIncreaseHealthPerLevel) {
        IncreaseHealthPerLevel();
    }
    startScale = transform().localScale();
    if (engine::Transform* parent = transform().parent()) {
        // The flag is only ever switched on here. One set in the scene file stays on without a
        // manager above, and EndGameOnLevelEnd then logs the missing parent.
        if (EndGameManager* manager = parent->object().getComponent<EndGameManager>()) {
            isEndGameObstacle = true;
            endGameManager = manager;
        }
    }
}

void ObstacleController::IncreaseHealthPerLevel() {
    if (numOfIncreasePerHealth <= 0) {
        world().log().error("ObstacleController: numOfIncreasePerHealth is " +
                                std::to_string(numOfIncreasePerHealth) +
                                "; it must be at least 1, so the health is not scaled",
                            object().name());
        return;
    }
    const int level = world().store().getInt(Data::Level, 0);
    // Whole-number division makes the health rise in steps. At level 9 with 4 levels per step
    // there are 2 steps, so health 10 with multiplier 0.5 becomes 10 + 10 x 2 x 0.5 = 20; levels 0
    // to 3 change nothing.
    const int steps = level / numOfIncreasePerHealth;
    // The result overwrites its own input, so a second call would scale the scaled value again.
    maxHealth = maxHealth + maxHealth * static_cast<float>(steps) * increasePerLevelMultiplier;
    currentHealth = maxHealth;
    if (showHealthText) {
        UpdateHealthText();
    }
}

// ==== Damage ====

void ObstacleController::DecreaseHealth(float amount) {
    if (isObstacleImmune || destroyed) {
        return;
    }
    currentHealth -= amount;
    if (currentHealth <= 0.0f) {
        currentHealth = 0.0f;
        // Must be set before UpdateHealthText at the end, which would otherwise show 1 for a
        // health of 0.
        destroyed = true;
        DisableColliders();
        MW_ScaleToZero(transform(), kDestroyDuration, false);
        if (GameController* controller = GameController::instance.get()) {
            controller->Collect(&object(), kDestroyMoney, kDestroyDuration, true, false);
        } else {
            world().log().error(
                "ObstacleController: no game controller to pay the destroyed obstacle; keep a "
                "GameController in every level scene",
                object().name());
        }
    }
    if (showHealthText) {
        UpdateHealthText();
    }
}

// Setting maxHealth matters at edit time: it is the field saved with the level, and the first
// frame starts from it. The destroyed flag is left alone, so a destroyed block stays destroyed.
void ObstacleController::ChangeHealth(float newHealth) {
    maxHealth = newHealth;
    currentHealth = newHealth;
    if (showHealthText) {
        UpdateHealthText();
    }
}

void ObstacleController::PlayerCrashed() {
    // Colliders go off for immune blocks too, so the player gets through every block it crashes
    // into, even one with health left.
    DisableColliders();
    if (!isObstacleImmune) {
        DecreaseHealth(1.0f);
    }
}

void ObstacleController::DisableColliders() {
    for (const engine::Ref<engine::Collider>& collider : colliders) {
        if (engine::Collider* c = collider.get()) {
            c->setEnabled(false);
        }
    }
}

// ==== Level end ====

void ObstacleController::EndGameOnLevelEnd() {
    if (!isEndGameObstacle) {
        return;
    }
    if (EndGameManager* manager = endGameManager.get()) {
        // World depth is passed, as SetHighscorePosition compares it with the sign's world
        // position.
        manager->SetHighscorePosition(transform().position().z);
        return;
    }
    world().log().error(
        "ObstacleController: an end-of-level obstacle without an EndGameManager on its parent "
        "cannot move the highscore marker",
        object().name());
}

// ==== Health text ====

void ObstacleController::UpdateHealthText() {
    engine::TextMesh* text = healthText.get();
    if (text == nullptr) {
        LogLine line;
        line << "Health text of object " << object().name() << " is not assigned.";
        line.info(world().log());
        return;
    }
    // A standing block with less than one health left still takes a hit: it reads 1.
    text->setText(WholeNumberText(destroyed ? 0.0f : std::fmax(currentHealth, 1.0f)));
}

}  // namespace game
