// MorrowExtensions: the small MW_ utilities every part of the game calls: one-line
// logging, showing and hiding objects, resetting and re-layering transforms,
// random picks and searches, the number texts of every money label and gate, a
// few ready-made tweened effects and sound shortcuts. Each takes the thing it acts
// on first; those that need the log, the random source or the audio pool and
// cannot reach them through that first argument take the world as well.
//
// Number texts. Every label in the game writes numbers through these three:
//   MW_ToText                the default text form: at most 7 significant digits,
//                            no trailing zeros (1.2 x 3 shows "3.6"), exponent form
//                            "1.234568E+07" from 10^7 and below 10^-4;
//   MW_ToTextF0              rounded to a whole number, halves away from zero;
//   MW_ConvertNumberToString the compact money form: "1.5K", "2M", "1B", "999.5".
// All round halves away from zero, starting from the shortest decimal form that
// reads back as the same 32-bit number (so 1.25 rounds to 1.3, where C's printf
// gives 1.2), and a result whose digits are all zero carries no minus sign. Only
// the compact form's test for a whole number rounds halves to even (999.5 is not
// whole, so it shows "999.5").
#pragma once

#include <algorithm>
#include <concepts>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/helper/LogLine.h"

namespace engine {
class AudioSource;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class AudioEvent;

// ==== Number texts ====

// The default text form of `number` (see the note above).
std::string MW_ToText(float number);
// `number` rounded to a whole number, halves away from zero (2.5 gives "3").
std::string MW_ToTextF0(float number);
// The compact form: B, M and K from 10^9, 10^6 and 10^3 with one decimal that is
// dropped when it is 0; below 10^3 (negatives included) the whole number when the
// number is one, else one decimal. `isUI` changes nothing.
std::string MW_ConvertNumberToString(float number, bool isUI = false);

// ==== Logging ====

namespace mw_detail {
// The text MW_Print writes for a value: a text as it is (a null one as nothing),
// a number in its default text form, a flag as "True" or "False".
inline std::string textOf(std::string_view text) {
    return std::string(text);
}
inline std::string textOf(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}
inline std::string textOf(float number) {
    return MW_ToText(number);
}
inline std::string textOf(bool flag) {
    return flag ? "True" : "False";
}
template <std::integral I>
requires(!std::same_as<I, bool>) std::string textOf(I number) {
    return std::to_string(number);
}
// The same for a text, without copying it.
inline std::string_view viewOf(std::string_view text) {
    return text;
}
inline std::string_view viewOf(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}
}  // namespace mw_detail

// Logs one information line: the text of `obj`, one blank, then `message`.
template <class T>
void MW_Print(engine::World& world, const T& obj, std::string_view message = {}) {
    LogLine line;
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        line << mw_detail::viewOf(obj);
    } else {
        line << mw_detail::textOf(obj);
    }
    line << " " << message;
    line.info(world.log());
}
// Logs "<object name> <message>", linked to the object.
void MW_Print(const engine::SceneObject& obj, std::string_view message = {});
// Logs "<object name> (<component type>) <message>", linked to the component's object.
void MW_Print(const engine::Component& obj, std::string_view message = {});

// Logs one line: every element followed by ", " (the last one too).
template <std::ranges::input_range R>
void MW_PrintArray(engine::World& world, const R& array) {
    std::string line;
    for (const auto& item : array) {
        line += mw_detail::textOf(item) + ", ";
    }
    world.log().info(line);
}
// Logs one line: every element followed by a line break.
template <std::ranges::input_range R>
void MW_PrintList(engine::World& world, const R& list) {
    std::string line;
    for (const auto& item : list) {
        line += mw_detail::textOf(item) + "\n";
    }
    world.log().info(line);
}

// ==== Scene objects and transforms ====

// Activates `obj`.
void MW_Show(engine::SceneObject& obj);
// Deactivates `obj`.
void MW_Hide(engine::SceneObject& obj);
// Destroys every direct child's object (at the end of the frame), last child first.
void MW_DestroyChildren(engine::Transform& parent);
// World position zero, world rotation identity, local scale one.
void MW_ResetTransform(engine::Transform& trans);
// Local position zero, local rotation identity, local scale one.
void MW_ResetLocalTransform(engine::Transform& trans);
// Sets the layer of the object and of every descendant, inactive ones included;
// does nothing for a null transform.
void MW_SetLayerRecursively(engine::Transform* trans, int layerNumber);
// Sets every direct child's active flag to `boolen`, last child first.
void MW_SetActiveChildren(engine::SceneObject& parent, bool boolen);

