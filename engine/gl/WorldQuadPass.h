// WorldQuadPass: the flat things standing in the scene, as squares of the shared
// QuadBatch: particles as camera-facing squares, text meshes in their object's xy
// plane, and sprite renderers.
//
// Design note. Particles and text meshes write depth like meshes do. Sprites come
// after them, in a call of their own, without writing depth: the scene in front
// still hides them, but among themselves only their sortingOrder (then the render
// list's order) decides what is on top, so a higher order shows over a lower one
// wherever they overlap, at any depth.
#pragma once

#include <vector>

#include "engine/gl/GlyphWriter.h"
#include "engine/gl/GpuCache.h"
#include "engine/gl/QuadBatch.h"

namespace engine {

class ParticleEffect;
class SpriteRenderer;
class TextMesh;
struct SceneView;

class WorldQuadPass {
  public:
    WorldQuadPass(QuadBatch& quads, GpuCache& cache, const GlyphWriter& glyphs)
        : quads_(quads), cache_(cache), glyphs_(glyphs) {}

    // Adds every particle of `effects`; returns the draw calls that made.
    int addParticles(const SceneView& view, const std::vector<ParticleEffect*>& effects);
    // Adds the glyphs of `texts`; returns the draw calls that made.
    int addTextMeshes(const SceneView& view, const std::vector<TextMesh*>& texts);
    // Adds `sprites` from the lowest sortingOrder up; returns the draw calls that made.
    int addSprites(const SceneView& view, const std::vector<SpriteRenderer*>& sprites);

  private:
    QuadBatch& quads_;
    GpuCache& cache_;
    const GlyphWriter& glyphs_;
    std::vector<const SpriteRenderer*> sorted_;  // this frame's sprites in drawing order
};

}  // namespace engine
