// addUITypes: registers the UI components, so scene files can name them:
//
//     addUITypes(components);   // once at start-up
//
// Canvas, UIRect, Image, Text, Button, EventTrigger, TextInput, Joystick.
#pragma once

namespace engine {

class ComponentRegistry;

// Adds every component listed above to the registry.
void addUITypes(ComponentRegistry& components);

}  // namespace engine
