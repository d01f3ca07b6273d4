// TypeRegistry<Base, Factory>: the types of one family (components or assets) that
// files may name, each with its factory and its field table.
//
// Design note. Registration is explicit (`add<T>()` in the game's start-up code)
// rather than by static initialisers, which static libraries drop. Types are found
// by their file name when loading and by their C++ type when copying or writing, so
// the copy path never compares strings.
#pragma once

#include <cassert>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/assets/LoadError.h"

namespace engine {

// One registered type: its name in files, how to make one, and its fields.
template <class Base, class Factory>
struct RegisteredType {
    std::string name;
    Factory create;
    std::vector<Field<Base>> fields;
    bool hasRefs = false;  // some field holds references (copies must remap it)

    // The field called `fieldName`, or null.
    const Field<Base>* field(std::string_view fieldName) const {
        for (const Field<Base>& f : fields) {
            if (f.name == fieldName) {
                return &f;
            }
        }
        return nullptr;
    }
};

template <class Base, class Factory>
class TypeRegistry {
  public:
    using Type = RegisteredType<Base, Factory>;

    // The type files call `name`, or null.
    const Type* find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : &types_[it->second];
    }
    // The registered type of `object` (by its C++ type), or null.
    const Type* typeOf(const Base& object) const {
        const std::type_info& info = typeid(object);
        if (auto hit = byTypeInfo_.find(&info); hit != byTypeInfo_.end()) {
            return &types_[hit->second];
        }
        auto it = byType_.find(std::type_index(info));
        return it == byType_.end() ? nullptr : &types_[it->second];
    }

    // Sets the fields named in `fields` (a JSON object) on `object`; throws a LoadError
    // naming the field for an unknown field or a mistyped value.
    void readFields(Base& object, const nlohmann::json& fields, FieldReader& reader) const {
        const Type* type = typeOf(object);
        if (type == nullptr) {
            throw LoadError(std::string("type ") + object.typeName() +
                            " is not registered; add it to the registry first");
        }
        if (!fields.is_object()) {
            throw LoadError("fields: expected an object, got " + fieldkind::shown(fields));
        }
        for (const auto& [key, value] : fields.items()) {
            const Field<Base>* f = type->field(key);
            if (f == nullptr) {
                throw LoadError("field '" + key + "': no such field (" + type->name + " has " +
                                fieldNames(*type) + ")");
            }
            try {
                f->read(object, value, reader);
            } catch (const LoadError& e) {
                throw LoadError("field '" + key + "': " + e.what());
            }
        }
    }

    // Every field of `object` as a JSON object (null when its type is not registered).
    nlohmann::json writeFields(const Base& object, const RefNamer& namer) const {
        const Type* type = typeOf(object);
        if (type == nullptr) {
            return nullptr;
        }
        nlohmann::json out = nlohmann::json::object();
        for (const Field<Base>& f : type->fields) {
            out[f.name] = f.write(object, namer);
        }
        return out;
    }

  protected:
    // Registers T under T::kTypeName with the factory `create`.
    template <class T>
    void addType(Factory create) {
        static_assert(std::is_base_of_v<Base, T>);
        assert(byName_.count(T::kTypeName) == 0 && "two registered types share a name");
        Type type{T::kTypeName, create, {}, false};
        FieldTable<T> table;
        if constexpr (requires(FieldTable<T> & t) { T::describe(t); }) {
            T::describe(table);
        } else {
            static_assert(
                !requires { &T::describe; },
                "describe must take FieldTable<T>&; a base class whose fields are "
                "inherited writes describe as a template over the table's type");
        }
        for (Field<T>& f : table.fields()) {
            type.fields.push_back(erase<T>(std::move(f)));
            type.hasRefs = type.hasRefs || static_cast<bool>(type.fields.back().remap);
        }
        byName_.emplace(type.name, types_.size());
        byTypeInfo_.emplace(&typeid(T), types_.size());
        byType_.emplace(std::type_index(typeid(T)), types_.size());
        types_.push_back(std::move(type));
    }

  private:
    // The field working on a Base that is known to be a T.
    template <class T>
    static Field<Base> erase(Field<T> f) {
        Field<Base> out;
        out.name = std::move(f.name);
        out.read = [read = std::move(f.read)](Base& o, const nlohmann::json& in, FieldReader& r) {
            read(static_cast<T&>(o), in, r);
        };
        out.write = [write = std::move(f.write)](const Base& o, const RefNamer& namer) {
            return write(static_cast<const T&>(o), namer);
        };
        if (f.remap) {
            out.remap = [remap = std::move(f.remap)](Base& o, const Remap& m) {
                remap(static_cast<T&>(o), m);
            };
        }
        return out;
    }

    static std::string fieldNames(const Type& type) {
        if (type.fields.empty()) {
            return "no fields";
        }
        std::string names;
        for (const Field<Base>& f : type.fields) {
            names += (names.empty() ? "" : ", ") + f.name;
        }
        return "fields " + names;
    }

    std::deque<Type> types_;  // a deque keeps found types in place while more are added
    std::unordered_map<std::string, std::size_t> byName_;
    // Copies look types up by their type_info's address (no name hashing); the
    // type_index map catches a type whose type_info the linker did not merge.
    std::unordered_map<const std::type_info*, std::size_t> byTypeInfo_;
    std::unordered_map<std::type_index, std::size_t> byType_;
};

}  // namespace engine
