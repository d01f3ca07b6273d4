/*
 * Keeps each world's enabled cameras in a list and converts points between world space and screen
 * pixels. Enabling a camera adds it to its world's CameraList and disabling removes it, and main()
 * picks from that list. Both conversions scale the view's half-height at unit depth by the point's
 * depth to find the extent that maps to the screen's edges, and picking rays are built from the
 * screen-to-world one.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"

namespace engine {

namespace {

// The enabled cameras of one world, in the order they were enabled.
class CameraList final : public System {
  public:
    static CameraList& of(World& world) {
        if (CameraList* list = world.system<CameraList>()) {
            return *list;
        }
        return world.addSystem<CameraList>();
    }
    void add(const Camera& camera) { cameras_.emplace_back(camera); }
    void remove(const Camera& camera) { std::erase(cameras_, Ref<Camera>(camera)); }
    // A tagged camera wins wherever it stands: with untagged A enabled before tagged B, B is
    // returned. Refs that give null are skipped.
    Camera* main() const {
        Camera* first = nullptr;
        for (const Ref<Camera>& ref : cameras_) {
            Camera* camera = ref.get();
            if (camera == nullptr) {
                continue;
            }
            if (camera->object().compareTag(Camera::kMainTag)) {
                return camera;
            }
            first = first != nullptr ? first : camera;
        }
        return first;
    }

  private:
    std::vector<Ref<Camera>> cameras_;
};

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;  // radians per degree

}  // namespace

Camera* Camera::main(World& world) {
    return CameraList::of(world).main();
}

void Camera::onEnable() {
    CameraList::of(world()).add(*this);
}

void Camera::onDisable() {
    CameraList::of(world()).remove(*this);
}

void Camera::setFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setClipPlanes(float nearClip, float farClip) {
    // near_ is settled first because far_ is measured from it: (0, 0) becomes 0.001 and 0.002.
    near_ = std::max(nearClip, 0.001f);
    far_ = std::max(farClip, near_ + 0.001f);
}

Vec2 Camera::screenSize() const {
    const Screen& screen = Screen::of(world());
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

float Camera::aspect() const {
    Vec2 size = screenSize();
    return size.x / size.y;
}

float Camera::halfHeightAtUnitDepth() const {
    // Clamped here too because describe() binds the field directly, bypassing setFieldOfView(). At
    // 90 degrees the result is tan(45 degrees) = 1.
    return std::tan(std::clamp(fieldOfView_, 1.0f, 179.0f) * 0.5f * kDegrees);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 view = t.rotation().inverse().rotate(world - t.position());
    Vec2 size = screenSize();
    float halfY = halfHeightAtUnitDepth() * view.z;
    float halfX = halfY * aspect();
    // At the camera's own depth the divisions below would be by zero, so the screen's centre is
    // returned.
    if (halfY == 0.0f) {
        return {size.x * 0.5f, size.y * 0.5f, 0.0f};
    }
    // view.x / halfX is -1 at the left edge and 1 at the right: 0.5 on a screen 800 wide gives
    // 600. Behind the camera both halves are negative, which mirrors x and y.
    return {(view.x / halfX + 1.0f) * 0.5f * size.x, (view.y / halfY + 1.0f) * 0.5f * size.y,
            view.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec2 size = screenSize();
    float halfY = halfHeightAtUnitDepth() * screen.z;
    float halfX = halfY * aspect();
    Vec3 view{(screen.x / size.x * 2.0f - 1.0f) * halfX, (screen.y / size.y * 2.0f - 1.0f) * halfY,
              screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation().rotate(view);
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 start = screenToWorldPoint({screen.x, screen.y, near_});
    Vec3 along = screenToWorldPoint({screen.x, screen.y, near_ + 1.0f}) - start;
    return {start, along.normalized()};
}

}  // namespace engine
