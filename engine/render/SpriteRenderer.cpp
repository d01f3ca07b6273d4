/*
 * Joins the world's render list on enable and leaves it on disable, through the same renderSlot_.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderList.h"
#include "engine/scene/World.h"

namespace engine {

void SpriteRenderer::onEnable() {
    RenderList::of(world()).add(*this, renderSlot_);
}

void SpriteRenderer::onDisable() {
    RenderList::remove(world(), *this, renderSlot_);
}

}  // namespace engine
