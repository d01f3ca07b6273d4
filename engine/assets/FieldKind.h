// FieldKind<V>: how one field type reads itself from a file, writes itself back, and
// follows a copy (its references are rewritten to point into the copy).
//
// Kinds and their spelling in files:
//   bool, int, float, std::string   true, 3, 2.5, "text"
//   enums                           their integer value
//   Vec2, Vec3                      [x, y], [x, y, z]
//   Quat                            Euler degrees [x, y, z]
//   Color                           [r, g, b] or [r, g, b, a], each in [0, 1]
//   std::array<int or float, N>     exactly N numbers [n, n, ...]
//   Mat4                            its 16 numbers, column by column
//   Ref<SceneObject>, Ref<C>        {"ref": "id"}, {"ref": "id/Child/Path"},
//                                   {"template": "templates/X.json"} or null
//   std::shared_ptr<A> (an Asset)   {"asset": "variables/X.json"} or null
//   std::vector<any of these>       [item, item, ...]
// Reading checks the JSON type and throws a LoadError describing the mismatch.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/LoadError.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Pairs of (original, copy) handles made by one instantiate.
using Remap = std::vector<std::pair<Handle, Handle>>;
// Spells a reference target when fields are written back ({"ref": id} or
// {"template": path}); returns null for a target it does not know.
using RefNamer = std::function<nlohmann::json(Handle target)>;

namespace fieldkind {
// A JSON value shortened for a message.
std::string shown(const nlohmann::json& value);
// Throws "expected <expected>, got <the value shown>".
[[noreturn]] void mismatch(const char* expected, const nlohmann::json& got);
// A float as the shortest JSON number that reads back to the same float.
nlohmann::json number(float value);
// Reads an array of `min` to `max` numbers into `out`.
void readNumbers(const nlohmann::json& in, float* out, std::size_t min, std::size_t max,
                 const char* expected);
// The copy's handle for `original`, or `original` when it was not copied.
Handle remapped(Handle original, const Remap& remap);
// A readable C++ type name for messages.
std::string demangle(const char* mangled);

// The name files and messages use for T.
template <class T>
std::string typeNameOf() {
    if constexpr (requires { T::kTypeName; }) {
        return T::kTypeName;
    } else {
        return demangle(typeid(T).name());
    }
}
}  // namespace fieldkind

// Only the kinds below exist; a field of any other type does not compile.
template <class V>
struct FieldKind {
    static_assert(sizeof(V) == 0,
                  "this field type cannot be kept in files; use one of the kinds in FieldKind.h");
};

template <>
struct FieldKind<bool> {
    static constexpr bool kHasRefs = false;
    static void read(bool& out, const nlohmann::json& in, FieldReader&) {
        if (!in.is_boolean()) {
            fieldkind::mismatch("true or false", in);
        }
        out = in.get<bool>();
    }
    static nlohmann::json write(bool v, const RefNamer&) { return v; }
};

template <>
struct FieldKind<int> {
    static constexpr bool kHasRefs = false;
    static void read(int& out, const nlohmann::json& in, FieldReader&);
    static nlohmann::json write(int v, const RefNamer&) { return v; }
};

template <>
struct FieldKind<float> {
    static constexpr bool kHasRefs = false;
    static void read(float& out, const nlohmann::json& in, FieldReader&) {
        if (!in.is_number()) {
            fieldkind::mismatch("a number", in);
        }
        out = in.get<float>();
    }
    static nlohmann::json write(float v, const RefNamer&) { return fieldkind::number(v); }
};

template <>
struct FieldKind<std::string> {
    static constexpr bool kHasRefs = false;
    static void read(std::string& out, const nlohmann::json& in, FieldReader&) {
        if (!in.is_string()) {
            fieldkind::mismatch("a string", in);
        }
        out = in.get<std::string>();
    }
    static nlohmann::json write(const std::string& v, const RefNamer&) { return v; }
};

template <class E>
requires std::is_enum_v<E>
struct FieldKind<E> {
    static constexpr bool kHasRefs = false;
    static void read(E& out, const nlohmann::json& in, FieldReader& reader) {
        int value = 0;
        FieldKind<int>::read(value, in, reader);
        out = static_cast<E>(value);
    }
    static nlohmann::json write(E v, const RefNamer&) { return static_cast<int>(v); }
};

template <>
struct FieldKind<Vec2> {
    static constexpr bool kHasRefs = false;
    static void read(Vec2& out, const nlohmann::json& in, FieldReader&) {
        float v[2];
        fieldkind::readNumbers(in, v, 2, 2, "[x, y]");
        out = {v[0], v[1]};
    }
    static nlohmann::json write(Vec2 v, const RefNamer&) {
        return nlohmann::json::array({fieldkind::number(v.x), fieldkind::number(v.y)});
    }
};

template <>
struct FieldKind<Vec3> {
    static constexpr bool kHasRefs = false;
    static void read(Vec3& out, const nlohmann::json& in, FieldReader&) {
        float v[3];
        fieldkind::readNumbers(in, v, 3, 3, "[x, y, z]");
        out = {v[0], v[1], v[2]};
    }
    static nlohmann::json write(Vec3 v, const RefNamer&) {
        return nlohmann::json::array(
            {fieldkind::number(v.x), fieldkind::number(v.y), fieldkind::number(v.z)});
    }
};

