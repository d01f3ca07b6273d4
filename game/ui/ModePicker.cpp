/*
 * Builds a column of mode tiles from a template and reports the tapped one through an event. The
 * buttons are wired on creation and the tiles are built on the first frame, after which the card
 * is stretched to hold them. A tap runs Choose, which stores the name, hides the window and then
 * raises OnModeChosen; switching the game is left to whoever listens.
 */
#include "game/ui/ModePicker.h"

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/modes/GameModes.h"

namespace game {

void ModePicker::describe(engine::FieldTable<ModePicker>& f) {
    f.field("openButton", &ModePicker::openButton);
    f.field("closeButton", &ModePicker::closeButton);
    f.field("window", &ModePicker::window);
    f.field("tileHolder", &ModePicker::tileHolder);
    f.field("tileTemplate", &ModePicker::tileTemplate);
    f.field("card", &ModePicker::card);
    f.field("tileSpacing", &ModePicker::tileSpacing);
    f.field("chosenMode", &ModePicker::chosenMode);
}

void ModePicker::onCreate() {
    if (engine::Button* open = openButton.get()) {
        open->onClick().add(this, &ModePicker::Open);
    } else {
        world().log().error("ModePicker.openButton is empty; nothing opens the mode picker",
                            object().name());
    }
    if (engine::Button* close = closeButton.get()) {
        close->onClick().add(this, &ModePicker::Close);
    }
}

void ModePicker::onFirstFrame() {
    if (!tileTemplate || !tileHolder) {
        world().log().error("ModePicker needs tileTemplate and tileHolder to list the modes",
                            object().name());
        return;
    }
    const std::vector<GameMode>& modes = GameModes::all();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        BuildTile(modes[i], i);
    }
    FitCard(modes.size());
}

// Adds to the card's present height, so it must run once per card. With tiles 100 high, spacing 24
// and three tiles, a card of 300 becomes 300 + 124 * 2 = 548. Fewer than two tiles need no growth,
// and the check also keeps tileCount - 1 from wrapping around at zero.
void ModePicker::FitCard(std::size_t tileCount) {
    auto* tileRect = tileTemplate->getComponent<engine::UIRect>();
    if (!card || tileRect == nullptr || tileCount < 2) {
        return;
    }
    float step = tileRect->size().y + tileSpacing;
    card->setSize({card->size().x, card->size().y + step * static_cast<float>(tileCount - 1)});
}

void ModePicker::BuildTile(const GameMode& mode, std::size_t index) {
    engine::SceneObject& tile = world().instantiate(*tileTemplate, &tileHolder->transform());
    tile.setName(mode.name);
    tiles_.emplace_back(tile);
    if (auto* rect = tile.getComponent<engine::UIRect>()) {
        float step = rect->size().y + tileSpacing;
        // The first tile stays where the template puts it and later ones go down from there: with
        // a step of 124, index 2 sits 248 lower.
        rect->setPosition(
            {rect->position().x, rect->position().y - step * static_cast<float>(index)});
    }
    engine::Transform& t = tile.transform();
    // The parts are found by name, and a template without one of them simply yields tiles without
    // it.
    if (engine::Transform* name = t.find("Name")) {
        if (auto* text = name->object().getComponent<engine::Text>()) {
            text->setText(GameModes::displayNameOf(mode));
        }
    }
    if (engine::Transform* icon = t.find("Icon")) {
        SetIconGlyph(icon->object(), GameModes::iconGlyphOf(mode));
    }
    if (engine::Transform* current = t.find("Current")) {
        // The badge is set only while the tile is built; a later change of currentMode does not
        // move it.
        current->object().setActive(mode.name == currentMode.value());
    }
    if (auto* button = tile.getComponent<engine::Button>()) {
        // The handler runs long after this call, so it captures its own copy of the name instead
        // of a reference to the mode.
        std::string name = mode.name;
        button->onClick().addOwned(this, [this, name] { Choose(name); });
    } else {
        world().log().error("ModePicker.tileTemplate has no Button; its tiles cannot be tapped",
                            object().name());
    }
}

void ModePicker::SetIconGlyph(engine::SceneObject& icon, int glyph) {
    auto* image = icon.getComponent<engine::Image>();
    if (image == nullptr || !image->sprite() || !image->sprite()->texture) {
        return;
    }
    // This refers into the sprite the image still holds, so everything needed is copied from it
    // before setSprite replaces that sprite at the end.
    const engine::Sprite& base = *image->sprite();
    auto texture = std::make_shared<engine::Texture>();
    // Copies just the recipe part into a new texture. Setting the glyph on the existing texture
    // would change the icon for everything else that shares it.
    static_cast<engine::TextureRecipe&>(*texture) = *base.texture;
    texture->glyph = glyph;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = std::move(texture);
    sprite->pivot = base.pivot;
    sprite->pixelsPerUnit = base.pixelsPerUnit;
    image->setSprite(std::move(sprite));
}

void ModePicker::Open() {
    if (window) {
        window->setActive(true);
    }
}

void ModePicker::Close() {
    if (window) {
        window->setActive(false);
    }
}

void ModePicker::Choose(const std::string& mode) {
    chosenMode = mode;
    world().log().info("Game mode chosen: " + mode, object().name());
    // The window is hidden and chosenMode is set before the event goes out, so listeners already
    // see the finished choice.
    Close();
    OnModeChosen.raise(mode);
}

}  // namespace game
