// Debris: what the hand and the belt let fall. A dropped gun and an emptied
// holster are copies that leave the hand's frame, fly off as loose bodies and
// vanish after a while, whatever they hit. The copies are kept ones (DebrisPool);
// a fresh copy, made when none fits, is launched and destroyed here.
#pragma once

#include "engine/math/Vec3.h"

namespace engine {
class SceneObject;
}

namespace game {

// Detaches `copy` to the scene root (keeping its world pose), gives it a body with
// `velocity` and a box collider, and destroys it `lifetime` seconds of game time later.
void LaunchDebris(engine::SceneObject& copy, engine::Vec3 velocity, float lifetime);

}  // namespace game
