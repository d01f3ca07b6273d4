/*
 * Holds the game's shared helpers: number texts, log lines, scene and transform edits, tweened
 * effects and sound shortcuts. Number formatting works on decimal digits rather than on float
 * arithmetic: a float becomes its shortest digit string, is rounded there, and is then laid out as
 * fixed or exponent text. The tweened effects return at once and finish through the world's
 * tweens, with any follow-up step in a completion callback. The pooled sound calls need a live
 * AudioController, while playing on a given source does not.
 */
#include "game/helper/MorrowExtensions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/AudioController.h"
#include "game/core/AudioEvent.h"

namespace game {

namespace {

// ==== Decimal digits of a float ====

// A finite number as 0.d1d2d3... x 10^point, its sign apart; no digits for zero.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros
    // 123.4 is held as "1234" with point 3, and 0.05 as "5" with point -1.
    int point = 0;       // digits before the decimal point (may be 0 or negative)
};

// The shortest decimal form that reads back as `number` (which must be finite).
Decimal shortestDecimal(float number) {
    char buffer[64];
    // The argument stays a float, so 0.1f gives the single digit 1 and not the long tail it would
    // have as a double.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number),
                                       std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    Decimal d;
    d.negative = std::signbit(number);
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            d.digits += c;
        }
    }
    // The text has one digit before its point and this form has none, hence the 1: 12.5 is written
    // as 1.25e+01 and becomes "125" with point 2.
    d.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    // Zero loses its only digit here, which is why empty digits mean zero everywhere below.
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void roundDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    // The cut lies at least one place before the first digit, so the first dropped digit is a zero
    // and the value rounds to zero: 0.04 to no decimals has keep -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Carries through the nines. 9.96 to one decimal keeps "99", which turns to "00", gains a
        // leading 1 and moves the point to 2, giving 10. With keep 0 the loop is skipped, and 0.5
        // to no decimals becomes 1 the same way.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    // The carry can leave zeros at the end, and the digits must have none.
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// The digit at `index` (0 is the first), '0' outside the digits.
char digitAt(const Decimal& d, int index) {
    // Indexes on both sides are valid: negative ones give the zeros after the decimal point of a
    // small number, high ones the padding at the end.
    return index >= 0 && index < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<std::size_t>(index)]
               : '0';
}

// `d` (already rounded) with exactly `places` decimals.
std::string fixedText(const Decimal& d, int places) {
    // A negative number that rounded away to nothing prints as 0 without a minus sign.
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    if (d.point <= 0) {
        out += '0';
    }
    for (int i = 0; i < d.point; ++i) {
        out += digitAt(d, i);
    }
    if (places > 0) {
        out += '.';
        for (int i = 0; i < places; ++i) {
            // For 0.05 with two places the indexes are -1 and 0, which give "0" and "5".
            out += digitAt(d, d.point + i);
        }
    }
    return out;
}

// Text of a number that is not finite, or empty for a finite one.
std::string nonFiniteText(float number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number > 0 ? "Infinity" : "-Infinity";
    }
    return {};
}

// `number` rounded to `places` decimals, halves away from zero.
std::string fixedNumber(float number, int places) {
    if (std::string special = nonFiniteText(number); !special.empty()) {
        return special;
    }
    Decimal d = shortestDecimal(number);
    // The digits to keep are those before the decimal point plus the decimals: 12.345 to one place
    // keeps 2 + 1 = 3.
    roundDigits(d, d.point + places);
    return fixedText(d, places);
}

// Significant digits of the default text form.
constexpr int kTextPrecision = 7;

// ==== Whole-number test of the compact form ====

float roundHalfToEven(float number) {
    // An exact half goes to the even neighbour: 2.5 gives 2 * round(1.25) = 2 and 3.5 gives 2 *
    // round(1.75) = 4, where std::round alone would give 3 for 2.5.
    if (std::fabs(number - std::trunc(number)) == 0.5f) {
        return 2.0f * std::round(number / 2.0f);
    }
    return std::round(number);
}

bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance is a millionth of the larger value. The tiny floor matters at zero, where the
    // strict comparison of 0 with 0 would otherwise fail.
    return std::fabs(b - a) <
           std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

// ==== Tweened effects ====

void scaleToZero(engine::Transform& scaleObject, float time, bool shouldDestroy,
                 bool shouldKillTweens, bool onlyY) {
    engine::Tweens& tweens = scaleObject.object().world().tweens();
    // Must come before the new tween is made, or the kill would take the shrink with it.
    if (shouldKillTweens) {
        tweens.kill(scaleObject);
    }
    constexpr float kTiny = 0.001f;
    engine::Tween shrink =
        onlyY ? tweens.scaleY(scaleObject, kTiny, time) : tweens.scale(scaleObject, kTiny, time);
    // Without this the object stays in the scene, still active, at a scale of 0.001.
    if (shouldDestroy) {
        engine::SceneObject* target = &scaleObject.object();
        // Completion steps only run while the target lives.
        shrink.onComplete([target] { target->world().destroy(*target); });
    }
}

