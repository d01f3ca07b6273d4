/*
 * Drives a hand picture from the pointer once a frame. Visibility of the panel comes from the main
 * panels' events, while visibility and picture of the hand come from the pointer's held state.
 * That state is read afresh each frame rather than tracked through press and release events.
 */
#include "game/ui/RecordingPanel.h"

#include "engine/input/Pointer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/ui/MainPanelEvents.h"

namespace game {

void RecordingPanel::describe(engine::FieldTable<RecordingPanel>& f) {
    f.field("handImage", &RecordingPanel::handImage);
    f.field("tapHandImage", &RecordingPanel::tapHandImage);
    f.field("imageObject", &RecordingPanel::imageObject);
    f.field("showHandAlways", &RecordingPanel::showHandAlways);
    f.field("recordingPanelShownPanels", &RecordingPanel::recordingPanelShownPanels);
}

void RecordingPanel::Initialize() {
    followMainPanels(true);
    // With showHandAlways this is the one place that switches the hand on; onFrame then changes
    // just its position and picture.
    SetActive(imageObject, showHandAlways);
    showPicture(handImage);
}

void RecordingPanel::Show() {
    Panel::Show();
}

void RecordingPanel::Hide() {
    Panel::Hide();
}

void RecordingPanel::onDestroy() {
    followMainPanels(false);
}

void RecordingPanel::followMainPanels(bool subscribe) {
    // Subscribing and unsubscribing share this call and the same panel selection, so a selection
    // changed in between would no longer match what was added.
    MainPanelEvents::Follow(*this, recordingPanelShownPanels, subscribe);
}

void RecordingPanel::onFrame() {
    const engine::Pointer& pointer = engine::Pointer::of(world());
    const bool held = pointer.held();
    if (showHandAlways) {
        followPointer(pointer.position());
        showPicture(held ? tapHandImage : handImage);
        return;
    }
    SetActive(imageObject, held);
    if (held) {
        followPointer(pointer.position());
    }
}

void RecordingPanel::showPicture(const std::shared_ptr<engine::Sprite>& sprite) {
    engine::SceneObject* hand = imageObject.get();
    engine::Image* image = hand != nullptr ? hand->getComponent<engine::Image>() : nullptr;
    // onFrame calls this every frame, so an unchanged sprite is not set again.
    if (image != nullptr && image->sprite() != sprite) {
        image->setSprite(sprite);
    }
}

void RecordingPanel::followPointer(engine::Vec2 pointer) {
    engine::SceneObject* hand = imageObject.get();
    engine::UIRect* rect = hand != nullptr ? hand->getComponent<engine::UIRect>() : nullptr;
    if (rect != nullptr) {
        // For example, a pointer at (100, 200) puts the hand at (140, 140).
        rect->setScreenPosition(pointer + kOffset);
    }
}

}  // namespace game
