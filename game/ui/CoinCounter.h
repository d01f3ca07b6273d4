// CoinCounter: a panel that shows collected money flying to an on-screen counter
// (the gameplay panel). The game controller hands money to it in the onUI money
// mode without naming the panel.
#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class CoinCounter {
  public:
    virtual ~CoinCounter() = default;

    // Adds `amount` to the counter; the sum is banked after `time` quiet seconds
    // while copies of `imageTemplate` fly to the money display.
    virtual void StackCollectableOnUI(engine::SceneObject* imageTemplate, float amount, float time,
                                      bool SaveCollectable) = 0;
};

}  // namespace game
