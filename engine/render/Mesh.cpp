/*
 * Checks a mesh's arrays against one another, drops or normalises its skin, and converts blend
 * shapes to and from JSON. The arrays are public, so nothing is enforced while they are edited;
 * the checks return text for the first fault they meet. settleSkin builds on them: it runs
 * skinProblem, then either clears the skin or has normaliseWeights scale it, and compares
 * revisions to avoid repeating the work. Edits made after a settle are looked at again only once
 * markChanged has been called.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// How far a vertex's weights may sum from 1 before they are normalised.
constexpr float kWeightSlack = 1e-3f;

float weightSum(const std::array<float, 4>& w) {
    return w[0] + w[1] + w[2] + w[3];
}
}  // namespace

// Compares names exactly, case included; if two shapes share a name, the lower index wins.
int Mesh::blendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < blendShapes.size(); ++i) {
        if (blendShapes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Leaves the skin to skinProblem. A mesh with no arrays filled passes, since zero triangle indices
// are a multiple of 3.
std::string Mesh::problem() const {
    std::string vertices = std::to_string(positions.size()) + " positions";
    if (!normals.empty() && normals.size() != positions.size()) {
        return std::to_string(normals.size()) + " normals for " + vertices;
    }
    if (!uvs.empty() && uvs.size() != positions.size()) {
        return std::to_string(uvs.size()) + " uvs for " + vertices;
    }
    if (triangles.size() % 3 != 0) {
        return std::to_string(triangles.size()) + " triangle indices (not a multiple of 3)";
    }
    for (int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= positions.size()) {
            return "triangle index " + std::to_string(index) + " outside the " + vertices;
        }
    }
    for (const BlendShape& shape : blendShapes) {
        if (shape.deltas.size() != positions.size()) {
            return "blend shape '" + shape.name + "' has " + std::to_string(shape.deltas.size()) +
                   " deltas for " + vertices;
        }
    }
    return {};
}

// False after settleSkin has dropped a skin, because the arrays are then empty.
bool Mesh::hasSkin() const {
    return !positions.empty() && !bindPoses.empty() && boneIndices.size() == positions.size() &&
           boneWeights.size() == positions.size();
}

std::string Mesh::skinProblem() const {
    if (boneIndices.empty() && boneWeights.empty() && bindPoses.empty()) {
        return {};
    }
    std::string vertices = std::to_string(positions.size()) + " positions";
    if (boneIndices.size() != positions.size()) {
        return "field 'boneIndices': " + std::to_string(boneIndices.size()) + " entries for " +
               vertices;
    }
    if (boneWeights.size() != positions.size()) {
        return "field 'boneWeights': " + std::to_string(boneWeights.size()) + " entries for " +
               vertices;
    }
    if (bindPoses.empty()) {
        return "field 'bindPoses': none for a skin of " + vertices;
    }
    for (std::size_t v = 0; v < boneIndices.size(); ++v) {
        // All four slots are checked whatever their weights, so a slot with weight 0 still needs a
        // valid bone index, such as 0.
        for (int bone : boneIndices[v]) {
            if (bone < 0 || static_cast<std::size_t>(bone) >= bindPoses.size()) {
                return "field 'boneIndices': vertex " + std::to_string(v) + " names bone " +
                       std::to_string(bone) + ", outside the " + std::to_string(bindPoses.size()) +
                       " bind poses";
            }
        }
    }
    for (std::size_t v = 0; v < boneWeights.size(); ++v) {
        const std::array<float, 4>& w = boneWeights[v];
        // A NaN weight fails x >= 0, and isfinite catches large weights whose sum overflows. A sum
        // above 0 is what lets normaliseWeights divide by it.
        bool sound = std::all_of(w.begin(), w.end(), [](float x) { return x >= 0.0f; }) &&
                     std::isfinite(weightSum(w)) && weightSum(w) > 0.0f;
        if (!sound) {
            return "field 'boneWeights': vertex " + std::to_string(v) +
                   " has weights that are negative or sum to 0";
        }
    }
    return {};
}

void Mesh::settleSkin(Log& log, std::string_view context) {
    // The settled revision starts at -1 and the revision at 0, so the first call gets past this
    // test.
    if (settledRevision_ == revision_) {
        return;
    }
    std::string mesh = "Mesh '" + (path().empty() ? std::string("(made in code)") : path()) + "': ";
    if (std::string problem = skinProblem(); !problem.empty()) {
        log.error(mesh + problem + "; the skin is dropped and the mesh draws unskinned", context);
        // All three arrays go together: skinProblem accepts a skin only when it is wholly absent
        // or complete.
        boneIndices.clear();
        boneWeights.clear();
        bindPoses.clear();
        markChanged();
    } else if (int fixed = normaliseWeights(); fixed > 0) {
        log.info(mesh + "field 'boneWeights': the weights of " + std::to_string(fixed) +
                     " vertices did not sum to 1; normalised",
                 context);
        markChanged();
    }
    // Recorded after any markChanged above, so the bump made here counts as settled; recorded
    // earlier, it would make the next call repeat the checks.
    settledRevision_ = revision_;
}

// Needs a skin that skinProblem has passed, as a sum of 0 would turn the weights into NaN.
int Mesh::normaliseWeights() {
    int fixed = 0;
    for (std::array<float, 4>& w : boneWeights) {
        float sum = weightSum(w);
        // Weights of 0.5, 0.5, 0.5, 0.5 sum to 2 and become 0.25 each; a sum of 0.9999 is within
        // the slack and stays as it is.
        if (std::abs(sum - 1.0f) > kWeightSlack) {
            for (float& x : w) {
                x /= sum;
            }
            ++fixed;
        }
    }
    return fixed;
}

void Mesh::describe(FieldTable<Mesh>& f) {
    f.field("positions", &Mesh::positions);
    f.field("normals", &Mesh::normals);
    f.field("uvs", &Mesh::uvs);
    f.field("triangles", &Mesh::triangles);
    f.field("blendShapes", &Mesh::blendShapes);
    f.field("boneIndices", &Mesh::boneIndices);
    f.field("boneWeights", &Mesh::boneWeights);
    f.field("bindPoses", &Mesh::bindPoses);
}

// ==== Files ==================================================================

void FieldKind<BlendShape>::read(BlendShape& out, const nlohmann::json& in, FieldReader& reader) {
    // With both keys present, a size of 2 means there are no others, so a misspelt or extra key is
    // rejected.
    if (!in.is_object() || !in.contains("name") || !in.contains("deltas") || in.size() != 2) {
        fieldkind::mismatch("{\"name\": \"Shape\", \"deltas\": [[x, y, z], ...]}", in);
    }
    // The name is read before the deltas so that the error below can quote it. The number of
    // deltas is left to Mesh::problem, which can compare it with the positions.
    FieldKind<std::string>::read(out.name, in["name"], reader);
    try {
        FieldKind<std::vector<Vec3>>::read(out.deltas, in["deltas"], reader);
    } catch (const LoadError& e) {
        throw LoadError("blend shape '" + out.name + "' deltas: " + e.what());
    }
}

nlohmann::json FieldKind<BlendShape>::write(const BlendShape& v, const RefNamer& namer) {
    return {{"name", v.name}, {"deltas", FieldKind<std::vector<Vec3>>::write(v.deltas, namer)}};
}

}  // namespace engine
