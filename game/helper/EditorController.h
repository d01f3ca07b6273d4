// EditorController: an empty component, with no fields and no behaviour, that
// scene files may place on any object.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class EditorController final : public engine::Component {
    ENGINE_COMPONENT(EditorController)
};

}  // namespace game
