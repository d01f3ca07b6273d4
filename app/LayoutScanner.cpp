#include "app/LayoutScanner.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/gl/GlyphWriter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/script/WorldQueries.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextPlacement.h"
#include "engine/ui/UISystem.h"

namespace app {

namespace {

using engine::PixelRect;

// One element that draws something: its block (a text's lines, an image's rect).
struct Shown {
    const engine::SceneObject* object = nullptr;
    const engine::Text* text = nullptr;
    PixelRect block;
    float pixelsPerUnit = 1.0f;
    bool opaque = false;  // an image that hides what is below it
};

bool blank(const std::string& text) {
    return text.find_first_not_of(" \n") == std::string::npos;
}

// How far two rects reach into each other, across and up.
engine::Vec2 meeting(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x),
            std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y)};
}

bool meet(const PixelRect& a, const PixelRect& b, float tolerance) {
    engine::Vec2 m = meeting(a, b);
    return m.x > tolerance && m.y > tolerance;
}

bool holds(const PixelRect& outer, const PixelRect& inner, float tolerance) {
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.x + inner.width <= outer.x + outer.width + tolerance &&
           inner.y + inner.height <= outer.y + outer.height + tolerance;
}

bool isAncestor(const engine::SceneObject& a, const engine::SceneObject& of) {
    for (const engine::Transform* t = of.transform().parent(); t != nullptr; t = t->parent()) {
        if (&t->object() == &a) {
            return true;
        }
    }
    return false;
}

std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    return buffer;
}

std::string quoted(const std::string& text) {
    constexpr std::size_t kLongest = 40;
    std::string shown = text.size() > kLongest ? text.substr(0, kLongest) + "..." : text;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    return "'" + shown + "'";
}

std::string pathOf(const engine::SceneObject& object) {
    return engine::WorldQueries::pathOf(object);
}

// What an overflowing layout needs against what its box gives, in canvas units.
std::string overflow(const engine::Text& text, const engine::TextPlacement& p,
                     const PixelRect& rect) {
    std::string what = "overflows its box: " + quoted(text.text()) + " takes " +
                       number(p.layout.width) + " x " + number(p.layout.height) + " in " +
                       number(rect.width / p.pixelsPerUnit) + " x " +
                       number(rect.height / p.pixelsPerUnit);
    if (text.fit().autoSize) {
        what += " at its smallest size " + number(p.layout.size);
    }
    return what;
}

// The element a draw item shows, if it shows anything; a text's overflow is
// added to `problems` on the way.
std::optional<Shown> shownOf(const engine::UIDrawItem& item, const engine::GlyphWriter& glyphs,
                             std::vector<LayoutProblem>& problems) {
    if (const engine::Text* text = item.text.get()) {
        if (blank(text->text()) || text->color().a < 0.01f) {
            return std::nullopt;
        }
        engine::TextPlacement p = placeText(*text, glyphs.metrics(text->fontFace()), item);
        if (!p.layout.fits) {
            problems.push_back({pathOf(text->object()), overflow(*text, p, item.rect)});
        }
        return Shown{&text->object(), text, p.block, p.pixelsPerUnit, false};
    }
    const engine::Image* image = item.image.get();
    if (image == nullptr || image->color().a < 0.01f || item.rect.width <= 0.0f ||
        item.rect.height <= 0.0f ||
        (image->fillMethod() != engine::FillMethod::None && image->fillAmount() <= 0.0f)) {
        return std::nullopt;
    }
    return Shown{&image->object(), nullptr, item.rect, 1.0f, image->color().a >= 0.99f};
}

// The shown elements of `items`, in draw order; texts that overflow are added to
// `problems` on the way.
std::vector<Shown> collect(const std::vector<engine::UIDrawItem>& items,
                           const engine::GlyphWriter& glyphs,
                           std::vector<LayoutProblem>& problems) {
    std::vector<Shown> shown;
    for (const engine::UIDrawItem& item : items) {
        if (std::optional<Shown> s = shownOf(item, glyphs, problems)) {
            shown.push_back(*s);
        }
    }
    return shown;
}

int textsIn(const std::vector<Shown>& shown) {
    return static_cast<int>(
        std::count_if(shown.begin(), shown.end(), [](const Shown& s) { return s.text; }));
}

// The topmost image below the text at `ti` that holds its whole block: what it is
// drawn on. Whatever lies below that is hidden by it. The draw list's start when
// there is none.
std::size_t backgroundOf(const std::vector<Shown>& shown, std::size_t ti) {
    const Shown& t = shown[ti];
    float tolerance = LayoutScanner::kToleranceUnits * t.pixelsPerUnit;
    for (std::size_t i = ti; i-- > 0;) {
        if (shown[i].text == nullptr && holds(shown[i].block, t.block, tolerance)) {
            return i;
        }
    }
    return 0;
}

// How the text `t` (drawn at index ti, on the background at `bg`) sits against
// `e` (drawn at ei), or "".
std::string against(const Shown& t, std::size_t ti, std::size_t bg, const Shown& e,
                    std::size_t ei) {
    float tolerance = LayoutScanner::kToleranceUnits * t.pixelsPerUnit;
    if (e.object == t.object || !meet(t.block, e.block, tolerance)) {
        return "";
    }
    std::string other = pathOf(*e.object);
    if (e.text != nullptr) {
        // A copy of the same words (a drop shadow, an outline) is part of the text.
        return ti < ei && e.text->text() != t.text->text() ? "overlaps the text " + other : "";
    }
    if (ei > ti) {
        return e.opaque && !isAncestor(*t.object, *e.object) ? "is covered by " + other : "";
    }
    if (ei < bg || holds(e.block, t.block, tolerance)) {
        return "";
    }
    return isAncestor(*e.object, *t.object) ? "sticks out of " + other
                                            : "straddles the edge of " + other;
}

}  // namespace

std::vector<LayoutProblem> LayoutScanner::scan(engine::World& world, int* measured) const {
    std::vector<LayoutProblem> problems;
    engine::UISystem& ui = engine::UISystem::of(world);
    ui.layoutNow();
    std::vector<Shown> screen = collect(ui.drawList(), glyphs_, problems);
    // Panels standing in the world are checked for overflow only.
    std::vector<Shown> panels = collect(ui.worldDrawList(), glyphs_, problems);
    if (measured != nullptr) {
        *measured += textsIn(screen) + textsIn(panels);
    }
    for (std::size_t ti = 0; ti < screen.size(); ++ti) {
        if (screen[ti].text == nullptr) {
            continue;
        }
        std::size_t bg = backgroundOf(screen, ti);
        for (std::size_t ei = 0; ei < screen.size(); ++ei) {
            std::string what = ei == ti ? "" : against(screen[ti], ti, bg, screen[ei], ei);
            if (!what.empty()) {
                problems.push_back({pathOf(*screen[ti].object), what});
            }
        }
    }
    return problems;
}

}  // namespace app
