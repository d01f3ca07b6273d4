// The shapes are built from two pieces: flat quads (box faces, quad, plane) and
// lathes, rings of vertices swept around the y axis (sphere, capsule, cylinder
// side), plus discs for the cylinder's caps. Triangles that collapse at a pole are
// left out.
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr int kSegments = 24;  // vertices around a lathe or disc
constexpr int kRings = 16;     // rings from pole to pole of a sphere

int addVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<int>(mesh.positions.size()) - 1;
}

void addTriangle(Mesh& mesh, int a, int b, int c) {
    Vec3 pa = mesh.positions[a];
    if (cross(mesh.positions[b] - pa, mesh.positions[c] - pa).sqrLength() < 1e-12f) {
        return;
    }
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

// A flat quad facing `normal`, spanning centre +- right +- up (right = cross(normal, up)).
void addQuad(Mesh& mesh, Vec3 centre, Vec3 normal, Vec3 up, float halfWidth, float halfHeight) {
    Vec3 u = cross(normal, up) * halfWidth;
    Vec3 v = up * halfHeight;
    int a = addVertex(mesh, centre - u - v, normal, {0, 0});
    int b = addVertex(mesh, centre - u + v, normal, {0, 1});
    int c = addVertex(mesh, centre + u + v, normal, {1, 1});
    int d = addVertex(mesh, centre + u - v, normal, {1, 0});
    addTriangle(mesh, a, b, c);
    addTriangle(mesh, a, c, d);
}

// One ring of a lathe: latitude (radians, -pi/2 at the bottom pole) and height shift.
struct Ring {
    float latitude;
    float lift;
};

// Rings (bottom to top) of radius-0.5 circles swept around y, normals outwards.
void addLathe(Mesh& mesh, const std::vector<Ring>& rings) {
    int first = static_cast<int>(mesh.positions.size());
    int rows = static_cast<int>(rings.size());
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j <= kSegments; ++j) {
            float around = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kSegments;
            float c = std::cos(rings[i].latitude);
            Vec3 normal{c * std::sin(around), std::sin(rings[i].latitude), c * std::cos(around)};
            Vec3 position = normal * 0.5f + Vec3{0, rings[i].lift, 0};
            addVertex(mesh, position, normal,
                      {static_cast<float>(j) / kSegments,
                       static_cast<float>(i) / static_cast<float>(rows - 1)});
        }
    }
    auto at = [&](int i, int j) { return first + i * (kSegments + 1) + j; };
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j < kSegments; ++j) {
            addTriangle(mesh, at(i, j), at(i, j + 1), at(i + 1, j + 1));
            addTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
}

// A flat radius-0.5 disc at height y, facing up (`up`) or down.
void addDisc(Mesh& mesh, float y, bool up) {
    Vec3 normal{0, up ? 1.0f : -1.0f, 0};
    int centre = addVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    for (int j = 0; j < kSegments; ++j) {
        float step = 2.0f * std::numbers::pi_v<float> / kSegments;
        float a0 = step * static_cast<float>(j);
        float a1 = a0 + step;
        int p0 = addVertex(mesh, {0.5f * std::sin(a0), y, 0.5f * std::cos(a0)}, normal,
                           {0.5f + 0.5f * std::sin(a0), 0.5f + 0.5f * std::cos(a0)});
        int p1 = addVertex(mesh, {0.5f * std::sin(a1), y, 0.5f * std::cos(a1)}, normal,
                           {0.5f + 0.5f * std::sin(a1), 0.5f + 0.5f * std::cos(a1)});
        if (up) {
            addTriangle(mesh, centre, p0, p1);
        } else {
            addTriangle(mesh, centre, p1, p0);
        }
    }
}

// Rings from latitude `from` to `to` in `steps` steps, shifted by `lift`.
void appendRings(std::vector<Ring>& rings, float from, float to, int steps, float lift) {
    for (int i = 0; i <= steps; ++i) {
        rings.push_back({from + (to - from) * static_cast<float>(i) / steps, lift});
    }
}

// ==== Shapes =================================================================

void buildBox(Mesh& mesh) {
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    addQuad(mesh, z * 0.5f, z, y, 0.5f, 0.5f);
    addQuad(mesh, -z * 0.5f, -z, y, 0.5f, 0.5f);
    addQuad(mesh, x * 0.5f, x, y, 0.5f, 0.5f);
    addQuad(mesh, -x * 0.5f, -x, y, 0.5f, 0.5f);
    addQuad(mesh, y * 0.5f, y, z, 0.5f, 0.5f);
    addQuad(mesh, -y * 0.5f, -y, z, 0.5f, 0.5f);
}

void buildSphere(Mesh& mesh) {
    constexpr float half = std::numbers::pi_v<float> / 2;
    std::vector<Ring> rings;
    appendRings(rings, -half, half, kRings, 0.0f);
    addLathe(mesh, rings);
}

void buildCapsule(Mesh& mesh) {
    constexpr float half = std::numbers::pi_v<float> / 2;
    std::vector<Ring> rings;
    appendRings(rings, -half, 0.0f, kRings / 2, -0.5f);
    appendRings(rings, 0.0f, half, kRings / 2, 0.5f);
    addLathe(mesh, rings);
}

void buildCylinder(Mesh& mesh) {
    addLathe(mesh, {{0.0f, -1.0f}, {0.0f, 1.0f}});
    addDisc(mesh, 1.0f, true);
    addDisc(mesh, -1.0f, false);
}

}  // namespace

PrimitiveMeshes& PrimitiveMeshes::of(World& world) {
    if (PrimitiveMeshes* p = world.system<PrimitiveMeshes>()) {
        return *p;
    }
    return world.addSystem<PrimitiveMeshes>();
}

std::shared_ptr<const Mesh> PrimitiveMeshes::get(PrimitiveShape shape) {
    int index = static_cast<int>(shape);
    if (shape == PrimitiveShape::None || index < 0 || index >= kShapeCount) {
        return nullptr;
    }
    if (!built_[index]) {
        built_[index] = build(shape);
    }
    return built_[index];
}

std::shared_ptr<Mesh> PrimitiveMeshes::build(PrimitiveShape shape) {
    auto mesh = std::make_shared<Mesh>();
    switch (shape) {
        case PrimitiveShape::Box:
            buildBox(*mesh);
            break;
        case PrimitiveShape::Sphere:
            buildSphere(*mesh);
            break;
        case PrimitiveShape::Cylinder:
            buildCylinder(*mesh);
            break;
        case PrimitiveShape::Capsule:
            buildCapsule(*mesh);
            break;
        case PrimitiveShape::Quad:
            addQuad(*mesh, {}, {0, 0, -1}, {0, 1, 0}, 0.5f, 0.5f);
            break;
        case PrimitiveShape::Plane:
            addQuad(*mesh, {}, {0, 1, 0}, {0, 0, 1}, 5.0f, 5.0f);
            break;
        case PrimitiveShape::None:
            break;
    }
    return mesh;
}

}  // namespace engine