// ==== Sound shortcuts ====

// A free pooled source placed at `position`, or null after an error.
engine::AudioSource* sourceAt(engine::World& world, engine::Vec3 position, const char* caller) {
    AudioController* controller = AudioController::instance.get();
    if (controller == nullptr) {
        world.log().error(std::string(caller) +
                          ": no AudioController in the scene; add one with an audio source "
                          "template");
        return nullptr;
    }
    engine::AudioSource* source = controller->GetAvailableSource();
    // A null source is passed on without a log line here, and playAt then plays nothing.
    if (source != nullptr) {
        source->transform().setPosition(position);
    }
    return source;
}

// True when there is a sound to play; logs the fix otherwise.
bool hasSound(const AudioEvent* currentAudio, engine::World& world, const char* caller) {
    if (currentAudio == nullptr) {
        world.log().error(std::string(caller) + ": no sound given; set the caller's sound asset");
    }
    return currentAudio != nullptr;
}

void playAt(AudioEvent* currentAudio, engine::Vec3 position, engine::World& world,
            const char* caller) {
    // Checked first, so a call without a sound takes no source from the pool.
    if (!hasSound(currentAudio, world, caller)) {
        return;
    }
    if (engine::AudioSource* source = sourceAt(world, position, caller)) {
        currentAudio->Play(*source, nullptr);
    }
}

}  // namespace

// ==== Number texts ====

