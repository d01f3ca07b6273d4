// RecordingPanel: a side panel for screen recordings of play. It draws a hand that
// follows the finger, so a recording shows where the player touches, on the main
// panels selected in recordingPanelShownPanels: it is shown with their shown
// events and hidden with their hide events, like the upgrade strip.
//
// Design note. The hand is moved in screen pixels, kOffset from the pointer, so
// the fingertip sits just below and right of the touch and does not hide it.
// Without showHandAlways the hand is on screen exactly while the pointer is held,
// and with it the pressed picture shows exactly while it is held: a release this
// panel missed while it was hidden (a tap that opened the pause overlay) must not
// leave the hand standing, or pressed, when the panel comes back.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/Panel.h"

namespace game {

class RecordingPanel final : public Panel {
    ENGINE_COMPONENT(RecordingPanel)

  public:
    static constexpr engine::Vec2 kOffset{40.0f, -60.0f};  // hand from the pointer, pixels

    std::shared_ptr<engine::Sprite> handImage;     // the hand at rest
    std::shared_ptr<engine::Sprite> tapHandImage;  // the hand while pressing
    engine::Ref<engine::SceneObject> imageObject;  // the hand on screen (has an Image)
    bool showHandAlways = false;             // keep the hand on screen, not only while touching
    SidePanels recordingPanelShownPanels{};  // main panels on which this panel is shown

    // Fields of scene files: all five above.
    static void describe(engine::FieldTable<RecordingPanel>& f);

    // Follows the selected main panels; the hand starts at rest (hidden unless
    // showHandAlways).
    void Initialize() override;
    // Base show.
    void Show() override;
    // Base hide.
    void Hide() override;

  protected:
    void onFrame() override;
    void onDestroy() override;

  private:
    // Adds (or, with `subscribe` false, removes) Show and Hide on the selected main panels' events.
    void followMainPanels(bool subscribe);
    // Puts `sprite` on the hand's image.
    void showPicture(const std::shared_ptr<engine::Sprite>& sprite);
    // Moves the hand to kOffset from the pointer.
    void followPointer(engine::Vec2 pointer);
};

}  // namespace game
