// RunEarningsCounter: the money a run earned, counted up on the level-completed
// panel before it joins the total.
//
// Design note. It sits on the level canvas's root, which runs for the whole level
// (the level-completed panel itself only starts when it is shown), and adds up
// every rise of the banked total from the level's start, read once a frame: the
// run's coins, also those still banked after the panel came up. Purchases lower
// the total and are not earnings, so only rises count. When the panel is first shown, the earnings
// line counts from +0 to the earnings while the total still reads what it was
// before them, then the total counts up to the banked amount; both in real time,
// eased out. The count runs once per level: a later show (back from the settings)
// writes the final figures at once.
#pragma once

#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class RunEarningsCounter final : public engine::Component {
    ENGINE_COMPONENT(RunEarningsCounter)

  public:
    engine::Ref<engine::Text> earningsText;  // the "+N" line of the run's earnings
    engine::Ref<engine::Text> totalText;     // the panel's banked money
    float countTime = 1.0f;                  // seconds the earnings take to count up
    float totalTime = 0.6f;                  // seconds the total then takes

    // Fields of scene files: earningsText, totalText, countTime, totalTime.
    static void describe(engine::FieldTable<RunEarningsCounter>& f);

    // Money banked since the level started, purchases left out.
    float Earned() const { return earned; }
    // True once the count has run to its end.
    bool Counted() const { return counted; }
    // The earnings line for `amount`: "+" and the compact number.
    static std::string EarningsLine(float amount);

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    // Adds a rise of the banked total since the last look to the earnings.
    void TakeTotal();
    void HandlePanelShown();
    engine::Routine CountUp();
    void WriteEarnings(float amount);
    void WriteTotal(float amount);
    float StoredTotal();

    float lastTotal = 0.0f;
    float earned = 0.0f;
    bool started = false;
    bool counted = false;
};

}  // namespace game
