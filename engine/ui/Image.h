// Image: a sprite (or a plain colour) stretched over its rect, optionally partly
// filled: horizontally from the left edge, or radially clockwise from the top
// (progress bars and timers).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {

// How much of an image is drawn.
enum class FillMethod : uint8_t {
    None,        // the whole image
    Horizontal,  // the left fillAmount of its width
    Radial,      // a pie slice of fillAmount x 360 degrees, clockwise from the top
};

class Image final : public Widget {
    ENGINE_COMPONENT(Image)

  public:
    // The fields scene files may set.
    static void describe(FieldTable<Image>& f) {
        f.field("sprite", &Image::sprite_);
        f.field("color", &Image::color_);
        f.field("fillMethod", &Image::fillMethod_);
        f.field("fillAmount", &Image::fillAmount_);
        f.field("catchesPointer", &Image::catchesPointer_);
    }

    // The picture stretched over the rect; null for a plain colour.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }  // sets it
    Color color() const { return color_; }                           // tint (sprite) or fill colour
    void setColor(Color color) { color_ = color; }                   // sets the colour
    FillMethod fillMethod() const { return fillMethod_; }            // how much is drawn
    void setFillMethod(FillMethod method) { fillMethod_ = method; }  // sets the fill method
    float fillAmount() const { return fillAmount_; }                 // the drawn part, in [0, 1]
    // Sets the drawn part; kept within [0, 1] (NaN counts as 0).
    void setFillAmount(float amount);
    bool catchesPointer() const override { return catchesPointer_; }  // blocks the pointer
    void setCatchesPointer(bool on);  // lets the pointer through when off

  protected:
    void onCreate() override;
    void addDrawItems(std::vector<UIDrawItem>& out, const PixelRect& rect) const override;

  private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.0f;
    bool catchesPointer_ = true;
};

}  // namespace engine
