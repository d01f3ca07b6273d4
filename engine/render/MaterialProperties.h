// MaterialProperties: the named values a material's shader reads ("_Arc1",
// "_BaseMap", "_EmissionColor"...). Each name holds one float, colour or texture;
// setting a name again replaces its value, whatever kind it held.
//
// In files they are one object whose value types tell the kinds apart:
//
//     "properties": {"_Arc1": 0.25, "_EmissionColor": [1, 0.4, 0],
//                    "_BaseMap": {"asset": "textures/Stripes.json"}}
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/assets/FieldKind.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// One property value: a float, a colour or a texture.
using MaterialValue = std::variant<float, Color, std::shared_ptr<Texture>>;

class MaterialProperties {
  public:
    // Every property by name, in name order (the renderer sets them as uniforms).
    using Map = std::map<std::string, MaterialValue, std::less<>>;

    // The float called `name`, or `fallback` when there is none.
    float getFloat(std::string_view name, float fallback = 0.0f) const;
    // Sets the float called `name`.
    void setFloat(std::string_view name, float value) { set(name, value); }
    // The colour called `name`, or `fallback` when there is none.
    Color getColor(std::string_view name, Color fallback = Color::white()) const;
    // Sets the colour called `name`.
    void setColor(std::string_view name, Color value) { set(name, value); }
    // The texture called `name`, or null.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Sets the texture called `name`.
    void setTexture(std::string_view name, std::shared_ptr<Texture> value) {
        set(name, std::move(value));
    }
    // Sets the value called `name`, of any kind.
    void set(std::string_view name, MaterialValue value);
    // True when some value is called `name`.
    bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
    // Every property.
    const Map& all() const { return values_; }

  private:
    template <class V>
    const V* find(std::string_view name) const {
        auto it = values_.find(name);
        return it == values_.end() ? nullptr : std::get_if<V>(&it->second);
    }

    Map values_;
};

// Reads and writes the object form shown above.
template <>
struct FieldKind<MaterialProperties> {
    static constexpr bool kHasRefs = false;
    static void read(MaterialProperties& out, const nlohmann::json& in, FieldReader& reader);
    static nlohmann::json write(const MaterialProperties& v, const RefNamer& namer);
};

}  // namespace engine
