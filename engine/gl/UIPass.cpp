/*
 * Turns the UI system's draw lists into quads for the shared batch, once for world canvases and
 * once for the screen. Both go through addItems, which picks the matrix and sends each item on as
 * an image or a text. beginFrame must run before either, since it decides which text label, if
 * any, gets the caret this frame. The add methods return just the draw calls forced while queuing;
 * the caller flushes what remains.
 */
#include "engine/gl/UIPass.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/gl/SceneView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextPlacement.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UIPass::beginFrame(World& world) {
    caret_ = caretLabel(world, UISystem::of(world).focusedInput());
}

int UIPass::addWorldCanvases(World& world, const SceneView& view) {
    return addItems(UISystem::of(world).worldDrawList(), nullptr, &view);
}

int UIPass::addScreen(World& world) {
    Screen& screen = Screen::of(world);
    Mat4 pixels =
        Mat4::pixels(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    return addItems(UISystem::of(world).drawList(), &pixels, nullptr);
}

// Screen items go through `toClip`; world canvas items through `view` and their
// canvas's matrix (an item whose canvas is gone is skipped).
int UIPass::addItems(const std::vector<UIDrawItem>& items, const Mat4* toClip,
                     const SceneView* view) {
    // Exactly one of `toClip` and `view` is expected: a null `view` means `toClip` is
    // dereferenced.
    int calls = 0;
    Mat4 world;
    for (const UIDrawItem& item : items) {
        if (view != nullptr) {
            const Canvas* canvas = item.canvas.get();
            if (canvas == nullptr) {
                continue;
            }
            world = view->viewProj * canvas->worldMatrix(view->camera);
        }
        const Mat4& base = view != nullptr ? world : *toClip;
        if (const Image* image = item.image.get()) {
            calls += addImage(*image, base, item);
        } else if (const Text* text = item.text.get(); text != nullptr && glyphs_.ready()) {
            TextPlacement placement = placeText(*text, glyphs_.metrics(text->fontFace()), item);
            GlyphWriter::Layout layout = layoutText(placement, *text);
            calls += glyphs_.add(quads_, placement.layout.lines, layout, base, text->color());
            // Added after the text's own glyphs, so the caret blends on top of them.
            if (text == caret_) {
                calls += addCaret(*text, placement, layout, base);
            }
        }
    }
    return calls;
}

int UIPass::addImage(const Image& image, const Mat4& toClip, const UIDrawItem& item) {
    QuadBatch::Quad quad;
    quad.matrix = toClip;
    quad.rect[0] = item.rect.x;
    quad.rect[1] = item.rect.y;
    quad.rect[2] = item.rect.width;
    quad.rect[3] = item.rect.height;
    quad.color = image.color();
    // Cast by number, so the image's fill methods must keep the same values as QuadBatch::Fill: 0,
    // 1 and 2.
    quad.fill = static_cast<QuadBatch::Fill>(image.fillMethod());
    quad.amount = image.fillAmount();
    if (const std::shared_ptr<Sprite>& sprite = image.sprite(); sprite && sprite->texture) {
        quad.texture = cache_.texture(sprite->texture);
        Vec2 lo = sprite->uvMin(), hi = sprite->uvMax();
        quad.uv[0] = lo.x;
        quad.uv[1] = lo.y;
        quad.uv[2] = hi.x;
        quad.uv[3] = hi.y;
    } else {
        // With no sprite or no texture the uv keeps its default, and the white texture takes the
        // image's colour.
        quad.texture = cache_.whiteTexture();
    }
    return quads_.add(quad);
}

// The lines come wrapped and auto-sized from the text's placement in its rect;
// its size in canvas units times the canvas scale gives pixels (1 on a world
// canvas, whose plane is in canvas units).
GlyphWriter::Layout UIPass::layoutText(const TextPlacement& placement, const Text& text) const {
    GlyphWriter::Layout layout;
    // A layout scale of 0.5 at 2 pixels per unit gives glyphs a scale of 1.
    layout.scale = placement.layout.scale * placement.pixelsPerUnit;
    layout.alignment = text.alignment();
    layout.face = text.fontFace();
    layout.x = placement.anchor.x;
    layout.y = placement.anchor.y;
    return layout;
}

// The focused input's text label while the caret is in its shown half, or null.
const Text* UIPass::caretLabel(World& world, TextInput* focused) {
    const Text* label = focused != nullptr ? focused->textLabel().get() : nullptr;
    if (label == nullptr) {
        // Forgetting the input makes the blink start afresh when the same one is focused again.
        caretInput_ = Ref<TextInput>();
        return nullptr;
    }
    double now = world.time().unscaledTime();
    // A newly focused input or an edited text restarts the blink, so the caret stays visible while
    // the user types.
    if (caretInput_.get() != focused || caretText_ != label->text()) {
        caretInput_ = Ref<TextInput>(focused);
        caretText_ = label->text();
        caretSince_ = now;
    }
    // Measured in unscaled time from the last restart. After 1.75 periods the remainder is 0.75 of
    // a period, past the half, so the caret is hidden.
    return std::fmod(now - caretSince_, kCaretPeriod) < kCaretPeriod * 0.5 ? label : nullptr;
}

// A bar one line tall after the last line's last character, a twelfth of a line wide.
int UIPass::addCaret(const Text& text, const TextPlacement& placement,
                     const GlyphWriter::Layout& layout, const Mat4& toClip) {
    const FontAtlas& font = glyphs_.font();
    const std::vector<std::string>& lines = placement.layout.lines;
    // Guards lines.back() below, which needs at least one line.
    if (lines.empty()) {
        return 0;
    }
    float line = layout.scale * static_cast<float>(font.lineHeight(layout.face));
    float width = layout.scale * static_cast<float>(font.lineWidth(lines.back(), layout.face));
    float share = static_cast<float>(static_cast<int>(layout.alignment)) * 0.5f;
    QuadBatch::Quad quad;
    quad.matrix = toClip;
    quad.rect[0] = layout.x + width * (1.0f - share);
    // y grows upwards and the anchor is the top of the first line: three lines of 20 put the bar's
    // foot at y - 60 and its top at y - 40.
    quad.rect[1] = layout.y - line * static_cast<float>(lines.size());
    // A line of 36 gives a width of 3; a line of 5 would round to 0, so the width is held at 1 or
    // more.
    quad.rect[2] = std::max(1.0f, std::round(line / 12.0f));
    quad.rect[3] = line;
    quad.texture = cache_.whiteTexture();
    quad.color = text.color();
    return quads_.add(quad);
}

}  // namespace engine
