// SafeAreaFitter: fits its object's UI rectangle to the screen's safe area (the part
// that notches and rounded corners leave free), once, when it is created. Later
// changes of the safe area (an orientation change) are not followed.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"

namespace game {

class SafeAreaFitter : public engine::Component {
    ENGINE_COMPONENT(SafeAreaFitter)

  public:
    // No fields: it works on the UI rectangle of its own object.
    static void describe(engine::FieldTable<SafeAreaFitter>&) {}

  protected:
    void onCreate() override;
};

}  // namespace game
