// SceneView: the main camera as the scene passes see it for one frame.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace engine {

class Camera;

struct SceneView {
    const Camera* camera = nullptr;  // the main camera
    Mat4 viewProj;                   // world space to clip space
    Vec3 position;                   // the camera's world position
    Vec3 right;                      // its right axis
    Vec3 up;                         // its up axis
    int screenHeight = 0;            // pixels, for sizes given in pixels (rims)

    // The view of `camera` on a screen `screenHeight` pixels tall.
    static SceneView of(const Camera& camera, int screenHeight);
};

}  // namespace engine
