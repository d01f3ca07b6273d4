#include "game/ui/Panel.h"

#include "engine/scene/SceneObject.h"

namespace game {

void Panel::Hide() {
    object().setActive(false);
}

void Panel::Show() {
    object().setActive(true);
}

}  // namespace game
