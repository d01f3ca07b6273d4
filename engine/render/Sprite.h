// Sprite: a rectangle of a texture drawn as a flat picture (sprite renderers, panels).
//
// The rectangle is in the texture's pixels, from its bottom-left corner; a zero size
// takes the whole texture. The pivot (0..1 across the rectangle) is the point placed
// at the owner's position, and pixelsPerUnit sets how big it stands in the world.
#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite final : public Asset {
    ENGINE_ASSET(Sprite)

  public:
    std::shared_ptr<Texture> texture;  // the image it cuts from (null draws nothing)
    Vec2 rectPosition;                 // bottom-left of the rectangle, in texture pixels
    Vec2 rectSize;                     // size of the rectangle in pixels; zero: the whole texture
    Vec2 pivot{0.5f, 0.5f};            // the point at the owner's position, 0..1 across
    float pixelsPerUnit = 100.0f;      // texture pixels per world unit

    // The rectangle's size in pixels (zero without a texture).
    Vec2 pixelSize() const;
    // The size in world units.
    Vec2 worldSize() const;
    // Texture coordinates of the rectangle's bottom-left corner.
    Vec2 uvMin() const;
    // Texture coordinates of the rectangle's top-right corner.
    Vec2 uvMax() const;

    // Fields in files: texture, rectPosition, rectSize, pivot, pixelsPerUnit.
    static void describe(FieldTable<Sprite>& f);

  private:
    Vec2 textureSize() const;
    bool wholeTexture() const;
};

}  // namespace engine
