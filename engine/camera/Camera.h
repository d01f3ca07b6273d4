// Camera: the perspective view the scene is drawn from, and the conversions
// between world positions and screen pixels.
//
// The camera looks along its object's forward (+z), with its up (+y) at the top of
// the screen; the object's scale is ignored. The field of view is vertical; the
// horizontal one follows from the screen's aspect (Screen::of(world)). Screen
// points are pixels from the bottom-left corner with z the depth: the distance in
// front of the camera along its forward axis (negative behind it).
//
// The main camera (Camera::main) is the first enabled camera on an object tagged
// kMainTag, or else the first enabled camera, in the order they were enabled.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/camera/Ray.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class World;

class Camera : public Component {
    ENGINE_COMPONENT(Camera)

  public:
    // The tag that marks the main camera's object.
    static constexpr const char* kMainTag = "MainCamera";

    // The world's main camera, or null when no camera is enabled.
    static Camera* main(World& world);

    float fieldOfView() const { return fieldOfView_; }  // vertical, in degrees
    void setFieldOfView(float degrees);                 // clamped to [1, 179]
    float nearClip() const { return near_; }            // nearest drawn depth
    float farClip() const { return far_; }              // farthest drawn depth
    // Sets the drawn depth range; near stays above 0 and far beyond near.
    void setClipPlanes(float nearClip, float farClip);
    Color backgroundColor() const { return background_; }          // fills the screen first
    void setBackgroundColor(Color color) { background_ = color; }  // sets the fill
    // Screen width over height.
    float aspect() const;

    // Pixels (x, y) and depth (z) of a world point.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The world point at pixels (x, y) and depth z.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // The ray from the near plane through pixel `screen`, away from the camera.
    Ray screenPointToRay(Vec2 screen) const;

    // Fields in files: fieldOfView, nearClip, farClip, backgroundColor.
    static void describe(FieldTable<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView_);
        f.field("nearClip", &Camera::near_);
        f.field("farClip", &Camera::far_);
        f.field("backgroundColor", &Camera::background_);
    }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    Vec2 screenSize() const;
    float halfHeightAtUnitDepth() const;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Color background_{0.2f, 0.3f, 0.45f, 1.0f};
};

}  // namespace engine
