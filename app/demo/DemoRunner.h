// DemoRunner: runs its object down the track at a steady speed and counts the
// gates it passes, so a headless run of the demo scene has something to report.
#pragma once

#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"

namespace demo {

class DemoRunner : public engine::Component {
    ENGINE_COMPONENT(DemoRunner)

  public:
    float speed = 10.0f;    // units per second along +z
    float finishZ = 60.0f;  // where the run stops
    int gatesPassed = 0;    // gates behind the runner so far
    bool finished = false;  // true once the runner reached finishZ

    // Fields a scene file may set.
    static void describe(engine::FieldTable<DemoRunner>& f) {
        f.field("speed", &DemoRunner::speed);
        f.field("finishZ", &DemoRunner::finishZ);
    }

  protected:
    void onFrame() override;

  private:
    void countGates(float fromZ, float toZ);
};

}  // namespace demo
