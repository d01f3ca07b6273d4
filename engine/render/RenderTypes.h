// addRenderTypes: registers the drawing components, the camera and the drawing
// assets, so scene and asset files can name them:
//
//     addRenderTypes(components, assets);   // once at start-up
//
// Components: Camera, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer, TextMesh,
// Outline, ParticleEffect, SpringBone. Assets: Material, Texture, Sprite, Mesh.
#pragma once

namespace engine {

class ComponentRegistry;
class AssetRegistry;

// Adds every type listed above to the two registries.
void addRenderTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace engine
