/*
 * Builds the quads for particles, text meshes and sprites from one SceneView. Each method walks
 * its list, forms a matrix from the item's own space to the world, puts viewProj in front of it
 * and passes the result to the shared batch, text going through the glyph writer. The draw calls
 * reported by those adds are summed and returned.
 */
#include "engine/gl/WorldQuadPass.h"

#include <algorithm>

#include "engine/gl/SceneView.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

Mat4 poseOf(const Transform& t) {
    return Mat4::pose(t.position(), t.rotation(), t.lossyScale());
}

}  // namespace

// Particles are camera-facing squares of their current size and colour.
int WorldQuadPass::addParticles(const SceneView& view,
                                const std::vector<ParticleEffect*>& effects) {
    int calls = 0;
    QuadBatch::Quad quad;
    quad.texture = cache_.whiteTexture();
    float r[3] = {view.right.x, view.right.y, view.right.z};
    float u[3] = {view.up.x, view.up.y, view.up.z};
    for (const ParticleEffect* effect : effects) {
        const Transform& t = effect->object().transform();
        for (const Particle& p : effect->particles()) {
            // World-space particles stay where they are when the emitting object moves; the others
            // are stored relative to it and follow its transform.
            Vec3 centre = effect->worldSpace ? p.position : t.transformPoint(p.position);
            float h = p.size * 0.5f;
            float c[3] = {centre.x, centre.y, centre.z};
            // The camera's right and up axes, scaled by the size, become the x and y columns, and
            // the translation steps back half a size along both so that (0.5, 0.5) lands on the
            // centre. With size 2, centre (5, 3, 0) and axes along x and y, (0, 0) maps to (4, 2,
            // 0) and (1, 1) to (6, 4, 0).
            Mat4 billboard;
            for (int row = 0; row < 3; ++row) {
                billboard.at(row, 0) = r[row] * p.size;
                billboard.at(row, 1) = u[row] * p.size;
                billboard.at(row, 2) = 0.0f;
                billboard.at(row, 3) = c[row] - (r[row] + u[row]) * h;
            }
            quad.matrix = view.viewProj * billboard;
            quad.color = p.color;
            calls += quads_.add(quad);
        }
    }
    return calls;
}

// A text mesh's lines stand in its object's xy plane, one line height apart,
// centred up and down on the object; with a box they come wrapped and auto-sized
// to it.
int WorldQuadPass::addTextMeshes(const SceneView& view, const std::vector<TextMesh*>& texts) {
    if (!glyphs_.ready()) {
        return 0;
    }
    int calls = 0;
    for (const TextMesh* text : texts) {
        TextLayout fitted = text->layout(glyphs_.metrics(text->fontFace()));
        GlyphWriter::Layout layout;
        layout.face = text->fontFace();
        layout.scale = fitted.scale;
        layout.alignment = text->alignment();
        // Half the block's height puts the start above the origin: a height of 3 starts at y =
        // 1.5.
        layout.y = 0.5f * fitted.height;
        calls += glyphs_.add(quads_, fitted.lines, layout,
                             view.viewProj * poseOf(text->object().transform()), text->color());
    }
    return calls;
}

int WorldQuadPass::addSprites(const SceneView& view, const std::vector<SpriteRenderer*>& sprites) {
    // Sorting a copy leaves the caller's list alone, and the stable sort keeps that list's order
    // among equal sortingOrder values.
    sorted_.assign(sprites.begin(), sprites.end());
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto* a, const auto* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    int calls = 0;
    for (const SpriteRenderer* renderer : sorted_) {
        if (!renderer->sprite()) {
            continue;
        }
        const Sprite& sprite = *renderer->sprite();
        Vec2 size = sprite.worldSize();
        QuadBatch::Quad quad;
        quad.matrix = view.viewProj * poseOf(renderer->object().transform());
        // The pivot is a fraction of the size and ends up on the object's origin: size 2 by 1 with
        // pivot (0.5, 0) gives the rect -1, 0, 2, 1.
        quad.rect[0] = -sprite.pivot.x * size.x;
        quad.rect[1] = -sprite.pivot.y * size.y;
        quad.rect[2] = size.x;
        quad.rect[3] = size.y;
        quad.texture = cache_.texture(sprite.texture);
        Vec2 lo = sprite.uvMin(), hi = sprite.uvMax();
        // A flip swaps the texture ends and leaves the rect alone, so the sprite mirrors within
        // the same area.
        quad.uv[0] = renderer->flipX() ? hi.x : lo.x;
        quad.uv[1] = renderer->flipY() ? hi.y : lo.y;
        quad.uv[2] = renderer->flipX() ? lo.x : hi.x;
        quad.uv[3] = renderer->flipY() ? lo.y : hi.y;
        quad.color = renderer->color();
        calls += quads_.add(quad);
    }
    return calls;
}

}  // namespace engine
