// MaterialInstance: gives its object a private copy of its mesh renderer's first
// material when enabled, so later changes to `mat` touch this object alone. It has
// no fields in scene files: `mat` is made at run time.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace game {

class MaterialInstance final : public engine::Component {
    ENGINE_COMPONENT(MaterialInstance)

  public:
    std::shared_ptr<engine::Material> mat;  // the object's own material copy, set when enabled

  protected:
    void onEnable() override;
};

}  // namespace game
