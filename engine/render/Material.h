// Material: how a surface is drawn: the shader, a colour, a main texture with its
// offset and scale, and named shader properties.
//
// Materials are assets: every renderer naming one material file holds the same
// object, so a change to it shows on all of them. A renderer that wants to change
// its own look asks for a private copy (Renderer::material), made for it alone.
//
//     { "type": "Material", "fields": { "color": [1, 0.2, 0.2],
//       "mainTexture": {"asset": "textures/Ring.json"}, "properties": {"_Arc1": 0.5} } }
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/Texture.h"
#include "engine/scene/Handle.h"

namespace engine {

// The values of a material, as plain data (a private copy copies them all).
struct MaterialValues {
    std::string shader = "Lit";            // the shader program the renderer draws with
    Color color = Color::white();          // the main colour (tint)
    std::shared_ptr<Texture> mainTexture;  // the main texture (null: plain colour)
    Vec2 mainTextureOffset;                // shift of the main texture's coordinates
    Vec2 mainTextureScale{1.0f, 1.0f};     // tiling of the main texture
    MaterialProperties properties;         // named values the shader reads
};

class Material final : public Asset, public MaterialValues {
    ENGINE_ASSET(Material)

  public:
    Material() = default;
    // A material made in code with these values.
    explicit Material(MaterialValues values) : MaterialValues(std::move(values)) {}

    // A copy of these values that belongs to the renderer `owner` alone.
    std::shared_ptr<Material> privateCopy(Handle owner) const;
    // The renderer a private copy was made for; unset for shared materials.
    Handle owner() const { return owner_; }

    // Fields in files: shader, color, mainTexture, mainTextureOffset,
    // mainTextureScale, properties.
    static void describe(FieldTable<Material>& f);

  private:
    Handle owner_;
};

}  // namespace engine
