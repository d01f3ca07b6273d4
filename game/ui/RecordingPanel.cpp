#include "game/ui/RecordingPanel.h"

#include <array>

#include "engine/core/Event.h"
#include "engine/input/Pointer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/StartPanel.h"

namespace game {

namespace {

// One main panel this panel may follow: its flag and its two events.
struct MainPanelEvents {
    Panel::SidePanels flag;
    engine::Event<>& shown;
    engine::Event<>& hidden;
};

// The four main panels' events.
std::array<MainPanelEvents, 4> mainPanelEvents() {
    return {{
        {Panel::startPanel, StartPanel::OnStartPanelShown, StartPanel::OnStartPanelHide},
        {Panel::gamePlayPanel, GamePlayPanel::OnGamePlayPanelShown,
         GamePlayPanel::OnGamePlayPanelHide},
        {Panel::gameOverPanel, GameOverPanel::onGameOverPanelShown,
         GameOverPanel::onGameOverPanelHide},
        {Panel::levelCompletedPanel, LevelCompletedPanel::OnLevelCompletedPanelShown,
         LevelCompletedPanel::OnLevelCompletedPanelHide},
    }};
}

}  // namespace

void RecordingPanel::describe(engine::FieldTable<RecordingPanel>& f) {
    f.field("handImage", &RecordingPanel::handImage);
    f.field("tapHandImage", &RecordingPanel::tapHandImage);
    f.field("imageObject", &RecordingPanel::imageObject);
    f.field("showHandAlways", &RecordingPanel::showHandAlways);
    f.field("recordingPanelShownPanels", &RecordingPanel::recordingPanelShownPanels);
}

void RecordingPanel::Initialize() {
    followMainPanels(true);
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
    for (const MainPanelEvents& panel : mainPanelEvents()) {
        if ((panel.flag & recordingPanelShownPanels) == 0) {
            continue;
        }
        if (subscribe) {
            panel.shown.add(this, &RecordingPanel::Show);
            panel.hidden.add(this, &RecordingPanel::Hide);
        } else {
            panel.shown.remove(this, &RecordingPanel::Show);
            panel.hidden.remove(this, &RecordingPanel::Hide);
        }
    }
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
    if (image != nullptr && image->sprite() != sprite) {
        image->setSprite(sprite);
    }
}

void RecordingPanel::followPointer(engine::Vec2 pointer) {
    engine::SceneObject* hand = imageObject.get();
    engine::UIRect* rect = hand != nullptr ? hand->getComponent<engine::UIRect>() : nullptr;
    if (rect != nullptr) {
        rect->setScreenPosition(pointer + kOffset);
    }
}

}  // namespace game
