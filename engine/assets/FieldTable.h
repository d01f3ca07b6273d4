// FieldTable<T>: the fields of a component or asset type that files may set, each
// declared once next to the class:
//
//     static void describe(FieldTable<Runner>& f) {
//         f.field("speed", &Runner::speed);
//         f.field("target", &Runner::target);
//     }
//
// Members of base classes are accepted too. A base class whose fields derived
// classes inherit writes describe as a template over the table's type, so that
// `Base::describe(f)` can be called from the derived describe (or is found on its
// own when the derived class adds no fields):
//
//     template <class T>
//     static void describe(FieldTable<T>& f) { f.field("damage", &Weapon::damage); }
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldKind.h"

namespace engine {

// One field of T: its name in files and how it reads, writes and remaps itself.
template <class T>
struct Field {
    std::string name;
    std::function<void(T&, const nlohmann::json&, FieldReader&)> read;
    std::function<nlohmann::json(const T&, const RefNamer&)> write;
    std::function<void(T&, const Remap&)> remap;  // empty when the field holds no references
};

template <class T>
class FieldTable {
  public:
    // Declares the member `member` (of T or one of its bases) under `name`.
    template <class Owner, class V>
    requires std::is_base_of_v<Owner, T>
    void field(std::string name, V Owner::*member) {
        using Kind = FieldKind<V>;
        Field<T> f;
        f.name = std::move(name);
        f.read = [member](T& owner, const nlohmann::json& in, FieldReader& reader) {
            Kind::read(owner.*member, in, reader);
        };
        f.write = [member](const T& owner, const RefNamer& namer) {
            return Kind::write(owner.*member, namer);
        };
        if constexpr (Kind::kHasRefs) {
            f.remap = [member](T& owner, const Remap& remap) { Kind::remap(owner.*member, remap); };
        }
        fields_.push_back(std::move(f));
    }

    // The fields in the order declared.
    std::vector<Field<T>>& fields() { return fields_; }

  private:
    std::vector<Field<T>> fields_;
};

}  // namespace engine