template <>
struct FieldKind<Quat> {
    static constexpr bool kHasRefs = false;
    static void read(Quat& out, const nlohmann::json& in, FieldReader&) {
        float v[3];
        fieldkind::readNumbers(in, v, 3, 3, "Euler degrees [x, y, z]");
        out = Quat::fromEuler({v[0], v[1], v[2]});
    }
    static nlohmann::json write(Quat q, const RefNamer& namer) {
        return FieldKind<Vec3>::write(q.euler(), namer);
    }
};

template <>
struct FieldKind<Color> {
    static constexpr bool kHasRefs = false;
    static void read(Color& out, const nlohmann::json& in, FieldReader&) {
        float v[4] = {1, 1, 1, 1};
        fieldkind::readNumbers(in, v, 3, 4, "[r, g, b] or [r, g, b, a]");
        out = {v[0], v[1], v[2], v[3]};
    }
    static nlohmann::json write(Color c, const RefNamer&) {
        using fieldkind::number;
        return nlohmann::json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
    }
};

template <std::size_t N>
struct FieldKind<std::array<float, N>> {
    static constexpr bool kHasRefs = false;
    static void read(std::array<float, N>& out, const nlohmann::json& in, FieldReader&) {
        std::string expected = std::to_string(N) + " numbers";
        fieldkind::readNumbers(in, out.data(), N, N, expected.c_str());
    }
    static nlohmann::json write(const std::array<float, N>& v, const RefNamer&) {
        nlohmann::json out = nlohmann::json::array();
        for (float x : v) {
            out.push_back(fieldkind::number(x));
        }
        return out;
    }
};

template <std::size_t N>
struct FieldKind<std::array<int, N>> {
    static constexpr bool kHasRefs = false;
    static void read(std::array<int, N>& out, const nlohmann::json& in, FieldReader& reader) {
        if (!in.is_array() || in.size() != N) {
            std::string expected = std::to_string(N) + " whole numbers";
            fieldkind::mismatch(expected.c_str(), in);
        }
        for (std::size_t i = 0; i < N; ++i) {
            FieldKind<int>::read(out[i], in[i], reader);
        }
    }
    static nlohmann::json write(const std::array<int, N>& v, const RefNamer&) {
        return nlohmann::json(v);
    }
};

template <>
struct FieldKind<Mat4> {
    static constexpr bool kHasRefs = false;
    static void read(Mat4& out, const nlohmann::json& in, FieldReader& reader) {
        FieldKind<std::array<float, 16>>::read(out.m, in, reader);
    }
    static nlohmann::json write(const Mat4& v, const RefNamer& namer) {
        return FieldKind<std::array<float, 16>>::write(v.m, namer);
    }
};

template <>
struct FieldKind<Ref<SceneObject>> {
    static constexpr bool kHasRefs = true;
    static void read(Ref<SceneObject>& out, const nlohmann::json& in, FieldReader& reader) {
        out = Ref<SceneObject>(reader.object(in));
    }
    static nlohmann::json write(const Ref<SceneObject>& v, const RefNamer& namer) {
        return v.handle().isSet() ? namer(v.handle()) : nullptr;
    }
    static void remap(Ref<SceneObject>& v, const Remap& remap) {
        v = Ref<SceneObject>::fromHandle(fieldkind::remapped(v.handle(), remap));
    }
};

template <class C>
requires std::is_base_of_v<Component, C>
struct FieldKind<Ref<C>> {
    static constexpr bool kHasRefs = true;
    static void read(Ref<C>& out, const nlohmann::json& in, FieldReader& reader) {
        const RefTarget target{
            fieldkind::typeNameOf<C>(),
            [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; },
            [](const SceneObject& o) -> Component* { return o.getComponent<C>(); }};
        out = Ref<C>(dynamic_cast<C*>(reader.component(in, target)));
    }
    static nlohmann::json write(const Ref<C>& v, const RefNamer& namer) {
        return v.handle().isSet() ? namer(v.handle()) : nullptr;
    }
    static void remap(Ref<C>& v, const Remap& remap) {
        v = Ref<C>::fromHandle(fieldkind::remapped(v.handle(), remap));
    }
};

template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldKind<std::shared_ptr<A>> {
    static constexpr bool kHasRefs = false;
    static void read(std::shared_ptr<A>& out, const nlohmann::json& in, FieldReader& reader) {
        std::shared_ptr<Asset> asset = reader.asset(in);
        out = std::dynamic_pointer_cast<A>(asset);
        if (asset && !out) {
            throw LoadError("asset '" + asset->path() + "' is a " + asset->typeName() +
                            ", the field needs a " + fieldkind::typeNameOf<A>());
        }
    }
    static nlohmann::json write(const std::shared_ptr<A>& v, const RefNamer&) {
        return v ? nlohmann::json{{"asset", v->path()}} : nlohmann::json(nullptr);
    }
};

template <class V>
struct FieldKind<std::vector<V>> {
    static constexpr bool kHasRefs = FieldKind<V>::kHasRefs;
    static void read(std::vector<V>& out, const nlohmann::json& in, FieldReader& reader) {
        if (!in.is_array()) {
            fieldkind::mismatch("an array", in);
        }
        std::vector<V> items;
        items.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            V item{};
            try {
                FieldKind<V>::read(item, in[i], reader);
            } catch (const LoadError& e) {
                throw LoadError("item " + std::to_string(i) + ": " + e.what());
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
    static nlohmann::json write(const std::vector<V>& v, const RefNamer& namer) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : v) {
            out.push_back(FieldKind<V>::write(item, namer));
        }
        return out;
    }
    static void remap(std::vector<V>& v, const Remap& remap) requires FieldKind<V>::kHasRefs {
        for (V& item : v) {
            FieldKind<V>::remap(item, remap);
        }
    }
};

}  // namespace engine
