/*
 * Places rects from their anchors, pivot, size and position, and converts the result to screen or
 * canvas rectangles. Changing one of these fields calls relayout(), which places the ancestors
 * down from the canvas, then this rect, then the rects below it, and marks the UI dirty. Without
 * an unbroken chain of rects up to a canvas, nothing is placed. Once a rect is placed its
 * transform holds the position, so moves made directly on the transform are kept.
 */
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {
Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
float over(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
}  // namespace

// ==== Fields ====

void UIRect::setAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    relayout();
}

void UIRect::setPivot(Vec2 pivot) {
    pivot_ = pivot;
    relayout();
}

Vec2 UIRect::position() const {
    // Until a layout places the rect, the transform does not reflect position_ yet.
    if (!placed_) {
        return position_;
    }
    Vec3 local = transform().localPosition();
    return Vec2{local.x, local.y} - anchorPoint_;
}

void UIRect::setPosition(Vec2 position) {
    position_ = position;
    placed_ = false;  // the next layout places the pivot from position_
    relayout();
}

void UIRect::setSize(Vec2 size) {
    size_ = size;
    relayout();
}

// ==== Screen pixels ====

PixelRect UIRect::screenRect() const {
    Vec3 p = transform().position();
    Vec3 s = transform().lossyScale();
    return rectAt({p.x, p.y}, {s.x, s.y});
}

PixelRect UIRect::canvasRect(const Canvas& canvas) const {
    Vec3 p = canvas.canvasPoint(transform().position());
    // The scale between this rect and its canvas: the canvas's own (world units per
    // canvas unit) is divided out.
    Vec3 s = transform().lossyScale();
    Vec3 c = canvas.transform().lossyScale();
    return rectAt({p.x, p.y}, {over(s.x, c.x), over(s.y, c.y)});
}

PixelRect UIRect::rectAt(Vec2 pivotPoint, Vec2 scale) const {
    // With width 100, scale -1, pivot 0.25 and the pivot at x = 50, w is -100 and x is 75, so the
    // returned rect runs from -25 to 75.
    float w = rectSize_.x * scale.x;
    float h = rectSize_.y * scale.y;
    float x = pivotPoint.x - pivot_.x * w;
    float y = pivotPoint.y - pivot_.y * h;
    // A mirrored (negative) scale flips the rect over its pivot.
    return {std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h)};
}

Vec2 UIRect::screenPosition() const {
    Vec3 p = transform().position();
    return {p.x, p.y};
}

void UIRect::setScreenPosition(Vec2 screenPoint) {
    relayout();  // a rect not yet placed is placed first, so the move is not overwritten
    Transform& t = transform();
    t.setPosition({screenPoint.x, screenPoint.y, t.position().z});
}

// ==== Layout ====

void UIRect::place(const RectFrame& parent, Handle parentObject) {
    // Works in the parent's local space, whose origin is the parent's pivot. A 200x100 parent with
    // pivot (0.5, 0.5) starts at (-100, -50). Anchors (0, 0) to (1, 0) span (200, 0), and size_
    // (-20, 30) gives a 180x30 rect. With pivot (0.5, 0) the anchor point is (0, -50), and
    // position (0, 10) puts the pivot at (0, -40).
    Vec2 parentMin = times(parent.pivot, parent.size) * -1.0f;
    Vec2 spanMin = parentMin + times(anchorMin_, parent.size);
    Vec2 span = times(anchorMax_ - anchorMin_, parent.size);
    rectSize_ = {std::max(0.0f, span.x + size_.x), std::max(0.0f, span.y + size_.y)};
    Vec2 anchorPoint = spanMin + times(span, pivot_);

    Vec3 local = transform().localPosition();
    Vec2 current{local.x, local.y};
    Vec2 target = current;
    // A placed rect under the same parent keeps its offset: an anchor point going from 0 to 50
    // moves x from 10 to 60.
    if (!placed_) {
        target = anchorPoint + position_;
    } else if (parentObject == parent_ && !(anchorPoint == anchorPoint_)) {
        target = current + (anchorPoint - anchorPoint_);  // follow the moved anchor point
    }
    // A new parent keeps the transform as it was set (setParent decides the pose).
    position_ = target - anchorPoint;
    // Remembered so the next layout can tell how far the anchor point moved and whether the parent
    // changed.
    anchorPoint_ = anchorPoint;
    parent_ = parentObject;
    placed_ = true;
    if (!(target == current)) {
        transform().setLocalPosition({target.x, target.y, local.z});
    }
}

void UIRect::relayout() {
    if (object().isTemplate()) {
        return;  // templates keep their file values; their copies are laid out
    }
    if (placeSelf()) {
        placeChildren();
    }
    markUIDirty();
}

bool UIRect::placeSelf() {
    std::optional<RectFrame> frame = parentFrame();
    if (!frame) {
        return false;
    }
    place(*frame, transform().parent()->object().handle());
    return true;
}

std::optional<RectFrame> UIRect::parentFrame() {
    Transform* parent = transform().parent();
    if (parent == nullptr) {
        return std::nullopt;
    }
    SceneObject& above = parent->object();
    if (Canvas* canvas = above.getComponent<Canvas>()) {
        canvas->refresh();
        return canvas->frame();
    }
    // Recurses upward, so an ancestor is placed before its frame is read; one failure stops the
    // whole chain.
    if (UIRect* rect = above.getComponent<UIRect>(); rect != nullptr && rect->placeSelf()) {
        return rect->frame();
    }
    return std::nullopt;
}

// Goes top down, since a child's place depends on this rect's size. A child object without a rect
// ends the descent, so rects below it are not reached.
void UIRect::placeChildren() {
    for (Transform* child : transform().children()) {
        if (UIRect* rect = child->object().getComponent<UIRect>()) {
            rect->place(frame(), object().handle());
            rect->placeChildren();
        }
    }
}

const std::vector<Ref<Widget>>& UIRect::widgets() {
    if (widgets_->stale) {
        widgets_->stale = false;
        widgets_->items.clear();
        for (const auto& c : object().components()) {
            if (auto* w = dynamic_cast<Widget*>(c.get())) {
                widgets_->items.emplace_back(w);
            }
        }
    }
    return widgets_->items;
}

void UIRect::markUIDirty() {
    if (UISystem* ui = world().system<UISystem>()) {
        ui->markDirty();
    }
}

// ==== Lifecycle ====

void UIRect::onEnable() {
    relayout();
}

void UIRect::onDisable() {
    markUIDirty();
}

}  // namespace engine
