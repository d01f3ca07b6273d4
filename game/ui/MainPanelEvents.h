// MainPanelEvents: the shown and hidden events of the four main panels, for the
// side panels (the upgrade strip, the recording panel) that are visible exactly
// while a main panel they select is shown.
#pragma once

#include <array>

#include "engine/core/Event.h"
#include "game/ui/Panel.h"

namespace game {

struct MainPanelEvents {
    Panel::SidePanels flag;   // the main panel's flag
    engine::Event<>& shown;   // raised at the end of its show
    engine::Event<>& hidden;  // raised after its hide

    // The four main panels' events.
    static std::array<MainPanelEvents, 4> all();

    // Subscribes (or, with `subscribe` false, unsubscribes) `side`'s Show and Hide
    // to the events of every main panel `selection` selects.
    template <class P>
    static void Follow(P& side, int selection, bool subscribe) {
        for (const MainPanelEvents& panel : all()) {
            if ((panel.flag & selection) == 0) {
                continue;
            }
            if (subscribe) {
                panel.shown.add(&side, &P::Show);
                panel.hidden.add(&side, &P::Hide);
            } else {
                panel.shown.remove(&side, &P::Show);
                panel.hidden.remove(&side, &P::Hide);
            }
        }
    }
};

}  // namespace game