std::string MW_ToText(float number) {
    if (std::string special = nonFiniteText(number); !special.empty()) {
        return special;
    }
    Decimal d = shortestDecimal(number);
    roundDigits(d, kTextPrecision);
    if (d.digits.empty()) {
        return "0";
    }
    // The power of ten in one-digit form, one less than point: 1234567 has point 7 and exponent 6.
    const int exponent = d.point - 1;
    const int count = static_cast<int>(d.digits.size());
    // Exponents from -4 to 6 are written plainly, so 0.0001 stays as it is, while 12345678 is
    // rounded to seven digits and becomes 1.234568E+07.
    if (exponent > -5 && exponent < kTextPrecision) {
        // Only the digits left after the point count as decimals; 1200 is "12" with point 4, so
        // the difference of -2 is raised to 0.
        return fixedText(d, std::max(0, count - d.point));
    }
    std::string out = d.negative ? "-" : "";
    out += d.digits.front();
    if (count > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    // The exponent has at least two digits, as in E+07.
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
    return out;
}

std::string MW_ToTextF0(float number) {
    return fixedNumber(number, 0);
}

std::string MW_ConvertNumberToString(float number, [[maybe_unused]] bool isUI) {
    struct Step {
        float size;
        char suffix;
    };
    // Ordered from the largest, because the first step that fits is taken. Negative numbers reach
    // none of them, so -5000 is written out in full.
    for (Step step : {Step{1e9f, 'B'}, Step{1e6f, 'M'}, Step{1e3f, 'K'}}) {
        if (number >= step.size) {
            std::string text = fixedNumber(number / step.size, 1) + step.suffix;
            if (text.find(".0") != std::string::npos) {
                // Cuts the two characters before the suffix: "1.0K" becomes "1K", while 1500 keeps
                // its "1.5K".
                text.erase(text.size() - 3, 2);
            }
            return text;
        }
    }
    // A number within the tolerance of a whole one gets no decimals, others get one: 12 gives "12"
    // and 12.34 gives "12.3".
    return fixedNumber(number, approximately(roundHalfToEven(number), number) ? 0 : 1);
}

// ==== Logging ====

void MW_Print(const engine::SceneObject& obj, std::string_view message) {
    LogLine line;
    line << obj.name() << " " << message;
    line.info(obj.world().log(), obj.name());
}

void MW_Print(const engine::Component& obj, std::string_view message) {
    const std::string& name = obj.object().name();
    LogLine line;
    line << name << " (" << obj.typeName() << ") " << message;
    line.info(obj.world().log(), name);
}

// ==== Scene objects and transforms ====

void MW_Show(engine::SceneObject& obj) {
    obj.setActive(true);
}

void MW_Hide(engine::SceneObject& obj) {
    obj.setActive(false);
}

void MW_DestroyChildren(engine::Transform& parent) {
    engine::World& world = parent.object().world();
    // Counting down keeps the indexes still to come valid even if a destroyed child leaves the
    // parent at once.
    for (std::size_t i = parent.childCount(); i-- > 0;) {
        world.destroy(parent.child(i).object());
    }
}

// Position and rotation are set in world space but the scale is local, so a scaled parent still
// affects the object's final size.
void MW_ResetTransform(engine::Transform& trans) {
    trans.setPosition(engine::Vec3::zero());
    trans.setRotation(engine::Quat::identity());
    trans.setLocalScale(engine::Vec3::one());
}

void MW_ResetLocalTransform(engine::Transform& trans) {
    trans.setLocalPosition(engine::Vec3::zero());
    trans.setLocalRotation(engine::Quat::identity());
    trans.setLocalScale(engine::Vec3::one());
}

// Sets the layer on the given transform itself as well as on everything below it.
void MW_SetLayerRecursively(engine::Transform* trans, int layerNumber) {
    if (trans == nullptr) {
        return;
    }
    trans->object().setLayer(layerNumber);
    for (engine::Transform* child : trans->children()) {
        MW_SetLayerRecursively(child, layerNumber);
    }
}

// The parent's own active state is left alone.
void MW_SetActiveChildren(engine::SceneObject& parent, bool boolen) {
    const engine::Transform& t = parent.transform();
    for (std::size_t i = t.childCount(); i-- > 0;) {
        // A child's enable or disable step may remove children.
        if (i < t.childCount()) {
            t.child(i).object().setActive(boolen);
        }
    }
}

// ==== Collections ====

bool MW_Vector3Contains(std::span<const engine::Vec3> tmpArray, engine::Vec3 tmpVector) {
    // Compared with a squared length, so points closer than about 0.00001 units count as equal. An
    // empty list contains nothing.
    constexpr float kTolerance = 9.99999944e-11f;
    return std::ranges::any_of(
        tmpArray, [&](engine::Vec3 item) { return (item - tmpVector).sqrLength() < kTolerance; });
}

// The items are full Vec3 values, and z takes part in the comparison.
bool MW_Vector2Contains(std::span<const engine::Vec3> tmpArray, engine::Vec3 tmpVector) {
    return MW_Vector3Contains(tmpArray, tmpVector);
}

// ==== Tweened effects ====

void MW_ScaleToZero(engine::Transform& scaleObject, float time, bool shouldDestroy,
                    bool shouldKillTweens) {
    scaleToZero(scaleObject, time, shouldDestroy, shouldKillTweens, false);
}

void MW_ScaleToZeroY(engine::Transform& scaleObject, float time, bool shouldDestroy,
                     bool shouldKillTweens) {
    scaleToZero(scaleObject, time, shouldDestroy, shouldKillTweens, true);
}

engine::Tween MW_SetBlendShapeWeight(engine::SkinnedMeshRenderer& mesh, int index, float endValue,
                                     float duration) {
    // The tween's target is the mesh, so the captured pointer is never used once it is gone.
    engine::SkinnedMeshRenderer* target = &mesh;
    // The index and the pointer are captured by value because both callables outlive this call.
    return mesh.world().tweens().to(
        mesh, [target, index] { return target->blendShapeWeight(index); },
        [target, index](float weight) { target->setBlendShapeWeight(index, weight); }, endValue,
        duration);
}

engine::Tween MW_Bounce(engine::Transform& bounceObject, engine::Vec3 startScale, float totalTime,
                        float changeAmount) {
    engine::Tweens& tweens = bounceObject.object().world().tweens();
    // Ends an earlier bounce first, as its tweens would otherwise keep writing the scale that is
    // reset on the next line.
    tweens.kill(bounceObject);
    bounceObject.setLocalScale(startScale);
    const float half = totalTime / 2.0f;
    tweens.scale(bounceObject, startScale * changeAmount, half);
    // Waits out the first half, so 0.4 s with a change of 1.2 grows to 1.2 times startScale in 0.2
    // s and returns in the next 0.2 s. This second tween is the one returned, so a completion set
    // on it marks the end of the whole bounce.
    return tweens.scale(bounceObject, startScale, half).delay(half);
}

void MW_MoveUpAndMoveDown(engine::Transform& bounceObject, float upY, float downY, float upTime,
                          float downTime) {
    engine::Tweens& tweens = bounceObject.object().world().tweens();
    engine::Transform* target = &bounceObject;
    // Completion steps only run while the target lives.
    tweens.moveY(bounceObject, upY, upTime).relative().onComplete([target, downY, downTime] {
        target->object().world().tweens().moveY(*target, downY, downTime);
    });
}

// ==== Sound shortcuts ====

void MW_PlaySound(AudioEvent* currentAudio, engine::World& world) {
    playAt(currentAudio, engine::Vec3::zero(), world, "MW_PlaySound");
}

// Plays on the caller's own source, so nothing is taken from the pool and the source is not moved.
void MW_PlaySoundWithSource(AudioEvent* currentAudio, engine::AudioSource& itemSource) {
    if (hasSound(currentAudio, itemSource.world(), "MW_PlaySoundWithSource")) {
        currentAudio->Play(itemSource, nullptr);
    }
}

void MW_PlaySoundAtPoint(AudioEvent* currentAudio, engine::Vec3 position, engine::World& world) {
    playAt(currentAudio, position, world, "MW_PlaySoundAtPoint");
}

void MW_PlaySoundAtPoint(AudioEvent* currentAudio, const engine::Transform& point) {
    // The position is read once at the call; the pooled source does not follow the point
    // afterwards.
    playAt(currentAudio, point.position(), point.object().world(), "MW_PlaySoundAtPoint");
}

}  // namespace game
