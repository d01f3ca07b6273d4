#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/render/ColorLerp.h"
#include "engine/render/GlyphImage.h"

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
        case TextureShape::Cracks:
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
        case TextureShape::Cracks:
            break;
    }
    float coverage = std::clamp(0.5f - shapeDistance(r, p, size), 0.0f, 1.0f);
    return lerp(r.background, r.color, coverage);
}

// ==== Cracks ====

// The crack paths' own generator (splitmix64): the same seed gives the same cracks
// everywhere.
class CrackDice {
  public:
    explicit CrackDice(int seed) : state_(static_cast<uint32_t>(seed)) {}
    // Uniform in [0, 1).
    float next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / 16777216.0f;
    }
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    uint64_t state_;
};

// One straight piece of a crack, in pixels.
struct CrackSegment {
    Vec2 a;
    Vec2 b;
    float halfWidth;
};

// The look of a crack: a step's length as a share of the half side, the most it
// turns per step (radians), how many steps reach the edge, and its branches.
constexpr float kCrackStep = 0.11f;
constexpr float kCrackTurn = 0.3f;
constexpr float kCrackSteps[2] = {7.0f, 11.0f};
constexpr float kBranchChance = 0.35f;
constexpr int kBranchSteps = 3;
constexpr float kBranchTurn[2] = {0.45f, 1.1f};
constexpr float kBranchShrink = 0.6f;
// A main crack's width as a share of the shorter side, and the thinnest line drawn.
constexpr float kCrackWidth = 0.018f;
constexpr float kThinnestCrack = 1.0f;

// Walks one jagged path of `steps` steps from `from`; with `branching`, some
// steps fork off a short, thinner branch.
void walkCrack(std::vector<CrackSegment>& out, CrackDice& dice, Vec2 from, float angle, int steps,
               float step, float halfWidth, bool branching) {
    Vec2 p = from;
    for (int i = 0; i < steps; ++i) {
        angle += dice.range(-kCrackTurn, kCrackTurn);
        const float length = step * dice.range(0.7f, 1.3f);
        const Vec2 q = p + Vec2{std::cos(angle), std::sin(angle)} * length;
        out.push_back({p, q, halfWidth});
        if (branching && dice.next() < kBranchChance) {
            const float side = dice.next() < 0.5f ? -1.0f : 1.0f;
            const float fork = angle + side * dice.range(kBranchTurn[0], kBranchTurn[1]);
            walkCrack(out, dice, q, fork, kBranchSteps, step * kBranchShrink,
                      halfWidth * kBranchShrink, false);
        }
        p = q;
    }
}

// Every segment of the recipe's cracks. Crack i leaves the centre at i golden
// angles (with a jitter), so any count spreads round the centre, and it draws only
// after the cracks before it: more cracks of one seed add lines to the fewer ones,
// which lets a pane's crack stages grow on one another.
std::vector<CrackSegment> crackSegments(const TextureRecipe& r, Vec2 size) {
    std::vector<CrackSegment> out;
    CrackDice dice(r.seed);
    const int count = std::clamp(r.cracks, 0, Texture::kMaxCracks);
    const float shorter = std::min(size.x, size.y);
    const float step = shorter * 0.5f * kCrackStep;
    const float halfWidth = std::max(kThinnestCrack, shorter * kCrackWidth) * 0.5f;
    const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        const float angle = golden * (static_cast<float>(i) + dice.range(-0.2f, 0.2f));
        const int steps = static_cast<int>(dice.range(kCrackSteps[0], kCrackSteps[1]));
        walkCrack(out, dice, size * 0.5f, angle, steps, step, halfWidth, true);
    }
    return out;
}

float segmentDistance(Vec2 p, const CrackSegment& s) {
    const Vec2 ab = s.b - s.a;
    const Vec2 ap = p - s.a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    const float t = lengthSquared > 0.0f
                        ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f)
                        : 0.0f;
    return (ap - ab * t).length();
}

// Raises `cover` (w x h, one value a pixel) to the soft-edged coverage of `s`,
// visiting only the pixels near it.
void stampSegment(std::vector<float>& cover, int w, int h, const CrackSegment& s) {
    const float reach = s.halfWidth + 1.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(s.a.x, s.b.x) - reach)));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max(s.a.x, s.b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(s.a.y, s.b.y) - reach)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max(s.a.y, s.b.y) + reach)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float c = std::clamp(s.halfWidth + 0.5f - segmentDistance(p, s), 0.0f, 1.0f);
            float& pixel = cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                 static_cast<std::size_t>(x)];
            pixel = std::max(pixel, c);
        }
    }
}

