#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
bool validResolution(Vec2 r) {
    return r.x > 0.0f && r.y > 0.0f;
}
float clampedMatch(float match) {
    return std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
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

float Canvas::scale() const {
    const Screen& screen = Screen::of(world());
    float byWidth = std::log2(static_cast<float>(screen.width()) / referenceResolution_.x);
    float byHeight = std::log2(static_cast<float>(screen.height()) / referenceResolution_.y);
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight_);
}

Vec2 Canvas::size() const {
    const Screen& screen = Screen::of(world());
    float s = scale();
    return {static_cast<float>(screen.width()) / s, static_cast<float>(screen.height()) / s};
}

PixelRect Canvas::screenRect() const {
    const Screen& screen = Screen::of(world());
    return {0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

void Canvas::refresh() {
    Transform& t = transform();
    float s = scale();
    Vec3 scale3{s, s, 1.0f};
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
    if (!validResolution(referenceResolution_)) {
        world().log().error(
            "Canvas.referenceResolution must be positive on both sides; using 1080 x 1920",
            object().name());
        referenceResolution_ = {static_cast<float>(Screen::kDefaultWidth),
                                static_cast<float>(Screen::kDefaultHeight)};
    }
    matchWidthOrHeight_ = clampedMatch(matchWidthOrHeight_);
    if (transform().parent() != nullptr) {
        world().log().error("Canvas is not on a root object; move it to the scene root",
                            object().name());
    }
}

void Canvas::onEnable() {
    UISystem::of(world()).addCanvas(*this);
}

void Canvas::onDisable() {
    if (UISystem* ui = world().system<UISystem>()) {
        ui->removeCanvas(*this);
    }
}

}  // namespace engine
