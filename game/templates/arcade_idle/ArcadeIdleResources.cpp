/*
 * Ties three asset file keys to the members they fill; the piece template has no key, so no file
 * sets it.
 */
#include "game/templates/arcade_idle/ArcadeIdleResources.h"

namespace game {

void ArcadeIdleResources::describe(engine::FieldTable<ArcadeIdleResources>& f) {
    f.field("resourceString", &ArcadeIdleResources::resourceString);
    f.field("resourceHeight", &ArcadeIdleResources::resourceHeight);
    f.field("resourceScale", &ArcadeIdleResources::resourceScale);
}

}  // namespace game
