#include "app/GameTypes.h"

#include "app/demo/DemoRunner.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"

namespace app {

void registerGameTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    (void)assets;
    components.add<demo::DemoRunner>();
}

}  // namespace app
