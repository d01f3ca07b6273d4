// Renderer: the base of components drawn with a list of materials, one per
// sub-mesh slot (mesh renderers and skinned mesh renderers).
//
// Design note. Materials are shared by default: every renderer naming one material
// asset holds the same object, so a change to it shows on all of them. material()
// gives this renderer its own copy the first time a slot is asked for; the slot
// then holds the copy, and later changes touch this renderer alone. A copy knows
// the renderer it was made for, so a renderer copied by instantiate keeps drawing
// its original's copy (as a shared material) until it asks for its own.
//
// A renderer is in its world's RenderList while it is enabled on an active object;
// a subclass that overrides onEnable or onDisable calls these first.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
  public:
    // The materials as drawn, by slot (shared ones and this renderer's copies).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    // The material drawn in `slot`, without copying it; null when there is none.
    std::shared_ptr<Material> sharedMaterial(std::size_t slot = 0) const;
    // Draws `material` in `slot` (the list grows to reach it), shared with its other users.
    void setSharedMaterial(std::shared_ptr<Material> material, std::size_t slot = 0);
    // This renderer's own copy of the material in `slot`, made on first ask. An empty
    // slot gets a plain white material (after an error line naming the object).
    Material& material(std::size_t slot = 0);

    // Fields in files: materials (a list of material assets).
    template <class T>
    static void describe(FieldTable<T>& f) {
        f.field("materials", &Renderer::materials_);
    }

  protected:
    void onEnable() override;   // joins the render list
    void onDisable() override;  // leaves the render list

  private:
    std::vector<std::shared_ptr<Material>> materials_;
    RenderSlot renderSlot_;
};

}  // namespace engine
