/*
 * Stores named shader values in one map of variants and converts that map to and from JSON.
 * Getters go through find<V>(), which yields null both for a missing name and for a value of
 * another kind, so asking for a colour where a float is stored gives the fallback. Reading picks
 * the kind from the JSON type, and writing picks it from the variant's current alternative.
 */
#include "engine/render/MaterialProperties.h"

#include <utility>

namespace engine {

float MaterialProperties::getFloat(std::string_view name, float fallback) const {
    const float* v = find<float>(name);
    return v != nullptr ? *v : fallback;
}

Color MaterialProperties::getColor(std::string_view name, Color fallback) const {
    const Color* v = find<Color>(name);
    return v != nullptr ? *v : fallback;
}

std::shared_ptr<Texture> MaterialProperties::getTexture(std::string_view name) const {
    const auto* v = find<std::shared_ptr<Texture>>(name);
    return v != nullptr ? *v : nullptr;
}

void MaterialProperties::set(std::string_view name, MaterialValue value) {
    // The map's std::less<> lets it search by string_view, so a std::string is built only when a
    // new name is inserted.
    auto it = values_.find(name);
    if (it == values_.end()) {
        values_.emplace(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

// ==== Files ==================================================================

namespace {
MaterialValue readValue(const nlohmann::json& in, FieldReader& reader) {
    if (in.is_number()) {
        float v = 0.0f;
        FieldKind<float>::read(v, in, reader);
        return v;
    }
    if (in.is_array()) {
        Color c;
        FieldKind<Color>::read(c, in, reader);
        return c;
    }
    if (in.is_object()) {
        std::shared_ptr<Texture> t;
        FieldKind<std::shared_ptr<Texture>>::read(t, in, reader);
        return t;
    }
    fieldkind::mismatch("a number, a colour [r, g, b(, a)] or a texture {\"asset\": \"path\"}", in);
}
}  // namespace

void FieldKind<MaterialProperties>::read(MaterialProperties& out, const nlohmann::json& in,
                                         FieldReader& reader) {
    if (!in.is_object()) {
        fieldkind::mismatch("an object of named values", in);
    }
    // Filled separately and moved into `out` at the end, so an exception part-way leaves the
    // caller's properties unchanged.
    MaterialProperties read;
    for (const auto& [name, value] : in.items()) {
        try {
            read.set(name, readValue(value, reader));
        } catch (const LoadError& e) {
            // Rethrown with the property's name in front, so the error says which entry was bad.
            throw LoadError("property '" + name + "': " + e.what());
        }
    }
    out = std::move(read);
}

nlohmann::json FieldKind<MaterialProperties>::write(const MaterialProperties& v,
                                                    const RefNamer& namer) {
    // Starting from object() makes an empty set write as {} and not null, which read() would
    // reject as a non-object.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, value] : v.all()) {
        out[name] = std::visit(
            [&](const auto& item) {
                return FieldKind<std::decay_t<decltype(item)>>::write(item, namer);
            },
            value);
    }
    return out;
}

}  // namespace engine
