/*
 * Makes one template add call per type, which is why the full header of each type is included here
 * while RenderTypes.h manages with forward declarations. A new drawing component or asset needs
 * both its include and its line in this function. Nothing is remembered between calls, so repeated
 * registration is left to the registries.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpringBone.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

void addRenderTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.add<Camera>();
    components.add<MeshRenderer>();
    components.add<SkinnedMeshRenderer>();
    components.add<SpriteRenderer>();
    components.add<TextMesh>();
    components.add<Outline>();
    components.add<ParticleEffect>();
    components.add<SpringBone>();
    assets.add<Material>();
    assets.add<Texture>();
    assets.add<Sprite>();
    assets.add<Mesh>();
}

}  // namespace engine
