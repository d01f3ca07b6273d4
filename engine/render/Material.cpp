/*
 * Copies a material's values for one owner and maps its file fields to members. The copy still
 * shares the main texture, because copying a shared_ptr duplicates the pointer and not the
 * texture.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::privateCopy(Handle owner) const {
    auto copy = std::make_shared<Material>(static_cast<const MaterialValues&>(*this));
    copy->owner_ = owner;
    return copy;
}

void Material::describe(FieldTable<Material>& f) {
    f.field("shader", &MaterialValues::shader);
    f.field("color", &MaterialValues::color);
    f.field("mainTexture", &MaterialValues::mainTexture);
    f.field("mainTextureOffset", &MaterialValues::mainTextureOffset);
    f.field("mainTextureScale", &MaterialValues::mainTextureScale);
    f.field("properties", &MaterialValues::properties);
}

}  // namespace engine
