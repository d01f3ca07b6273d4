/*
 * Draws the shared progress as the fill of an image and writes the stored level and the one after
 * it as numbers. The image is looked up once on creation, the numbers are refreshed on each
 * enable, and the fill is set anew every frame.
 */
#include "game/ui/LevelSliderController.h"

#include <algorithm>
#include <string>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"

namespace game {

namespace {

void setNumber(const engine::Ref<engine::SceneObject>& holder, int number) {
    if (engine::SceneObject* o = holder.get()) {
        if (auto* text = o->getComponent<engine::Text>()) {
            text->setText(std::to_string(number));
        }
    }
}

}  // namespace

void LevelSliderController::describe(engine::FieldTable<LevelSliderController>& f) {
    f.field("currentLevelText", &LevelSliderController::currentLevelText);
    f.field("nextLevelText", &LevelSliderController::nextLevelText);
}

float LevelSliderController::Fill() {
    // Zero is tested first because maxValue also starts at 0, and 0 / 0 is not a number. 25 of 100
    // gives 0.25, and 120 of 100 is capped at 1.
    return value == 0.0f ? 0.0f : std::min(value / maxValue, 1.0f);
}

void LevelSliderController::onCreate() {
    if (transform().childCount() > 0) {
        slideFiller = transform().child(0).object().getComponent<engine::Image>();
    }
    if (!slideFiller) {
        world().log().error(
            "LevelSliderController: its first child carries no Image; give the bar's first "
            "child the fill image",
            object().name());
    }
}

void LevelSliderController::onEnable() {
    const int level = world().store().getInt(Data::Level, 1);
    setNumber(currentLevelText, level);
    setNumber(nextLevelText, level + 1);
}

void LevelSliderController::onFrame() {
    if (engine::Image* filler = slideFiller.get()) {
        filler->setFillAmount(Fill());
    }
}

void LevelSliderController::onDisable() {
    engine::Image* filler = slideFiller.get();
    // Progress emptied before the bar is hidden is drawn here, so the old fill does not linger on
    // the image.
    if (value == 0.0f && filler != nullptr) {
        filler->setFillAmount(0.0f);
    }
}

}  // namespace game
