// UIPass: the UI's draw lists as squares of the shared QuadBatch: the screen
// canvases on top of everything, bottom to top, and the world canvases inside the
// scene. Images draw with their colour, sprite and horizontal or radial fill;
// texts with the lines and size their placement in the rect decided (wrapped and
// auto-sized, see TextPlacement) times the canvas scale, in both alignments; the
// focused text input's label gets a caret.
//
// Design note. A world canvas's rects and font sizes are in canvas units (its
// scale is 1), so its items draw through the view and the canvas's worldMatrix
// for the main camera instead of the screen's pixel matrix; everything else is
// the screen's code. The caller sets the depth state: world canvases are drawn
// depth-tested without writing depth, after the scene's meshes.
//
// The caret is a bar in the text label's colour after its last character (text is
// only typed at the end). It blinks on the world's unscaled time, 0.5 s shown and
// 0.5 s hidden from the moment the input is focused or its text changes; on the
// fixed-step clock (screenshots, scripts) that time is a frame count, so the same
// run always gives the same picture.
#pragma once

#include <string>
#include <vector>

#include "engine/gl/GlyphWriter.h"
#include "engine/gl/GpuCache.h"
#include "engine/gl/QuadBatch.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextInput.h"

namespace engine {

class Image;
class Text;
class World;
struct SceneView;
struct TextPlacement;
struct UIDrawItem;

class UIPass {
  public:
    // One blink of the caret, shown for its first half.
    static constexpr double kCaretPeriod = 1.0;

    UIPass(QuadBatch& quads, GpuCache& cache, const GlyphWriter& glyphs)
        : quads_(quads), cache_(cache), glyphs_(glyphs) {}

    // Settles this frame's caret: which label shows it, if any.
    void beginFrame(World& world);
    // Adds the world canvases' items as `view` sees them; returns the draw calls made.
    int addWorldCanvases(World& world, const SceneView& view);
    // Adds the screen canvases' items over the screen; returns the draw calls made.
    int addScreen(World& world);

  private:
    int addItems(const std::vector<UIDrawItem>& items, const Mat4* toClip, const SceneView* view);
    int addImage(const Image& image, const Mat4& toClip, const UIDrawItem& item);
    GlyphWriter::Layout layoutText(const TextPlacement& placement, const Text& text) const;
    const Text* caretLabel(World& world, TextInput* focused);
    int addCaret(const Text& text, const TextPlacement& placement,
                 const GlyphWriter::Layout& layout, const Mat4& toClip);

    QuadBatch& quads_;
    GpuCache& cache_;
    const GlyphWriter& glyphs_;
    const Text* caret_ = nullptr;  // this frame's label showing the caret, or null
    // The caret's blink starts over when the focused input or its text changes.
    Ref<TextInput> caretInput_;
    std::string caretText_;
    double caretSince_ = 0.0;  // unscaled seconds
};

}  // namespace engine
