// ModePicker: the panel where a player picks the game mode to play, one tile per
// mode of the build, opened from a button (the menu's MODES button, the start
// panel's round grid button) and closed by its close button.
//
// Design note. The component sits on an object that stays active, so it can wire
// its open button while its window is still hidden; the window (inactive in the
// files) is what opens and closes. The tiles are built from `tileTemplate` on the
// first frame, from GameModes::all(), so a mode added to the build shows without a
// file change (the card grows a tile's step per mode beyond the first): each tile gets the mode's
// display name, an icon drawn from the tile icon's texture with the mode's glyph, and the "Current"
// badge on the mode this world plays (`currentMode`, set by the app). One tap on a tile chooses its
// mode (the current one too: that starts it again): `chosenMode` keeps it and OnModeChosen carries
// the name to the app, which ends this game and starts the chosen one when it plays in a window.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldStatic.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/modes/GameModes.h"

namespace game {

class ModePicker final : public engine::Component {
    ENGINE_COMPONENT(ModePicker)

  public:
    // ==== Scene data ====
    engine::Ref<engine::Button> openButton;         // opens the window
    engine::Ref<engine::Button> closeButton;        // closes it again
    engine::Ref<engine::SceneObject> window;        // the picker's window, inactive until opened
    engine::Ref<engine::SceneObject> tileHolder;    // the tiles' parent, laid out top down
    engine::Ref<engine::SceneObject> tileTemplate;  // one mode's tile (Icon, Name, Current)
    engine::Ref<engine::UIRect> card;  // the window's card, as tall as one tile in files
    float tileSpacing = 24;            // canvas units between two tiles

    // ==== Run time ====
    std::string chosenMode;  // the mode last chosen here, "" until one is

    // The mode this world plays, marked on its tile; the app sets it.
    static inline engine::WorldStatic<std::string> currentMode{
        std::string(GameModes::kDefaultMode)};
    // A tile was tapped: the name of its mode, as --mode takes it.
    static inline engine::Event<std::string> OnModeChosen;

    // Fields of scene files, named as the members above (chosenMode for queries).
    static void describe(engine::FieldTable<ModePicker>& f);

    // Shows the window over what is on screen.
    void Open();
    // Hides the window.
    void Close();
    // Chooses `mode`: keeps it, closes the window and raises OnModeChosen.
    void Choose(const std::string& mode);
    // The tiles built so far, in the order of GameModes::all().
    const std::vector<engine::Ref<engine::SceneObject>>& tiles() const { return tiles_; }

  protected:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    // Builds the tile of `mode` as the `index`th under the tile holder.
    void BuildTile(const GameMode& mode, std::size_t index);
    // Makes the card tall enough for `tileCount` tiles.
    void FitCard(std::size_t tileCount);
    // The tile icon's sprite with `glyph` drawn instead of the template's.
    static void SetIconGlyph(engine::SceneObject& icon, int glyph);

    std::vector<engine::Ref<engine::SceneObject>> tiles_;
};

}  // namespace game
