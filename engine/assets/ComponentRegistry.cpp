/*
 * Redirects a copied component's references through the remap hooks of its registered fields;
 * unregistered types and types without references are left untouched.
 */
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void ComponentRegistry::remapReferences(Component& component,
                                        const std::vector<std::pair<Handle, Handle>>& remap) const {
    const Type* type = typeOf(component);
    if (type == nullptr || !type->hasRefs) {
        return;
    }
    for (const Field<Component>& f : type->fields) {
        if (f.remap) {
            f.remap(component, remap);
        }
    }
}

}  // namespace engine
