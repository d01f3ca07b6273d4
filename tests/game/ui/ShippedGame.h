// ShippedGame: a world running the shipped assets (build list, level scenes,
// templates, variable assets) with every game type registered, an in-memory
// settings store and a captured log; helpers to press widgets and find the
// scene's panels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/SceneLoader.h"
#include "engine/input/Pointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UIRect.h"

namespace test {

struct ShippedGame {
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    std::unique_ptr<engine::AssetLibrary> assets;
    std::shared_ptr<engine::FileSceneSource> source;
    engine::World world;

    ShippedGame() {
        app::registerGameTypes(components, assetTypes);
        assets = std::make_unique<engine::AssetLibrary>(
            engine::AssetFolder(HOLSTER_SOURCE_DIR "/assets"), assetTypes);
        source = std::make_shared<engine::FileSceneSource>(
            std::make_shared<engine::SceneLoader>(*assets));
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.setRegistry(&components);
        world.scenes().setSource(source);
        source->loadBuildList(world);
    }

    // Loads `scene` now and runs its first frame (the panels start up).
    bool start(const std::string& scene) {
        if (!world.loadSceneNow(scene)) {
            return false;
        }
        world.runFrame();
        return true;
    }

    // Error lines of the log, except Heron's (the analytics service is not
    // initialised in tests).
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : world.log().entries()) {
            if (e.level == engine::LogLevel::Error &&
                e.message.find("Heron") == std::string::npos) {
                out.push_back(e.message);
            }
        }
        return out;
    }

    // Runs `n` frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }

    // Runs the frames of `seconds` of real time (1/60 s a frame).
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The object at `path` ("Canvas/Gameplay Panel/Pause Button"), or null.
    engine::SceneObject* at(std::string_view path) const {
        const std::size_t slash = path.find('/');
        engine::SceneObject* root = world.find(path.substr(0, slash));
        if (root == nullptr || slash == std::string_view::npos) {
            return root;
        }
        engine::Transform* t = root->transform().find(path.substr(slash + 1));
        return t != nullptr ? &t->object() : nullptr;
    }

    // Presses and releases the pointer on the centre of the widget at `path`, as a
    // finger would: down, a frame, up, a frame.
    void tap(std::string_view path) {
        engine::SceneObject* target = at(path);
        engine::UIRect* rect = target != nullptr ? target->getComponent<engine::UIRect>() : nullptr;
        ASSERT_NE(rect, nullptr) << "no widget at " << path;
        const engine::PixelRect r = rect->screenRect();
        const engine::Vec2 centre{r.x + r.width / 2.0f, r.y + r.height / 2.0f};
        engine::Pointer& pointer = engine::Pointer::of(world);
        pointer.feedDown(centre);
        world.runFrame();
        pointer.feedUp(centre);
        world.runFrame();
    }

    // The component T of the object at `path`, or null.
    template <class T>
    T* component(std::string_view path) const {
        engine::SceneObject* o = at(path);
        return o != nullptr ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace test
