/*
 * Keeps the rect's widget list and the UI system's lists in step as widgets are enabled and
 * disabled.
 */
#include "engine/ui/Widget.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Widget::onEnable() {
    UIRect* rect = object().getComponent<UIRect>();
    if (rect != nullptr) {
        rect->widgetsChanged();
    } else if (object().getComponent<Canvas>() == nullptr) {
        world().log().error(
            std::string(typeName()) + " has no rect to sit on; add a UIRect to its object",
            object().name());
    }
    markUIDirty();
}

void Widget::onDisable() {
    if (UIRect* rect = object().getComponent<UIRect>()) {
        rect->widgetsChanged();
    }
    markUIDirty();
}

void Widget::markUIDirty() {
    // Looks the system up without adding it; one added later starts with both its layouts marked
    // out of date.
    if (UISystem* ui = world().system<UISystem>()) {
        ui->markDirty();
    }
}

}  // namespace engine
