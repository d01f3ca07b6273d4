/*
 * Puts together a world that plays the files of an assets folder. The constructor fills the
 * registries through the caller's function, then gives the world its store, its component registry
 * and its scene source, and reads the build list through that source as the last step.
 * firstScene() answers later from the list the world's scenes hold.
 */
#include "engine/script/HeadlessGame.h"

#include <memory>

#include "engine/assets/FileSceneSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/store/SettingsStore.h"

namespace engine {

namespace {
// Play in a window runs on the wall clock; everything else replays frame for frame.
std::unique_ptr<Clock> makeClock(bool realClock) {
    if (realClock) {
        return std::make_unique<RealClock>();
    }
    return std::make_unique<FixedStepClock>();
}
}  // namespace

HeadlessGame::HeadlessGame(const Options& options, const RegisterTypes& registerTypes)
    : assets_(AssetFolder(options.assets), assetTypes_),
      world_(makeClock(options.realClock), options.realClock ? Random::clockSeed() : options.seed) {
    registerTypes(components_, assetTypes_);
    world_.setStore(SettingsStore::open(options.settings, world_.log()));
    world_.setRegistry(&components_);
    auto source = std::make_shared<FileSceneSource>(std::make_shared<SceneLoader>(assets_),
                                                    options.buildList);
    world_.scenes().setSource(source);
    // A list that could not be loaded skips this message, which is for one that was read but names
    // nothing.
    if (source->loadBuildList(world_) && world_.scenes().sceneCount() == 0) {
        world_.log().error((options.assets / options.buildList).string() +
                           ": the build list names no scene; add one");
    }
}

std::string HeadlessGame::firstScene() {
    const std::vector<std::string>& list = world_.scenes().buildList();
    return list.empty() ? std::string() : list.front();
}

}  // namespace engine
