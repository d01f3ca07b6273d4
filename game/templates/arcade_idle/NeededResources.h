// NeededResources: one line of a building's needs, a resource type and the pieces
// it still wants. In scene files an entry is
//
//     { "resource": { "asset": "variables/arcade_idle/Wood.json" }, "need": 5 }
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldKind.h"
#include "game/templates/arcade_idle/ArcadeIdleResources.h"

namespace game {

struct NeededResources {
    std::shared_ptr<ArcadeIdleResources> resource;  // the type wanted
    int need = 0;                                   // pieces still wanted
};

}  // namespace game

namespace engine {

// Reads and writes a need as an object with its two fields.
template <>
struct FieldKind<game::NeededResources> {
    static constexpr bool kHasRefs = false;
    static void read(game::NeededResources& out, const nlohmann::json& in, FieldReader& reader) {
        if (!in.is_object() || in.size() != 2 || !in.contains("resource") || !in.contains("need")) {
            fieldkind::mismatch("{\"resource\": {\"asset\": ...}, \"need\": N}", in);
        }
        FieldKind<std::shared_ptr<game::ArcadeIdleResources>>::read(out.resource, in["resource"],
                                                                    reader);
        FieldKind<int>::read(out.need, in["need"], reader);
    }
    static nlohmann::json write(const game::NeededResources& v, const RefNamer& namer) {
        return {{"resource",
                 FieldKind<std::shared_ptr<game::ArcadeIdleResources>>::write(v.resource, namer)},
                {"need", v.need}};
    }
};

}  // namespace engine