// The object's component of type T, added first when it has none.
template <class T>
T& MW_GetOrAddComponent(engine::SceneObject& obj) {
    if (T* existing = obj.getComponent<T>()) {
        return *existing;
    }
    return obj.addComponent<T>();
}

// ==== Collections ====

// A uniformly drawn element; for an empty list an error and a default value.
template <class T>
T MW_GetRandomItem(const std::vector<T>& list, engine::World& world) {
    if (list.empty()) {
        world.log().error("MW_GetRandomItem: the list is empty; give it at least one item");
        return T{};
    }
    return list[static_cast<std::size_t>(world.random().range(0, static_cast<int>(list.size())))];
}

// True when some element is within the vector-equality tolerance of `tmpVector`
// (squared distance below 1e-10).
bool MW_Vector3Contains(std::span<const engine::Vec3> tmpArray, engine::Vec3 tmpVector);
// The same test as MW_Vector3Contains, all three components included.
bool MW_Vector2Contains(std::span<const engine::Vec3> tmpArray, engine::Vec3 tmpVector);

// True when some element equals `member`. Texts compare as texts whatever their
// C++ type; otherwise a member of another type than the elements never matches.
template <std::ranges::input_range R, class U>
bool MW_Contains(const R& array, const U& member) {
    using T = std::ranges::range_value_t<R>;
    if constexpr (std::is_convertible_v<const T&, std::string_view> &&
                  std::is_convertible_v<const U&, std::string_view>) {
        const std::string_view wanted(member);
        return std::ranges::any_of(array,
                                   [&](const T& item) { return std::string_view(item) == wanted; });
    } else if constexpr (std::is_same_v<T, std::decay_t<U>>) {
        return std::ranges::find(array, member) != std::ranges::end(array);
    } else {
        return false;
    }
}

// ==== Tweened effects (the tweening facility's default ease) ====

// Shrinks to scale 0.001 over `time`; destroys the object at the end when
// `shouldDestroy`. With `shouldKillTweens` the object's running tweens are killed first.
void MW_ScaleToZero(engine::Transform& scaleObject, float time = 0.3f, bool shouldDestroy = false,
                    bool shouldKillTweens = false);
// The same on the Y scale only.
void MW_ScaleToZeroY(engine::Transform& scaleObject, float time = 0.3f, bool shouldDestroy = false,
                     bool shouldKillTweens = false);
// Tweens blend-shape weight `index` from its current value to `endValue`.
engine::Tween MW_SetBlendShapeWeight(engine::SkinnedMeshRenderer& mesh, int index, float endValue,
                                     float duration);
// Restarts a bounce from `startScale`: up to startScale x changeAmount and back,
// each half in totalTime / 2. Returns the way back.
engine::Tween MW_Bounce(engine::Transform& bounceObject, engine::Vec3 startScale,
                        float totalTime = 0.2f, float changeAmount = 1.1f);
// A hop: world Y up by `upY` over `upTime`, then to the height `downY` over `downTime`.
void MW_MoveUpAndMoveDown(engine::Transform& bounceObject, float upY = 0.3f, float downY = -2.0f,
                          float upTime = 0.2f, float downTime = 0.5f);

// ==== Sound shortcuts ====

// Plays on a free source of the audio controller, placed at the world origin.
void MW_PlaySound(AudioEvent* currentAudio, engine::World& world);
// Plays on `itemSource`.
void MW_PlaySoundWithSource(AudioEvent* currentAudio, engine::AudioSource& itemSource);
// Plays on a free source of the audio controller, placed at `position`.
void MW_PlaySoundAtPoint(AudioEvent* currentAudio, engine::Vec3 position, engine::World& world);
// Plays on a free source of the audio controller, placed at `point`'s world position.
void MW_PlaySoundAtPoint(AudioEvent* currentAudio, const engine::Transform& point);

}  // namespace game
