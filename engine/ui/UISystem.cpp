/*
 * Builds the hit and draw lists from the canvases, in one pass for the screen and one for the
 * world, and routes the primary pointer's events through the result. Both passes sort the one
 * canvas list, place rects from parent to child and append entries in paint order, so hit tests
 * read the same lists backwards. The object that took a press is remembered between events and
 * receives the drags and the release wherever the pointer has gone. Objects that game code may
 * destroy are held as Refs and tested again after hooks have run.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {
// The widgets on a canvas object (which has no UIRect to keep them), into `out`.
void widgetsOf(const SceneObject& object, std::vector<Ref<Widget>>& out) {
    // One buffer serves every canvas of a pass, so the previous canvas's widgets have to go first;
    // clearing keeps its capacity.
    out.clear();
    for (const auto& c : object.components()) {
        if (auto* w = dynamic_cast<Widget*>(c.get())) {
            out.emplace_back(w);
        }
    }
}

// Applies the same test that send uses to pick its receivers, so an object chosen here has a
// widget to receive the event.
bool handlesPointer(const SceneObject& object) {
    for (const auto& c : object.components()) {
        auto* w = dynamic_cast<const Widget*>(c.get());
        if (w != nullptr && w->isActiveAndEnabled() && w->handlesPointer()) {
            return true;
        }
    }
    return false;
}

// The topmost entry of hits[begin, end) over `point`.
template <class Hits>
SceneObject* topmostIn(const Hits& hits, std::size_t begin, std::size_t end, Vec2 point) {
    // The index stays one above the entry it reads, so the unsigned count cannot wrap below zero:
    // for begin 2 and end 5 the entries read are 4, 3 and 2.
    for (std::size_t i = end; i > begin; --i) {
        if (hits[i - 1].rect.contains(point)) {
            // An object destroyed since the last pass still has its entry here; the scan then goes
            // on to whatever lies under it.
            if (SceneObject* object = hits[i - 1].object.get()) {
                return object;
            }
        }
    }
    return nullptr;
}

// Where a camera ray meets a world canvas: how far along the ray, and the spot in
// canvas units.
struct PanelHit {
    float distance;
    Vec2 point;
};

std::optional<PanelHit> meetPanel(const Canvas& canvas, const Camera& camera, const Ray& ray) {
    constexpr float kAlongTheRay = 1e-6f;  // |cos| of a ray that grazes the plane
    Mat4 toWorld = canvas.worldMatrix(&camera);
    Vec3 across = toWorld.transformVector({1, 0, 0});
    Vec3 up = toWorld.transformVector({0, 1, 0});
    Vec3 normal = cross(across, up);
    if (normal.sqrLength() == 0.0f) {
        return std::nullopt;  // a flattened canvas has no plane
    }
    normal = normal.normalized();
    float facing = dot(normal, ray.direction);
    // Only the size of the cosine matters, not its sign, so a panel can also be met from its back.
    if (std::abs(facing) < kAlongTheRay) {
        return std::nullopt;
    }
    Vec3 corner = toWorld.transformPoint({0, 0, 0});
    float distance = dot(normal, corner - ray.origin) / facing;
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (!(distance >= 0.0f)) {
        return std::nullopt;  // behind the near plane, or behind the camera
    }
    Vec3 at = ray.point(distance);
    const Transform& eye = camera.transform();
    // The far clip is compared with depth along the camera's forward axis, not with the distance
    // along the ray: a ray 60 degrees off that axis that travels 100 units reaches a depth of only
    // 50.
    if (dot(at - eye.position(), eye.forward()) > camera.farClip()) {
        return std::nullopt;  // not drawn, so not touched
    }
    // The axes of a pose are square to each other, so each projects on its own; no
    // full inverse, which a panel flattened along its depth (z scale 0) would lack.
    Vec3 offset = at - corner;
    // Dividing by the squared length removes the canvas scale: with an across vector 0.01 long, a
    // spot 2 world units from the corner gives 2 * 0.01 / 0.0001 = 200 canvas units.
    return PanelHit{distance,
                    {dot(offset, across) / across.sqrLength(), dot(offset, up) / up.sqrLength()}};
}
}  // namespace

UISystem& UISystem::of(World& world) {
    if (UISystem* ui = world.system<UISystem>()) {
        return *ui;
    }
    Pointer::of(world);  // the pointer's state must be applied before the UI reads it
    return world.addSystem<UISystem>(world);
}

// ==== Canvases and focus ====

void UISystem::addCanvas(Canvas& canvas) {
    canvases_.push_back(Ref<Canvas>(canvas));
    markDirty();
}

void UISystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, Ref<Canvas>(canvas));
    markDirty();
}

TextInput* UISystem::focusedInput() const {
    return focused_.get();
}

void UISystem::focus(TextInput* input) {
    TextInput* current = focused_.get();
    if (current == input) {
        return;
    }
    // The new focus is stored before the old edit ends, so code run by endEdit that asks for the
    // focused input already sees the new one.
    focused_ = Ref<TextInput>(input);
    if (current != nullptr) {
        current->endEdit();
    }
    if (input != nullptr) {
        input->focused_ = true;
    }
}

// ==== Layout ====

void UISystem::layoutNow() {
    layoutScreen();
    layoutWorld();
}

void UISystem::sortCanvases() {
    // Dropping dead canvases here is what lets the sort below and both layout passes dereference
    // the entries without a null check.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // A stable insertion sort in place: a handful of canvases, nearly always in
    // order already, and no buffer to allocate every pass.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        Ref<Canvas> moving = canvases_[i];
        const int order = moving->sortOrder();
        std::size_t j = i;
        // The strict comparison keeps canvases of equal order in the order they were added: 0, 5,
        // 5, 2 becomes 0, 2, 5, 5, with the two fives not swapped.
        for (; j > 0 && canvases_[j - 1]->sortOrder() > order; --j) {
            canvases_[j] = canvases_[j - 1];
        }
        canvases_[j] = moving;
    }
}

void UISystem::layoutScreen() {
    // Cleared before the work starts, so a change marked during the pass leaves the flag set and
    // the next hit test lays out again.
    screenDirty_ = false;
    const Screen& screen = Screen::of(*world_);
    laidOutFor_ = {screen.width(), screen.height(), screen.safeArea()};
    hits_.clear();
    draws_.clear();
    sortCanvases();
    Lists lists{draws_, hits_, nullptr};
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas& canvas = *ref;
        if (canvas.isWorldSpace()) {
            continue;
        }
        canvas.refresh();
        widgetsOf(canvas.object(), canvasWidgets_);
        // The canvas's own widgets are collected before its children, which puts them at the
        // bottom of that canvas.
        collect(canvasWidgets_, canvas.screenRect(), canvas.object(), lists);
        layoutChildren(canvas.transform(), canvas.frame(), lists);
    }
}

void UISystem::layoutWorld() {
    worldDirty_ = false;
    worldHits_.clear();
    panels_.clear();
    worldDraws_.clear();
    sortCanvases();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas& canvas = *ref;
        if (!canvas.isWorldSpace()) {
            continue;
        }
        Lists lists{worldDraws_, worldHits_, &canvas};
        std::size_t begin = worldHits_.size();
        Vec2 size = canvas.size();
        widgetsOf(canvas.object(), canvasWidgets_);
        // The area starts at zero because meetPanel measures its point from the canvas's
        // bottom-left corner.
        collect(canvasWidgets_, {0.0f, 0.0f, size.x, size.y}, canvas.object(), lists);
        layoutChildren(canvas.transform(), canvas.frame(), lists);
        // Each panel is a slice of the shared hit list: if the first canvas adds 3 hits and the
        // second 2, the slices are [0, 3) and [3, 5). A canvas without hits gets no panel and
        // costs the hit test nothing.
        if (worldHits_.size() > begin) {
            panels_.push_back({ref, begin, worldHits_.size()});
        }
    }
}

// Places each child, collects its widgets, then recurses. The order matters, since the child's
// frame is only current once place has run. An inactive child, or one without a UIRect, is skipped
// with everything below it.
void UISystem::layoutChildren(Transform& parent, const RectFrame& frame, Lists& lists) {
    Handle parentObject = parent.object().handle();
    for (Transform* child : parent.children()) {
        SceneObject& object = child->object();
        if (!object.activeInHierarchy()) {
            continue;  // laid out when it is enabled again
        }
        UIRect* rect = object.getComponent<UIRect>();
        if (rect == nullptr) {
            continue;
        }
        rect->place(frame, parentObject);
        PixelRect area = lists.world ? rect->canvasRect(*lists.world) : rect->screenRect();
        collect(rect->widgets(), area, object, lists);
        layoutChildren(*child, rect->frame(), lists);
    }
}

void UISystem::collect(const std::vector<Ref<Widget>>& widgets, const PixelRect& rect,
                       SceneObject& object, Lists& lists) {
    // Marks where this object's items begin, so that only they are tagged with the world canvas
    // below.
    std::size_t first = lists.draws.size();
    bool catches = false;
    for (const Ref<Widget>& ref : widgets) {
        Widget* w = ref.get();
        if (w != nullptr && w->isActiveAndEnabled()) {
            w->addDrawItems(lists.draws, rect);
            catches = catches || w->catchesPointer();
        }
    }
    if (lists.world != nullptr) {
        for (std::size_t i = first; i < lists.draws.size(); ++i) {
            lists.draws[i].canvas = Ref<Canvas>(lists.world);
        }
    }
    // An object gets a single hit entry however many of its widgets catch the pointer.
    if (catches) {
        lists.hits.push_back({rect, Ref<SceneObject>(object)});
    }
}

// Lays out without looking at the dirty flag, because tweens move widgets without setting it. The
// returned list is the member itself, so the next screen pass rewrites it.
const std::vector<UIDrawItem>& UISystem::drawList() {
    layoutScreen();
    return draws_;
}

const std::vector<UIDrawItem>& UISystem::worldDrawList() {
    layoutWorld();
    return worldDraws_;
}

// ==== Hit tests ====

SceneObject* UISystem::hitTest(Vec2 screenPoint) {
    if (screenDirty_) {
        layoutScreen();
    }
    // A hit on the screen returns before the world lists are checked, so they may stay out of date
    // until a point misses the screen canvases.
    if (SceneObject* object = topmostIn(hits_, 0, hits_.size(), screenPoint)) {
        return object;
    }
    if (worldDirty_) {
        layoutWorld();
    }
    return panels_.empty() ? nullptr : worldHitTest(screenPoint);
}

SceneObject* UISystem::worldHitTest(Vec2 screenPoint) {
    const Camera* camera = Camera::main(*world_);
    if (camera == nullptr) {
        return nullptr;
    }
    Ray ray = camera->screenPointToRay(screenPoint);
    SceneObject* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (const Panel& panel : panels_) {
        const Canvas* canvas = panel.canvas.get();
        std::optional<PanelHit> hit =
            canvas != nullptr ? meetPanel(*canvas, *camera, ray) : std::nullopt;
        // On equal distances the canvas earlier in sort order is kept.
        if (!hit || hit->distance >= nearest) {
            continue;
        }
        // The nearest distance shrinks only when a widget is found, so a gap in a close panel lets
        // the pointer through: with panels at 3 and 5 and no widget at the spot on the first, the
        // second can still win.
        if (SceneObject* object = topmostIn(worldHits_, panel.begin, panel.end, hit->point)) {
            best = object;
            nearest = hit->distance;
        }
    }
    return best;
}

bool UISystem::pointerOverUI() {
    const Pointer& pointer = Pointer::of(*world_);
    if (!pointer.held() && !pointer.releasedThisFrame()) {
        return false;
    }
    return hitTest(pointer.position()) != nullptr;
}

// ==== Pointer dispatch ====

void UISystem::onInput(World& world) {
    const Pointer& pointer = Pointer::of(world);
    if (needsLayout(pointer)) {
        layoutNow();
    }
    // The layout above serves the whole batch; if a handler marks the lists, the hit test of a
    // later event lays out again.
    for (const PointerEvent& event : pointer.primaryEvents()) {
        dispatch(event);
    }
}

bool UISystem::needsLayout(const Pointer& pointer) const {
    if (screenDirty_ || worldDirty_) {
        return true;
    }
    // Tweens move widgets without marking anything: while the finger is on the
    // screen the hit rects are taken fresh, as a press or pointerOverUI reads them.
    if (pointer.held() || !pointer.primaryEvents().empty()) {
        return true;
    }
    const Screen& screen = Screen::of(*world_);
    return !(laidOutFor_ == ScreenShape{screen.width(), screen.height(), screen.safeArea()});
}

void UISystem::dispatch(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEventKind::Down:
            press(event);
            break;
        case PointerEventKind::Move:
            if (SceneObject* target = pressed_.get()) {
                send(*target, event, &Widget::handlePointerDrag, "handlePointerDrag");
            }
            break;
        case PointerEventKind::Up:
            release(event);
            break;
    }
}

void UISystem::press(const PointerEvent& event) {
    SceneObject* target = handlerAt(event.position);
    // A press on the focused input's own object keeps the edit going.
    if (TextInput* input = focused_.get(); input != nullptr && &input->object() != target) {
        focus(nullptr);  // a press anywhere else ends the edit
    }
    // Stored even when null, so the drags and release that follow a press on empty space reach
    // nobody.
    pressed_ = Ref<SceneObject>(target);
    if (target != nullptr) {
        send(*target, event, &Widget::handlePointerDown, "handlePointerDown");
    }
}

void UISystem::release(const PointerEvent& event) {
    SceneObject* target = pressed_.get();
    // Cleared before any hook runs, so the press is already over for whatever the hooks set off.
    pressed_ = nullptr;
    if (target == nullptr) {
        return;
    }
    Ref<SceneObject> keep(target);
    send(*target, event, &Widget::handlePointerUp, "handlePointerUp");
    // The release hook may destroy the object, which empties the Ref and drops the click. The
    // handler is looked up after that hook, and a pointer that left and came back still clicks.
    if (keep && handlerAt(event.position) == keep.get()) {
        send(*target, event, &Widget::handlePointerClick, "handlePointerClick");
    }
}

// A hit object may catch the pointer without handling it, so the search climbs to the nearest
// ancestor that does. The canvas object itself is still tested before the climb stops.
SceneObject* UISystem::handlerAt(Vec2 screenPoint) {
    SceneObject* hit = hitTest(screenPoint);
    for (Transform* t = hit ? &hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        SceneObject& object = t->object();
        if (handlesPointer(object)) {
            return &object;
        }
        if (object.getComponent<Canvas>() != nullptr) {
            break;  // the pointer never leaves its canvas
        }
    }
    return nullptr;
}

void UISystem::send(SceneObject& target, const PointerEvent& event, Hook hook,
                    const char* hookName) {
    // Handlers may add or destroy components; take the receivers first. The kept
    // list is borrowed, so a handler that sends again gets a list of its own.
    std::vector<Ref<Widget>> receivers = std::move(receivers_);
    receivers.clear();
    for (const auto& c : target.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (w != nullptr && w->isActiveAndEnabled() && w->handlesPointer()) {
            receivers.emplace_back(w);
        }
    }
    for (const Ref<Widget>& ref : receivers) {
        Widget* w = ref.get();
        // An earlier receiver's hook may have destroyed or disabled this widget during the same
        // event.
        if (w == nullptr || !w->isActiveAndEnabled()) {
            continue;
        }
        // Exceptions are caught for each widget, so one that throws neither silences the rest nor
        // prevents the list from being handed back.
        try {
            (w->*hook)(event);
        } catch (const std::exception& e) {
            logThrow(ref, hookName, e.what());
        } catch (...) {
            logThrow(ref, hookName, "a non-standard exception");
        }
    }
    receivers_ = std::move(receivers);
}

void UISystem::logThrow(const Ref<Widget>& widget, const char* hookName, const char* what) {
    // The hook may have destroyed its own widget before throwing.
    Widget* alive = widget.get();
    std::string type = alive ? alive->typeName() : "Widget";
    world_->log().error(type + "." + hookName + " threw: " + what,
                        alive ? alive->object().name() : std::string_view{});
}

}  // namespace engine
