#include "engine/render/TextMesh.h"

#include "engine/render/RenderList.h"
#include "engine/scene/World.h"

namespace engine {

void TextMesh::onEnable() {
    RenderList::of(world()).add(*this, renderSlot_);
}

void TextMesh::onDisable() {
    RenderList::remove(world(), *this, renderSlot_);
}

}  // namespace engine
