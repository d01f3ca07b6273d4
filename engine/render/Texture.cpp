#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vec2.h"
#include "engine/render/ColorLerp.h"

namespace engine {

namespace {

int clampedSize(int size) {
    return std::clamp(size, 1, Texture::kMaxSize);
}

uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Signed distance in pixels from `p` to the recipe's shape (negative inside).
float shapeDistance(const TextureRecipe& r, Vec2 p, Vec2 size) {
    Vec2 centre = size * 0.5f;
    float radius = std::min(size.x, size.y) * 0.5f;
    float fromCentre = (p - centre).length();
    switch (r.shape) {
        case TextureShape::Circle:
            return fromCentre - radius;
        case TextureShape::Ring: {
            float width = std::clamp(r.thickness, 0.0f, 1.0f) * radius;
            return std::abs(fromCentre - (radius - width * 0.5f)) - width * 0.5f;
        }
        case TextureShape::RoundedRect: {
            float corner = std::clamp(r.cornerRadius, 0.0f, radius);
            Vec2 q{std::abs(p.x - centre.x) - (centre.x - corner),
                   std::abs(p.y - centre.y) - (centre.y - corner)};
            Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - corner;
        }
        case TextureShape::Solid:
        case TextureShape::Gradient:
            break;
    }
    return -1.0f;
}

// The colour at the centre `p` of one pixel.
Color shade(const TextureRecipe& r, Vec2 p, Vec2 size) {
    switch (r.shape) {
        case TextureShape::Solid:
            return r.color;
        case TextureShape::Gradient: {
            float along = r.horizontal ? p.x : p.y;
            float span = r.horizontal ? size.x : size.y;
            float t = span > 1.0f ? (along - 0.5f) / (span - 1.0f) : 0.0f;
            return lerp(r.color, r.background, t);
        }
        case TextureShape::Circle:
        case TextureShape::Ring:
        case TextureShape::RoundedRect:
            break;
    }
    float coverage = std::clamp(0.5f - shapeDistance(r, p, size), 0.0f, 1.0f);
    return lerp(r.background, r.color, coverage);
}

}  // namespace

int Texture::pixelWidth() const {
    return clampedSize(width);
}

int Texture::pixelHeight() const {
    return clampedSize(height);
}

const std::vector<uint8_t>& Texture::pixels() const {
    if (revision_ == 0 || !(drawn_ == static_cast<const TextureRecipe&>(*this))) {
        draw();
    }
    return pixels_;
}

void Texture::draw() const {
    int w = pixelWidth();
    int h = pixelHeight();
    Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    uint8_t* out = pixels_.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color c =
                shade(*this, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, size);
            *out++ = toByte(c.r);
            *out++ = toByte(c.g);
            *out++ = toByte(c.b);
            *out++ = toByte(c.a);
        }
    }
    drawn_ = *this;
    ++revision_;
}

void Texture::describe(FieldTable<Texture>& f) {
    f.field("width", &TextureRecipe::width);
    f.field("height", &TextureRecipe::height);
    f.field("shape", &TextureRecipe::shape);
    f.field("color", &TextureRecipe::color);
    f.field("background", &TextureRecipe::background);
    f.field("horizontal", &TextureRecipe::horizontal);
    f.field("thickness", &TextureRecipe::thickness);
    f.field("cornerRadius", &TextureRecipe::cornerRadius);
    f.field("repeat", &Texture::repeat);
}

}  // namespace engine
