// CoinBowlController: the coin bowl a stickman carries. When its stickman dies the
// bowl is thrown forward; it breaks where it lands on the road, and a moment later
// its coins are paid out and the broken bowl is cleared away.
//
// Design note. The bowl rides on its stickman with gravity off; the throw detaches
// it and hands it to the physics. Its delays run in real time, so a bowl thrown
// just before the pause panel opens still pays out. It is thrown and it breaks
// once only: a second death call or a second road contact changes nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class CoinBowlController final : public engine::Component {
    ENGINE_COMPONENT(CoinBowlController)

  public:
    // The scene tag of the track the bowl breaks on.
    static constexpr const char* kRoadTag = "Road";
    // Seconds of real time from the stickman's death to the throw.
    static constexpr float kFallDelay = 0.75f;
    // Seconds of real time from the break to the pay-out.
    static constexpr float kCollectDelay = 1.5f;
    // Seconds of real time from the pay-out to the broken bowl's removal.
    static constexpr float kClearDelay = 1.0f;

    // ==== Tuning fields ====
    engine::Ref<engine::SceneObject> brokenBowl;          // inactive until the bowl breaks
    std::vector<engine::Ref<engine::SceneObject>> coins;  // the coins in the bowl

    // ==== Run-time state ====
    engine::Ref<engine::PhysicsBody> rb;  // the bowl's own body, found on the first frame

    // Fields of scene files: brokenBowl, coins.
    static void describe(engine::FieldTable<CoinBowlController>& f);

    // The stickman died: the bowl is thrown forward a moment later.
    void FallFromStickman();
    // Pays every coin of the bowl and clears the broken bowl a second later.
    void CollectCoins();

  protected:
    // Finds the body and switches its gravity off.
    void onFirstFrame() override;
    // The road breaks the bowl.
    void onContactEnter(engine::Collider& other) override;

  private:
    // Detaches the bowl and throws it forward and over.
    void Throw();
    // Shows the broken bowl in place of this one and schedules the pay-out.
    void Break();
    // Logs an error about this bowl.
    void Report(const std::string& message);

    bool falling = false;  // FallFromStickman has run
    bool broken = false;   // the bowl broke on the road
};

}  // namespace game