// How much of each pixel (rows bottom-up) the recipe's cracks cover, in [0, 1].
std::vector<float> crackCoverage(const TextureRecipe& r, int w, int h) {
    std::vector<float> cover(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    for (const CrackSegment& s : crackSegments(r, size)) {
        stampSegment(cover, w, h, s);
    }
    return cover;
}

// ==== Glyphs ====

// `top` laid over `under` (straight alpha).
Color over(Color top, Color under) {
    float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f) {
        return Color::clear();
    }
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// The glyph's coverage of each pixel (rows bottom-up), centred in a `w` x `h` image.
std::vector<float> placeGlyph(const GlyphImage& glyph, int w, int h) {
    std::vector<float> cover(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
    const int left = (w - glyph.width) / 2;
    const int bottom = (h - glyph.height) / 2;
    for (int row = 0; row < glyph.height; ++row) {
        const int y = bottom + glyph.height - 1 - row;
        for (int col = 0; col < glyph.width; ++col) {
            const int x = left + col;
            if (x >= 0 && x < w && y >= 0 && y < h) {
                cover[static_cast<std::size_t>(y) * w + x] =
                    glyph.coverage[static_cast<std::size_t>(row) * glyph.width + col] / 255.0f;
            }
        }
    }
    return cover;
}

// The slash across the glyph's box, top left to bottom right: its coverage of the
// pixel at `p`, and how much of the glyph it clears around itself.
struct SlashCover {
    float bar = 0.0f;
    float clear = 0.0f;
};

SlashCover slashAt(Vec2 p, Vec2 size, float box) {
    const Vec2 d = p - size * 0.5f;
    const float across = std::abs(d.x + d.y) * std::numbers::sqrt2_v<float> * 0.5f;
    const float along = std::abs(d.x - d.y) * std::numbers::sqrt2_v<float> * 0.5f;
    const float half = box * 0.08f;
    const float reach = box * 0.62f;
    if (along > reach) {
        return {};
    }
    return {std::clamp(half + 0.5f - across, 0.0f, 1.0f),
            std::clamp(half * 2.0f + 0.5f - across, 0.0f, 1.0f)};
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
    const bool cracked = shape == TextureShape::Cracks;
    const std::vector<float> cover = cracked ? crackCoverage(*this, w, h) : std::vector<float>{};
    const float* crack = cover.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color c =
                cracked ? lerp(background, color, *crack++)
                        : shade(*this, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f},
                                size);
            *out++ = toByte(c.r);
            *out++ = toByte(c.g);
            *out++ = toByte(c.b);
            *out++ = toByte(c.a);
        }
    }
    problem_.clear();
    if (glyph != 0) {
        drawGlyph();
    }
    drawn_ = *this;
    ++revision_;
}

void Texture::drawGlyph() const {
    const int w = pixelWidth();
    const int h = pixelHeight();
    const float box = std::clamp(glyphSize, 0.0f, 1.0f) * static_cast<float>(std::min(w, h));
    if (!(box >= 1.0f)) {
        problem_ = "glyphSize " + std::to_string(glyphSize) + " draws the glyph under a pixel";
        return;
    }
    const GlyphImage image =
        GlyphImage::rasterise(glyphFont, static_cast<uint32_t>(glyph), static_cast<int>(box));
    if (!image.problem.empty()) {
        problem_ = image.problem;
        return;
    }
    const std::vector<float> cover = placeGlyph(image, w, h);
    const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    uint8_t* out = pixels_.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, out += 4) {
            float ink = cover[static_cast<std::size_t>(y) * w + x];
            if (slash) {
                SlashCover s = slashAt({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f},
                                       size, box);
                ink = std::max(ink * (1.0f - s.clear), s.bar);
            }
            if (ink <= 0.0f) {
                continue;
            }
            Color under{out[0] / 255.0f, out[1] / 255.0f, out[2] / 255.0f, out[3] / 255.0f};
            Color top = glyphColor;
            top.a *= ink;
            Color c = over(top, under);
            out[0] = toByte(c.r);
            out[1] = toByte(c.g);
            out[2] = toByte(c.b);
            out[3] = toByte(c.a);
        }
    }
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
    f.field("seed", &TextureRecipe::seed);
    f.field("cracks", &TextureRecipe::cracks);
    f.field("glyphFont", &TextureRecipe::glyphFont);
    f.field("glyph", &TextureRecipe::glyph);
    f.field("glyphColor", &TextureRecipe::glyphColor);
    f.field("glyphSize", &TextureRecipe::glyphSize);
    f.field("slash", &TextureRecipe::slash);
    f.field("repeat", &Texture::repeat);
}

}  // namespace engine
