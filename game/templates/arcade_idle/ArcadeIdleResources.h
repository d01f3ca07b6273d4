// ArcadeIdleResources: one resource type of the arcade idle mode (wood, stone):
// the piece a collect zone makes, its name on the signs and how a stack of it
// grows. Types are told apart by the asset itself, never by name.
//
// Design note. An asset is shared by every world of the run and may not hold a
// scene object, so the piece's template is not read from the asset file: each
// level binds it for its own world (ResourceTemplates) before its zones start.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldKind.h"
#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class ArcadeIdleResources final : public engine::Asset {
    ENGINE_ASSET(ArcadeIdleResources)

  public:
    engine::Ref<engine::SceneObject> resourceTemplate;  // one piece; bound per level
    std::string resourceString;                         // the name signs show, "Wood"
    float resourceHeight = 0.3f;                        // how much one piece lifts a stack
    engine::Vec3 resourceScale = engine::Vec3::one();   // a grown piece's local scale

    // Fields of asset files: resourceString, resourceHeight, resourceScale.
    static void describe(engine::FieldTable<ArcadeIdleResources>& f);
};

// One carried or delivered piece and its type.
using ResourceTuple =
    std::pair<engine::Ref<engine::SceneObject>, std::shared_ptr<ArcadeIdleResources>>;

}  // namespace game

namespace engine {

// A carried or delivered piece in files and queries: {"piece": {"ref": ...},
// "resource": {"asset": ...}}.
template <>
struct FieldKind<game::ResourceTuple> {
    static constexpr bool kHasRefs = true;
    static void read(game::ResourceTuple& out, const nlohmann::json& in, FieldReader& reader) {
        if (!in.is_object() || in.size() != 2 || !in.contains("piece") ||
            !in.contains("resource")) {
            fieldkind::mismatch("{\"piece\": {\"ref\": ...}, \"resource\": {\"asset\": ...}}", in);
        }
        FieldKind<Ref<SceneObject>>::read(out.first, in["piece"], reader);
        FieldKind<std::shared_ptr<game::ArcadeIdleResources>>::read(out.second, in["resource"],
                                                                    reader);
    }
    static nlohmann::json write(const game::ResourceTuple& v, const RefNamer& namer) {
        return {{"piece", FieldKind<Ref<SceneObject>>::write(v.first, namer)},
                {"resource",
                 FieldKind<std::shared_ptr<game::ArcadeIdleResources>>::write(v.second, namer)}};
    }
    static void remap(game::ResourceTuple& v, const Remap& remap) {
        FieldKind<Ref<SceneObject>>::remap(v.first, remap);
    }
};

}  // namespace engine
