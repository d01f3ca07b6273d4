#include "engine/ui/UISystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/input/Pointer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {
// The widgets on a canvas object (which has no UIRect to keep them).
std::vector<Ref<Widget>> widgetsOf(const SceneObject& object) {
    std::vector<Ref<Widget>> out;
    for (const auto& c : object.components()) {
        if (auto* w = dynamic_cast<Widget*>(c.get())) {
            out.emplace_back(w);
        }
    }
    return out;
}

bool handlesPointer(const SceneObject& object) {
    for (const auto& c : object.components()) {
        auto* w = dynamic_cast<const Widget*>(c.get());
        if (w != nullptr && w->isActiveAndEnabled() && w->handlesPointer()) {
            return true;
        }
    }
    return false;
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
    dirty_ = true;
}

void UISystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, Ref<Canvas>(canvas));
    dirty_ = true;
}

TextInput* UISystem::focusedInput() const {
    return focused_.get();
}

void UISystem::focus(TextInput* input) {
    TextInput* current = focused_.get();
    if (current == input) {
        return;
    }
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
    dirty_ = false;
    hits_.clear();
    draws_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const auto& a, const auto& b) { return a->sortOrder() < b->sortOrder(); });
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas& canvas = *ref;
        canvas.refresh();
        collect(widgetsOf(canvas.object()), canvas.screenRect(), canvas.object());
        layoutChildren(canvas.transform(), canvas.frame());
    }
}

void UISystem::layoutChildren(Transform& parent, const RectFrame& frame) {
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
        collect(rect->widgets(), rect->screenRect(), object);
        layoutChildren(*child, rect->frame());
    }
}

void UISystem::collect(const std::vector<Ref<Widget>>& widgets, const PixelRect& rect,
                       SceneObject& object) {
    bool catches = false;
    for (const Ref<Widget>& ref : widgets) {
        Widget* w = ref.get();
        if (w != nullptr && w->isActiveAndEnabled()) {
            w->addDrawItems(draws_, rect);
            catches = catches || w->catchesPointer();
        }
    }
    if (catches) {
        hits_.push_back({rect, Ref<SceneObject>(object)});
    }
}

const std::vector<UIDrawItem>& UISystem::drawList() {
    layoutNow();
    return draws_;
}

// ==== Hit tests ====

SceneObject* UISystem::hitTest(Vec2 screenPoint) {
    if (dirty_) {
        layoutNow();
    }
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (it->rect.contains(screenPoint)) {
            if (SceneObject* object = it->object.get()) {
                return object;
            }
        }
    }
    return nullptr;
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
    layoutNow();
    for (const PointerEvent& event : Pointer::of(world).primaryEvents()) {
        dispatch(event);
    }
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
    if (TextInput* input = focused_.get(); input != nullptr && &input->object() != target) {
        focus(nullptr);  // a press anywhere else ends the edit
    }
    pressed_ = Ref<SceneObject>(target);
    if (target != nullptr) {
        send(*target, event, &Widget::handlePointerDown, "handlePointerDown");
    }
}

void UISystem::release(const PointerEvent& event) {
    SceneObject* target = pressed_.get();
    pressed_ = nullptr;
    if (target == nullptr) {
        return;
    }
    Ref<SceneObject> keep(target);
    send(*target, event, &Widget::handlePointerUp, "handlePointerUp");
    if (keep && handlerAt(event.position) == keep.get()) {
        send(*target, event, &Widget::handlePointerClick, "handlePointerClick");
    }
}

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
    // Handlers may add or destroy components; take the receivers first.
    std::vector<Ref<Widget>> receivers;
    for (const auto& c : target.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (w != nullptr && w->isActiveAndEnabled() && w->handlesPointer()) {
            receivers.emplace_back(w);
        }
    }
    for (const Ref<Widget>& ref : receivers) {
        Widget* w = ref.get();
        if (w == nullptr || !w->isActiveAndEnabled()) {
            continue;
        }
        try {
            (w->*hook)(event);
        } catch (const std::exception& e) {
            logThrow(ref, hookName, e.what());
        } catch (...) {
            logThrow(ref, hookName, "a non-standard exception");
        }
    }
}

void UISystem::logThrow(const Ref<Widget>& widget, const char* hookName, const char* what) {
    // The hook may have destroyed its own widget before throwing.
    Widget* alive = widget.get();
    std::string type = alive ? alive->typeName() : "Widget";
    world_->log().error(type + "." + hookName + " threw: " + what,
                        alive ? alive->object().name() : std::string_view{});
}

}  // namespace engine
