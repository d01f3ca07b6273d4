// ObstacleController: a block on the track with a health number. Thrown guns wear
// it down by their damage; at zero it shrinks away and pays 3 money. Obstacles
// standing under a level end (an EndGameManager on their parent) stop the run when
// the player touches them and report where the run ended.
//
// Design note. Health never goes below 0, and the hit that brings it to 0 is the
// only one that pays: it disables every collider in `colliders` at once, so later
// projectiles and the player pass through, and any damage call that still arrives
// (a direct call, a contact reported before the colliders went off) is ignored.
// The shown number is the health truncated toward zero (2.5 shows 2), but a block
// reads 0 only once it is destroyed: a standing one with less than 1 health left
// (0.5, or a file's 0) reads 1, the one hit it still takes. Per-level
// scaling happens once, on the first frame, from the store's "Level" (0 when
// absent): health + health x (level / steps, whole-number division) x m.
//
// Tuning fields are public like every component's (files and tests set them);
// the run-time state is private.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class EndGameManager;

class ObstacleController final : public engine::Component {
    ENGINE_COMPONENT(ObstacleController)

  public:
    // Money paid by a destroyed obstacle.
    static constexpr float kDestroyMoney = 3.0f;
    // Seconds of the shrink, and the delay of the payment.
    static constexpr float kDestroyDuration = 0.4f;

    // ==== Tuning fields ====
    bool showHealthText = false;     // keep the number up to date
    bool isObstacleImmune = false;   // takes no damage at all
    bool isEndGameObstacle = false;  // set on the first frame under a level end
    std::vector<engine::Ref<engine::Collider>> colliders;  // all switched off when destroyed
    float maxHealth = 0.0f;                                // starting health
    engine::Ref<engine::TextMesh> healthText;              // the number on the block
    bool shouldIncreaseHealthPerLevel = false;             // scale the health by the level
    int32_t numOfIncreasePerHealth = 4;                    // levels per scaling step
    float increasePerLevelMultiplier = 1.0f;               // weight of one scaling step

    // Fields of scene files, named as the members.
    static void describe(engine::FieldTable<ObstacleController>& f);

    // Whether this obstacle stands under a level end.
    bool IsEndGameObstacle() const { return isEndGameObstacle; }
    // Damage from a thrown gun or the player; ignored while immune.
    void DecreaseHealth(float amount);
    // Sets the starting and the remaining health (the level-end generator).
    void ChangeHealth(float newHealth);
    // The player touched this end-of-level obstacle: moves the highscore marker.
    void EndGameOnLevelEnd();
    // The merge runner's player crashed into it: colliders off, then 1 damage.
    void PlayerCrashed();

    // `value` truncated toward zero, in decimal: the numbers on blocks and signs.
    static std::string WholeNumberText(float value);

    // The remaining health.
    float CurrentHealth() const { return currentHealth; }
    // The starting health.
    float MaxHealth() const { return maxHealth; }

  protected:
    void onFirstFrame() override;

  private:
    // Shows the remaining health, or logs that the text is missing.
    void UpdateHealthText();
    // Scales maxHealth by the stored level number.
    void IncreaseHealthPerLevel();
    // Turns off every collider of the obstacle.
    void DisableColliders();

    float currentHealth = 0.0f;                  // remaining health, never below 0
    bool destroyed = false;                      // the hit that paid has happened
    engine::Ref<EndGameManager> endGameManager;  // the level end above, if any
    engine::Vec3 startScale;                     // local scale on the first frame; unread
};

}  // namespace game
