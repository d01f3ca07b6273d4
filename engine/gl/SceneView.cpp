/*
 * Captures a camera's pose and its combined view and projection matrix in one value for the scene
 * passes.
 */
#include "engine/gl/SceneView.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Camera space has x right, y up and z the depth ahead, as Camera's conversions do.
Mat4 viewProjection(const Camera& camera) {
    const Transform& eye = camera.object().transform();
    Vec3 axes[3] = {eye.right(), eye.up(), eye.forward()};
    Vec3 p = eye.position();
    Mat4 view;
    // Each row projects onto a camera axis, and the last column moves the eye to the origin. The
    // fourth row is left as Mat4 constructs it.
    for (int row = 0; row < 3; ++row) {
        view.at(row, 0) = axes[row].x;
        view.at(row, 1) = axes[row].y;
        view.at(row, 2) = axes[row].z;
        view.at(row, 3) = -(axes[row].x * p.x + axes[row].y * p.y + axes[row].z * p.z);
    }
    // Half the vertical angle in radians: 60 degrees gives 1 / tan(30 degrees), about 1.73.
    float f = 1.0f / std::tan(camera.fieldOfView() * 3.14159265f / 360.0f);
    float n = camera.nearClip(), far = camera.farClip();
    Mat4 projection;
    projection.at(0, 0) = f / camera.aspect();
    projection.at(1, 1) = f;
    // Depth n comes out as -1 and depth far as 1 after division by w, which is the depth ahead.
    // The two clips must differ.
    projection.at(2, 2) = (far + n) / (far - n);
    projection.at(2, 3) = -2.0f * far * n / (far - n);
    projection.at(3, 2) = 1.0f;
    projection.at(3, 3) = 0.0f;
    return projection * view;
}

}  // namespace

SceneView SceneView::of(const Camera& camera, int screenHeight) {
    const Transform& eye = camera.object().transform();
    SceneView view;
    // Kept as a pointer, so the camera must outlive the view.
    view.camera = &camera;
    view.viewProj = viewProjection(camera);
    view.position = eye.position();
    view.right = eye.right();
    view.up = eye.up();
    view.screenHeight = screenHeight;
    return view;
}

}  // namespace engine
