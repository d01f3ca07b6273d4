/*
 * Derives a sprite's pixel size, world size and texture coordinates from its fields on every call,
 * so a changed field needs no refresh.
 */
#include "engine/render/Sprite.h"

namespace engine {

Vec2 Sprite::textureSize() const {
    if (!texture) {
        return {};
    }
    return {static_cast<float>(texture->pixelWidth()), static_cast<float>(texture->pixelHeight())};
}

bool Sprite::wholeTexture() const {
    // One side at 0 or below is enough: a rectSize of (64, 0) takes the whole texture and
    // rectPosition is ignored.
    return rectSize.x <= 0.0f || rectSize.y <= 0.0f;
}

Vec2 Sprite::pixelSize() const {
    return wholeTexture() ? textureSize() : (texture ? rectSize : Vec2{});
}

Vec2 Sprite::worldSize() const {
    float perUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return pixelSize() * (1.0f / perUnit);
}

Vec2 Sprite::uvMin() const {
    Vec2 size = textureSize();
    // The size is zero without a texture, so this also guards the divisions below.
    if (size.x <= 0.0f || wholeTexture()) {
        return {0.0f, 0.0f};
    }
    return {rectPosition.x / size.x, rectPosition.y / size.y};
}

Vec2 Sprite::uvMax() const {
    Vec2 size = textureSize();
    if (size.x <= 0.0f || wholeTexture()) {
        return {1.0f, 1.0f};
    }
    Vec2 end = rectPosition + rectSize;
    return {end.x / size.x, end.y / size.y};
}

void Sprite::describe(FieldTable<Sprite>& f) {
    f.field("texture", &Sprite::texture);
    f.field("rectPosition", &Sprite::rectPosition);
    f.field("rectSize", &Sprite::rectSize);
    f.field("pivot", &Sprite::pivot);
    f.field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

}  // namespace engine
