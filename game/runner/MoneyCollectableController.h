// MoneyCollectableController: a money pickup on the track. The first touch of the
// player pays moneyAmount through the runner game controller and plays its pickup
// sound; the box collider goes off at once and the pickup remembers it was paid,
// so a second touch, even one reported in the same physics pass, pays nothing.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class MoneyCollectableController final : public engine::Component {
    ENGINE_COMPONENT(MoneyCollectableController)

  public:
    // Seconds between the touch and the payment's flight.
    static constexpr float kCollectDelay = 1.0f;

    float moneyAmount = 0.0f;  // money paid

    // Fields of scene files: moneyAmount.
    static void describe(engine::FieldTable<MoneyCollectableController>& f);

    // The player touched the pickup: pays it once.
    void MoneyCollected();

  protected:
    void onFirstFrame() override;

  private:
    engine::Ref<engine::BoxCollider> boxCollider;  // fetched from this object on the first frame
    bool collected = false;                        // paid already
};

}  // namespace game
