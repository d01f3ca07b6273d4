// LevelRig: a level built in code: a runner game controller (with its money assets and a
// pop-up template), the panel manager and the six panels of a level, without
// widgets unless a test adds them. The start panel starts unless asked otherwise;
// the panels start up in the constructor's frame.
#pragma once

#include <memory>

#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/FloatVariable.h"
#include "game/core/GameController.h"
#include "game/core/RunnerGameController.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/LevelCompletedPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartPanel.h"

namespace test {

// Counts the raises of a static event while it lives.
struct RaiseCounter {
    explicit RaiseCounter(engine::Event<>& e) : event(e) { event.add(this, &RaiseCounter::hit); }
    ~RaiseCounter() { event.remove(this, &RaiseCounter::hit); }
    RaiseCounter(const RaiseCounter&) = delete;
    void hit() { ++count; }
    engine::Event<>& event;
    int count = 0;
};

// Which panel a LevelRig starts on.
enum class Starting { Start, Gameplay, None };

struct LevelRig {
    engine::World world;
    std::shared_ptr<game::FloatVariable> session = std::make_shared<game::FloatVariable>();
    std::shared_ptr<game::FloatVariable> startingMoney = std::make_shared<game::FloatVariable>();
    engine::SceneObject& popup = world.createTemplate("Popup");
    game::GameController* controller = nullptr;
    game::PanelManager* manager = nullptr;
    game::StartPanel* start = nullptr;
    game::GamePlayPanel* gamePlay = nullptr;
    game::LevelCompletedPanel* levelCompleted = nullptr;
    game::GameOverPanel* gameOver = nullptr;
    game::PausePanel* pause = nullptr;
    game::SettingsPanel* settings = nullptr;

    // `runner`: the runner's game controller, as the shipped levels carry; else the
    // core's own, as a smaller mode's controller starts from.
    explicit LevelRig(Starting starting = Starting::Start, bool passLevel = true,
                      bool runner = true) {
        world.log().setStderr(false);
        world.log().setCapture(true);
        world.createTemplate("Amount", &popup.transform()).addComponent<engine::TextMesh>();
        addController(passLevel, runner);
        addPanels(starting);
        world.runFrame();
    }

    // Runs `n` frames (1/60 s each).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.runFrame();
        }
    }
    engine::SettingsStore& store() { return world.store(); }
    float banked() { return store().getFloat("TotalCurrency"); }

  private:
    void addController(bool passLevel, bool runner) {
        engine::SceneObject& o = world.createObject("Game Controller");
        o.setActive(false);  // fields first, then the creation step
        controller = runner ? &o.addComponent<game::RunnerGameController>()
                            : &o.addComponent<game::GameController>();
        controller->sessionCurrency = session;
        controller->totalCurrency = startingMoney;
        controller->passLevel = passLevel;
        controller->collectableImageTemplate = &popup;
        o.setActive(true);
    }

    template <class T>
    T* addPanel(engine::SceneObject& ui, const char* name) {
        T& panel = world.createObject(name, &ui.transform()).addComponent<T>();
        manager->_panels.emplace_back(&panel);
        return &panel;
    }

    void addPanels(Starting starting) {
        engine::SceneObject& ui = world.createObject("UI");
        ui.setActive(false);
        manager = &ui.addComponent<game::PanelManager>();
        start = addPanel<game::StartPanel>(ui, "Start Panel");
        gamePlay = addPanel<game::GamePlayPanel>(ui, "Gameplay Panel");
        levelCompleted = addPanel<game::LevelCompletedPanel>(ui, "Level Completed Panel");
        gameOver = addPanel<game::GameOverPanel>(ui, "Game Over Panel");
        pause = addPanel<game::PausePanel>(ui, "Pause Panel");
        settings = addPanel<game::SettingsPanel>(ui, "Settings Panel");
        if (starting == Starting::Start) {
            manager->_startingPanel = start;
        } else if (starting == Starting::Gameplay) {
            manager->_startingPanel = gamePlay;
        }
        ui.setActive(true);
    }
};

}  // namespace test
