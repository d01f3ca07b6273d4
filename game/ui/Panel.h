// Panel: one screen of the game, a component on a UI scene object that is shown by
// activating that object and hidden by deactivating it. The panel manager shows
// exactly one of its panels as the current one; overlays return through its
// history.
#pragma once

#include "engine/ui/Text.h"

#include <cstdint>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class Panel : public engine::Component {
  public:
    // The four main panels as flags; a field of this type may select any
    // combination (side panels follow the main panels they select).
    enum SidePanels : int32_t {
        startPanel = 1,
        gamePlayPanel = 2,
        levelCompletedPanel = 4,
        gameOverPanel = 8,
    };

    // The main panel this one stands for (SidePanels flags; 0 for none), so code
    // that names no particular panel (the game controller) finds it through the
    // panel manager by role.
    virtual int32_t role() const { return 0; }

    // Called once by the panel manager at start-up, before the panel is first
    // hidden: panels wire their buttons and static-event subscriptions here.
    virtual void Initialize() = 0;
    // Hides the panel (deactivates its object).
    virtual void Hide();
    // Shows the panel (activates its object).
    virtual void Show();

  protected:
    // Switches a widget of the panel (an object, or a component's object) on or
    // off; an unset one is left alone.
    template <class T>
    static void SetActive(const engine::Ref<T>& widget, bool active) {
        T* w = widget.get();
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            if (w != nullptr) {
                w->setActive(active);
            }
        } else if (w != nullptr) {
            w->object().setActive(active);
        }
    }
    // Shows or hides a money display; when shown, its text gets the banked money.
    void ShowMoneyLabel(const engine::Ref<engine::SceneObject>& holder,
                        const engine::Ref<engine::Text>& text, bool show);
    // Writes the banked money, in the compact format, into a money text.
    void WriteMoney(const engine::Ref<engine::Text>& text);
    // Shows or hides a level display; when shown, its text gets "Level " and the level.
    void ShowLevelLabel(const engine::Ref<engine::SceneObject>& holder,
                        const engine::Ref<engine::Text>& text, bool show);
};

}  // namespace game
