// The world's settings store: a world service the store module gives the scene
// layer's World, so a bare world never opens SQLite.
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

namespace engine {

SettingsStore& World::store() {
    if (SettingsStore* store = service<SettingsStore>()) {
        return *store;
    }
    setService(SettingsStore::open(":memory:", log()));
    return *service<SettingsStore>();
}

void World::setStore(std::unique_ptr<SettingsStore> store) {
    setService(std::move(store));
}

}  // namespace engine
