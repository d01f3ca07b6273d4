/*
 * Fills a group of images as one picture by comparing each with the fill edge of a source bar. The
 * images are collected once on the first frame, and after each frame every one still alive gets
 * its own fill amount.
 */
#include "game/ui/FillReveal.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"

namespace game {

void FillReveal::describe(engine::FieldTable<FillReveal>& f) {
    f.field("source", &FillReveal::source);
}

float FillReveal::PartFill(float left, float width, float edge) {
    // A part without width cannot be divided by; it is whole once the edge has passed it, else
    // empty.
    if (width <= 0.0f) {
        return edge > left ? 1.0f : 0.0f;
    }
    // A part at 100 with width 50 and the edge at 120 gets 0.4; an edge at 90 gives -0.2, clamped
    // to 0.
    return std::clamp((edge - left) / width, 0.0f, 1.0f);
}

void FillReveal::ReserveParts() {
    // CountParts visits the same nodes as CollectParts, so the room fits as long as the hierarchy
    // stays the same.
    parts.reserve(CountParts(transform()));
}

std::size_t FillReveal::CountParts(const engine::Transform& node) {
    std::size_t count = node.object().getComponent<engine::Image>() != nullptr ? 1 : 0;
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        count += CountParts(node.child(i));
    }
    return count;
}

void FillReveal::onFirstFrame() {
    parts.clear();
    CollectParts(transform());
    if (!source) {
        world().log().error("FillReveal: source is empty; set it to the bar image to follow",
                            object().name());
    }
}

void FillReveal::CollectParts(engine::Transform& node) {
    if (auto* image = node.object().getComponent<engine::Image>()) {
        parts.emplace_back(image);
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        CollectParts(node.child(i));
    }
}

void FillReveal::onAfterFrame() {
    engine::Image* bar = source.get();
    auto* barRect = bar != nullptr ? bar->object().getComponent<engine::UIRect>() : nullptr;
    if (barRect == nullptr) {
        return;
    }
    const engine::PixelRect r = barRect->screenRect();
    // A bar at 100, 200 wide and half filled, puts the edge at 200.
    const float edge = r.x + bar->fillAmount() * r.width;
    for (const engine::Ref<engine::Image>& part : parts) {
        engine::Image* image = part.get();
        auto* rect = image != nullptr ? image->object().getComponent<engine::UIRect>() : nullptr;
        if (rect != nullptr) {
            const engine::PixelRect p = rect->screenRect();
            image->setFillAmount(PartFill(p.x, p.width, edge));
        }
    }
}

}  // namespace game
