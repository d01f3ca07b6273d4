#include "engine/render/Mesh.h"

namespace engine {

int Mesh::blendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < blendShapes.size(); ++i) {
        if (blendShapes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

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

void Mesh::describe(FieldTable<Mesh>& f) {
    f.field("positions", &Mesh::positions);
    f.field("normals", &Mesh::normals);
    f.field("uvs", &Mesh::uvs);
    f.field("triangles", &Mesh::triangles);
    f.field("blendShapes", &Mesh::blendShapes);
}

// ==== Files ==================================================================

void FieldKind<BlendShape>::read(BlendShape& out, const nlohmann::json& in, FieldReader& reader) {
    if (!in.is_object() || !in.contains("name") || !in.contains("deltas") || in.size() != 2) {
        fieldkind::mismatch("{\"name\": \"Shape\", \"deltas\": [[x, y, z], ...]}", in);
    }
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
