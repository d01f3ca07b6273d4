/*
 * Tracks rises of the stored currency total and plays them back as a two-stage count when the
 * level-completed panel is shown. Every frame TakeTotal folds new rises into earned, which the
 * CountUp routine reads as it runs. The started flag keeps the routine to one run, and counted
 * marks when the final figures may be written directly.
 */
#include "game/ui/RunEarningsCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/helper/MorrowExtensions.h"
#include "game/ui/LevelCompletedPanel.h"

namespace game {

namespace {

// Eases a count out: fast at first, settling on its figure.
float easeOut(float t) {
    // Cubic ease: at t = 0.5, u is 0.5 and the result is 1 - 0.125 = 0.875. The clamp keeps a late
    // frame from overshooting.
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

}  // namespace

void RunEarningsCounter::describe(engine::FieldTable<RunEarningsCounter>& f) {
    f.field("earningsText", &RunEarningsCounter::earningsText);
    f.field("totalText", &RunEarningsCounter::totalText);
    f.field("countTime", &RunEarningsCounter::countTime);
    f.field("totalTime", &RunEarningsCounter::totalTime);
}

std::string RunEarningsCounter::EarningsLine(float amount) {
    std::string line = "+";
    line += MW_ConvertNumberToString(amount);
    return line;
}

void RunEarningsCounter::onCreate() {
    // The starting balance is the baseline, so money from earlier runs does not count as earned.
    lastTotal = StoredTotal();
}

void RunEarningsCounter::onEnable() {
    LevelCompletedPanel::OnLevelCompletedPanelShown.add(this,
                                                        &RunEarningsCounter::HandlePanelShown);
}

void RunEarningsCounter::onDisable() {
    LevelCompletedPanel::OnLevelCompletedPanelShown.remove(this,
                                                           &RunEarningsCounter::HandlePanelShown);
}

void RunEarningsCounter::onFrame() {
    TakeTotal();
}

void RunEarningsCounter::TakeTotal() {
    const float total = StoredTotal();
    // Totals of 100, 130, 110 and 115 leave earned at 30, 30 and 35: the drop adds nothing, but it
    // lowers the baseline for the next rise.
    earned += std::max(total - lastTotal, 0.0f);
    lastTotal = total;
    if (counted) {
        WriteEarnings(earned);
    }
}

void RunEarningsCounter::HandlePanelShown() {
    // Takes in money banked since the last frame before anything is written.
    TakeTotal();
    if (started) {
        // If the count is still running, the routine goes on writing the labels and this show
        // leaves them alone.
        if (counted) {
            WriteEarnings(earned);
        }
        return;
    }
    started = true;
    WriteEarnings(0.0f);
    startRoutine(CountUp());
}

engine::Routine RunEarningsCounter::CountUp() {
    // The panel writes its own labels after announcing itself; the count starts
    // on the next frame, over them.
    co_await engine::WaitFrame{};
    // A countTime of zero or less skips the loop, and with it the division by countTime.
    for (float t = 0.0f; t < countTime; t += world().time().unscaledDeltaTime()) {
        WriteEarnings(std::floor(earned * easeOut(t / countTime)));
        WriteTotal(StoredTotal() - earned);
        co_await engine::WaitFrame{};
    }
    WriteEarnings(earned);
    for (float t = 0.0f; t < totalTime; t += world().time().unscaledDeltaTime()) {
        // With 130 stored and 30 earned, this runs from 100 up to 130.
        WriteTotal(StoredTotal() - earned * (1.0f - easeOut(t / totalTime)));
        co_await engine::WaitFrame{};
    }
    WriteTotal(StoredTotal());
    counted = true;
}

void RunEarningsCounter::WriteEarnings(float amount) {
    if (engine::Text* text = earningsText.get()) {
        text->setText(EarningsLine(amount));
    }
}

void RunEarningsCounter::WriteTotal(float amount) {
    if (engine::Text* text = totalText.get()) {
        // Spending can leave the stored total below the earnings, so the difference is held at
        // zero.
        text->setText(MW_ConvertNumberToString(std::max(amount, 0.0f)));
    }
}

float RunEarningsCounter::StoredTotal() {
    return world().store().getFloat(Data::TotalCurrency, 0.0f);
}

}  // namespace game
