/*
 * Sizes and places the root of a UI tree, stretched over the screen or standing in the scene as a
 * panel. scale() and size() derive canvas units from the screen and the reference resolution,
 * frame() adds the pivot, and worldMatrix() and canvasPoint() convert between those units and
 * world space. The setters and onCreate() check the fields by the same rules, because scale()
 * divides by the reference sides. The UISystem is told of the canvas in onEnable() and
 * onDisable(), and of layout changes through markUIDirty().
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// NaN fails both comparisons, so it is rejected along with zero and negative sides.
bool validResolution(Vec2 r) {
    return r.x > 0.0f && r.y > 0.0f;
}
// std::clamp would let NaN through, so NaN becomes 0 (match the width) first.
float clampedMatch(float match) {
    return std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
}
bool knownMode(CanvasRenderMode mode) {
    return mode == CanvasRenderMode::ScreenSpace || mode == CanvasRenderMode::WorldSpace;
}
// Where a frame's children measure from: canvas units from the bottom-left corner.
Vec2 originOf(const RectFrame& frame) {
    // A centred 1080 x 1920 frame gives (540, 960); a screen canvas, with pivot zero, gives (0,
    // 0).
    return {frame.pivot.x * frame.size.x, frame.pivot.y * frame.size.y};
}
}  // namespace

void Canvas::setReferenceResolution(Vec2 resolution) {
    if (!validResolution(resolution)) {
        world().log().error("Canvas.referenceResolution must be positive on both sides; kept " +
                                std::to_string(referenceResolution_.x) + " x " +
                                std::to_string(referenceResolution_.y),
                            object().name());
        return;
    }
    referenceResolution_ = resolution;
    markUIDirty();
}

void Canvas::setMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = clampedMatch(match);
    markUIDirty();
}

void Canvas::setSortOrder(int order) {
    sortOrder_ = order;
    markUIDirty();
}

void Canvas::setRenderMode(CanvasRenderMode mode) {
    if (!knownMode(mode)) {
        world().log().error("Canvas.renderMode " + std::to_string(static_cast<int>(mode)) +
                                " is neither 0 (screen) nor 1 (world); kept " +
                                std::to_string(static_cast<int>(renderMode_)),
                            object().name());
        return;
    }
    renderMode_ = mode;
    // A canvas under a parent may just have become a screen canvas; this only logs, and the new
    // mode stays.
    checkPlacement();
    markUIDirty();
}

float Canvas::scale() const {
    if (isWorldSpace()) {
        return 1.0f;
    }
    const Screen& screen = Screen::of(world());
    float byWidth = std::log2(static_cast<float>(screen.width()) / referenceResolution_.x);
    float byHeight = std::log2(static_cast<float>(screen.height()) / referenceResolution_.y);
    // Blends the exponents, not the ratios: a 2160 x 1920 screen on a 1080 x 1920 reference gives
    // 1 and 0, so match 0.5 yields 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight_);
}

Vec2 Canvas::size() const {
    if (isWorldSpace()) {
        return referenceResolution_;
    }
    const Screen& screen = Screen::of(world());
    float s = scale();
    return {static_cast<float>(screen.width()) / s, static_cast<float>(screen.height()) / s};
}

PixelRect Canvas::screenRect() const {
    const Screen& screen = Screen::of(world());
    return {0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

RectFrame Canvas::frame() const {
    Vec2 pivot = isWorldSpace() ? Vec2{0.5f, 0.5f} : Vec2{0.0f, 0.0f};
    return {size(), pivot};
}

Mat4 Canvas::worldMatrix(const Camera* camera) const {
    const Transform& t = transform();
    bool turn = isWorldSpace() && faceCamera_ && camera != nullptr;
    Quat rotation = turn ? camera->transform().rotation() : t.rotation();
    Vec2 origin = originOf(frame());
    // The rect matrix applies first, moving the origin from the corner to the pivot, so a world
    // canvas turns and scales about its centre.
    return Mat4::pose(t.position(), rotation, t.lossyScale()) *
           Mat4::rect(-origin.x, -origin.y, 1.0f, 1.0f);
}

Vec3 Canvas::canvasPoint(Vec3 world) const {
    Vec3 local = transform().inverseTransformPoint(world);
    Vec2 origin = originOf(frame());
    return {local.x + origin.x, local.y + origin.y, local.z};
}

void Canvas::refresh() {
    if (isWorldSpace()) {
        return;  // the game's transform places a world canvas
    }
    Transform& t = transform();
    float s = scale();
    Vec3 scale3{s, s, 1.0f};
    // Writes only on a difference, so repeated calls on an unchanged screen leave the transform
    // alone.
    if (!(t.localScale() == scale3)) {
        t.setLocalScale(scale3);
    }
    if (!(t.localPosition() == Vec3::zero())) {
        t.setLocalPosition(Vec3::zero());
    }
}

void Canvas::markUIDirty() {
    if (UISystem* ui = world().system<UISystem>()) {
        ui->markDirty();
    }
}

void Canvas::onCreate() {
    // Scene files set the fields without going through the setters, so the checks are repeated
    // here, with defaults in place of a previous value to keep.
    if (!validResolution(referenceResolution_)) {
        world().log().error(
            "Canvas.referenceResolution must be positive on both sides; using 1080 x 1920",
            object().name());
        referenceResolution_ = {static_cast<float>(Screen::kDefaultWidth),
                                static_cast<float>(Screen::kDefaultHeight)};
    }
    matchWidthOrHeight_ = clampedMatch(matchWidthOrHeight_);
    if (!knownMode(renderMode_)) {
        world().log().error("Canvas.renderMode " + std::to_string(static_cast<int>(renderMode_)) +
                                " is neither 0 (screen) nor 1 (world); using 0 (fix the value "
                                "in the file)",
                            object().name());
        renderMode_ = CanvasRenderMode::ScreenSpace;
    }
}

void Canvas::onFirstFrame() {
    // Checked here, not at creation, so code that adds a canvas to a gate has set
    // it to world space by then.
    checkPlacement();
}

void Canvas::checkPlacement() {
    // A world canvas may hang anywhere (on a gate, a crate); a screen canvas owns
    // its transform and must not inherit a parent's pose.
    if (!isWorldSpace() && transform().parent() != nullptr) {
        world().log().error("Canvas is not on a root object; move it to the scene root",
                            object().name());
    }
}

void Canvas::onEnable() {
    UISystem::of(world()).addCanvas(*this);
}

void Canvas::onDisable() {
    // The system is looked up as a pointer and may be null here, in which case there is no list to
    // leave.
    if (UISystem* ui = world().system<UISystem>()) {
        ui->removeCanvas(*this);
    }
}

}  // namespace engine
