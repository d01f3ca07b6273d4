/*
 * Adds each UI component class to the given registry with one call per type, so a new UI component
 * needs its own line here before addUITypes makes it known to that registry.
 */
#include "engine/ui/UITypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIRect.h"

namespace engine {

void addUITypes(ComponentRegistry& components) {
    components.add<Canvas>();
    components.add<UIRect>();
    components.add<Image>();
    components.add<Text>();
    components.add<Button>();
    components.add<EventTrigger>();
    components.add<TextInput>();
    components.add<Joystick>();
}

}  // namespace engine
