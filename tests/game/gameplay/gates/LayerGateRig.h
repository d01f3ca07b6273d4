// LayerGateRig: the buff-gate rig with a builder for layered gates: a damage bar
// (fill 0) inside its frame, a cover object and, under the cover, a plain buff gate
// of a given amount, all children of the gate object, which carries its cover tag.
#pragma once

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/runner/gate/NormalGateController.h"
#include "tests/game/runner/gate/GateRig.h"

namespace test {

// The parts of one layered gate beyond those of a buff gate.
template <class G>
struct BuiltLayerGate : BuiltGate<G> {
    engine::SceneObject* frame = nullptr;
    engine::Image* bar = nullptr;
    engine::SceneObject* cover = nullptr;
    engine::SceneObject* normal = nullptr;
};

struct LayerGateRig : GateRig {
    // Builds a layered gate of kind G tagged `tag`, of health 10 and five pieces, over
    // a buff gate of `buffAmount`; `setUp` builds its cover parts before creation.
    template <class G, class F>
    BuiltLayerGate<G> layerGate(const std::string& tag, float buffAmount, F setUp) {
        BuiltLayerGate<G> b;
        BuiltGate<G> built = gate<G>("Layer Gate", [&](G& g) {
            engine::SceneObject& o = g.object();
            o.setTag(tag);
            b.frame = &world.createObject("Bar Frame", &o.transform());
            engine::SceneObject& fill = world.createObject("Bar", &b.frame->transform());
            fill.addComponent<engine::UIRect>();
            b.bar = &fill.addComponent<engine::Image>();
            b.bar->setFillAmount(0.0f);
            b.cover = &world.createObject("Cover", &o.transform());
            b.normal = &world.createObject("Normal Gate", &o.transform());
            b.normal->setActive(false);
            b.normal->setTag("Gate");
            b.normal->template addComponent<game::NormalGateController>().BuffAmount = buffAmount;
            g.health = 10.0f;
            g.totalChildCount = 5.0f;
            g.bar = b.bar;
            g.layerModel = b.cover;
            g.normalModel = b.normal;
            setUp(g, *b.cover);
        });
        static_cast<BuiltGate<G>&>(b) = built;
        return b;
    }
};

}  // namespace test
