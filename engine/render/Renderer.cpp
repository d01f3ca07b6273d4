/*
 * Keeps materials in a vector indexed by slot: the two writers grow it to reach a slot, and
 * reading past its end gives null without growing it. Enabling and disabling use the same
 * renderSlot_ to enter and leave the render list.
 */
#include "engine/render/Renderer.h"

#include <string>

#include "engine/render/RenderList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial(std::size_t slot) const {
    return slot < materials_.size() ? materials_[slot] : nullptr;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material, std::size_t slot) {
    if (slot >= materials_.size()) {
        // Skipped slots become null: setting slot 3 on a list of one leaves slots 1 and 2 empty.
        materials_.resize(slot + 1);
    }
    materials_[slot] = std::move(material);
}

Material& Renderer::material(std::size_t slot) {
    if (slot >= materials_.size()) {
        materials_.resize(slot + 1);
    }
    // Taken after the resize, because growing the vector would leave an earlier reference
    // dangling.
    std::shared_ptr<Material>& current = materials_[slot];
    if (!current) {
        world().log().error(std::string(typeName()) + ".material: slot " + std::to_string(slot) +
                                " has no material; drawing it plain white (list it in the "
                                "renderer's materials)",
                            object().name());
        current = std::make_shared<Material>();
    }
    if (current->owner() != handle()) {
        current = current->privateCopy(handle());
    }
    return *current;
}

void Renderer::onEnable() {
    RenderList::of(world()).add(*this, renderSlot_);
}

void Renderer::onDisable() {
    RenderList::remove(world(), *this, renderSlot_);
}

}  // namespace engine
