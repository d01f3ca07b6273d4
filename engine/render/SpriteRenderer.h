// SpriteRenderer: draws a sprite as a flat picture at its object, tinted by a
// colour, facing the object's -z (towards a camera looking down the track).
//
// Sprites draw after the scene's meshes, particles and text meshes, hidden by
// whatever of those stands in front of them, in the order of their sortingOrder:
// where two sprites overlap, the higher order shows on top whichever is nearer
// (sprites write no depth, so layered pictures need no spacing); equal orders draw
// in the order the sprites were enabled.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSlot.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)

  public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }  // the picture, or null
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }  // sets it
    Color color() const { return color_; }                      // tint, multiplied with the picture
    void setColor(Color color) { color_ = color; }              // sets the tint
    bool flipX() const { return flipX_; }                       // mirrored left to right
    void setFlipX(bool on) { flipX_ = on; }                     // mirrors left to right
    bool flipY() const { return flipY_; }                       // mirrored top to bottom
    void setFlipY(bool on) { flipY_ = on; }                     // mirrors top to bottom
    int sortingOrder() const { return sortingOrder_; }          // higher draws on top
    void setSortingOrder(int order) { sortingOrder_ = order; }  // sets the draw order

    // Fields in files: sprite, color, flipX, flipY, sortingOrder.
    static void describe(FieldTable<SpriteRenderer>& f) {
        f.field("sprite", &SpriteRenderer::sprite_);
        f.field("color", &SpriteRenderer::color_);
        f.field("flipX", &SpriteRenderer::flipX_);
        f.field("flipY", &SpriteRenderer::flipY_);
        f.field("sortingOrder", &SpriteRenderer::sortingOrder_);
    }

  protected:
    void onEnable() override;   // joins the render list
    void onDisable() override;  // leaves the render list

  private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    int sortingOrder_ = 0;
    RenderSlot renderSlot_;
};

}  // namespace engine
