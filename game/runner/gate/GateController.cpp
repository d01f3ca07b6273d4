/*
 * Carries a gate from creation to removal: scales the starting amount, keeps text, face and
 * gradient in step with the amount's sign, and folds the gate away once. Creation and both raises
 * change BuffAmount and then call AssignGateText, which goes on to AssignGateModel and FillGate,
 * so a change that skips this call leaves the face stale. Both Assign methods are virtual, which
 * lets a derived gate put its own face into the same path. DeactivateGate sets isDeactivated
 * first, and hits and later deactivations check that flag.
 */
#include "game/runner/gate/GateController.h"

#include <cctype>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/math/Vec2.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/helper/Morrow.h"
#include "game/helper/MorrowExtensions.h"
#include "game/runner/gate/DoubleGateManager.h"

namespace game {

namespace {

// The hit bounce: seconds in all, and the scale factor at its peak.
constexpr float kHitBounceTime = 0.2f;
constexpr float kHitBounceFactor = 1.1f;
// Seconds the fold takes before the gate's object is destroyed.
constexpr float kFoldTime = 0.4f;
// Texture-offset units per second of a face's fill.
constexpr float kFillSpeed = 1.0f;

}  // namespace

// An empty reference is skipped, so callers need no check of their own for optional parts.
void GateController::SetShown(const engine::Ref<engine::SceneObject>& part, bool shown) {
    if (engine::SceneObject* o = part.get()) {
        o->setActive(shown);
    }
}

// ==== Queries ====

bool GateController::IsDeactivated() const {
    return isDeactivated;
}

float GateController::GetBuffAmount() const {
    return BuffAmount;
}

GateBuffType GateController::GetGateBuffType() const {
    return currentGateBuffType;
}

// ==== Creation ====

void GateController::onCreate() {
    if (engine::Transform* parent = transform().parent()) {
        // The group is looked up once, on the direct parent only; a gate moved under another
        // parent later keeps this one.
        if (DoubleGateManager* group = parent->object().getComponent<DoubleGateManager>()) {
            doubleGateManager = group;
            isDoubleGate = true;
        }
    }
    startScale = transform().localScale();
    PrepareDeactivation();
    // This virtual call already reaches a derived gate's override, so whatever the override reads
    // must be set before the base onCreate runs, as LayerGateController2 does with its step count.
    AssignGateText();
    if (shouldIncreaseAmountPerLevel) {
        IncreaseGateAmountPerLevel(numOfIncreasePerLevel, increasePerLevelMultiplier);
        AssignGateText();
    }
}

void GateController::PrepareDeactivation() {
    for (const engine::Ref<engine::SceneObject>* face : {&PositiveModel, &NegativeModel}) {
        engine::SceneObject* model = face->get();
        engine::Renderer* renderer = model ? model->getComponent<engine::Renderer>() : nullptr;
        if (renderer != nullptr && !renderer->sharedMaterials().empty() &&
            renderer->sharedMaterials()[0] != nullptr) {
            renderer->material();
        }
    }
    if (const engine::SceneObject* particle = GateParticle.get()) {
        engine::SceneObject& shelves = world().createObject("Burst Copies", &transform());
        shelves.setActive(false);
        burst.Fill(*particle, shelves.transform(), 1);
    }
}

void GateController::IncreaseGateAmountPerLevel(int level, float multiplier) {
    // `level` is the number of levels per scaling step.
    if (level < 1) {
        world().log().error("GateController on '" + object().name() +
                                "': numOfIncreasePerLevel must be at least 1 (it is " +
                                std::to_string(level) + "); the amount is not scaled",
                            object().name());
        return;
    }
    // Whole-number division: with `level` 4 and a stored Level of 9 there are 2 steps, so at
    // multiplier 1 an amount of 5 becomes 5 + 5 * 2 = 15, and -5 becomes -15. Below one full step,
    // such as Level 3, the amount stays as it is.
    const int steps = world().store().getInt(Data::Level, 0) / level;
    BuffAmount = BuffAmount + BuffAmount * static_cast<float>(steps) * multiplier;
}

// ==== Face ====

std::string GateController::BuffTypeName(GateBuffType type) {
    switch (type) {
        case GateBuffType::DrawRate:
            return "DrawRate";
        case GateBuffType::Power:
            return "Power";
        case GateBuffType::Range:
            return "Range";
        case GateBuffType::FireRate:
            return "FireRate";
    }
    // A value no kind has (from a scene file) reads as its number.
    return std::to_string(static_cast<int32_t>(type));
}

std::string GateController::ParseGateBuffName(const std::string& curGateName) {
    std::string spaced;
    for (const char c : curGateName) {
        // isupper is undefined for negative char values, hence the cast.
        if (std::isupper(static_cast<unsigned char>(c)) != 0) {
            spaced += ' ';
        }
        spaced += c;
    }
    // "DrawRate" has become " Draw Rate" and loses its first space here. An empty name gives npos,
    // on which substr would throw, so it returns an empty string instead.
    const std::size_t first = spaced.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : spaced.substr(first);
}

void GateController::AssignGateText() {
    if (engine::TextMesh* text = GateText.get()) {
        const std::string sign = BuffAmount >= 0.0f ? "+" : "";
        text->setText(sign + MW_ConvertNumberToString(BuffAmount, false) + "\n" +
                      ParseGateBuffName(BuffTypeName(currentGateBuffType)));
    }
    // Runs even without a text, so a gate with no GateText still shows the right face.
    AssignGateModel();
}

void GateController::AssignGateModel() {
    const bool positive = BuffAmount >= 0.0f;
    SetShown(NegativeModel, !positive);
    SetShown(PositiveModel, positive);
    FillGate(positive ? PositiveModel.get() : NegativeModel.get(),
             positive ? kPositiveFill : kNegativeFill);
    if (engine::MeshRenderer* strip = GradientMeshRenderer.get()) {
        strip->setSharedMaterial(positive ? GatePositiveGradientMaterial
                                          : GateNegativeGradientMaterial);
    }
}

void GateController::FillGate(engine::SceneObject* gateModel, float targetValue) {
    if (gateModel == nullptr) {
        return;
    }
    engine::Renderer* renderer = gateModel->getComponent<engine::Renderer>();
    if (renderer == nullptr) {
        world().log().error("GateController: the face '" + gateModel->name() +
                                "' has no renderer, so its fill cannot move",
                            gateModel->name());
        return;
    }
    // The fill starts from the current offset, and the speed turns the remaining distance into
    // time: from 0 to -0.33 takes about 0.33 s, while a refresh at -0.2 needs only 0.13 s more.
    const float start = renderer->material().mainTextureOffset.x;
    if (start == targetValue) {
        return;
    }
    // One offset tween per face: a refresh mid-fill carries on from where it is.
    engine::Tweens& tweens = world().tweens();
    tweens.kill(*renderer);
    // The tween targets the renderer, so the setter never runs once it is gone.
    tweens
        .to(
            *renderer, [start] { return start; },
            [renderer](float value) {
                renderer->material().mainTextureOffset = engine::Vec2{value, 0.0f};
            },
            targetValue, kFillSpeed)
        .speedBased()
        .ease(engine::Ease::Linear);
}

// ==== Amount ====

void GateController::BuffGateAmount(float amount) {
    // A folding gate takes no more hits: a bounce would stop its fold and destruction.
    if (isDeactivated) {
        return;
    }
    // Bouncing from startScale rather than the current scale keeps hits in quick succession from
    // adding up to an ever larger gate.
    MW_Bounce(transform(), startScale, kHitBounceTime, kHitBounceFactor);
    BuffAmount += amount;
    AssignGateText();
}

void GateController::BuffGateAmount(float cooldown, float amount) {
    // Meant for one call per frame, as each waiting call adds a whole frame's time. The call that
    // reaches the cooldown only gathers; the next one raises the amount. With a cooldown of 0.1 s
    // and frames of 0.04 s, three calls gather 0.12 s and the fourth adds `amount`. The reset to 0
    // drops the extra 0.02 s.
    if (gateAmountTimer >= cooldown) {
        BuffAmount += amount;
        AssignGateText();
        gateAmountTimer = 0.0f;
    } else {
        gateAmountTimer += world().time().deltaTime();
    }
}

// ==== Deactivation ====

void GateController::DeactivateGate(bool shouldShowEffects) {
    if (isDeactivated) {
        return;
    }
    // Must be set before the group is told: each sibling reports itself to the group as the chosen
    // gate, which calls this gate again, and only the flag ends that round.
    isDeactivated = true;
    if (engine::Collider* collider = object().getComponent<engine::Collider>()) {
        collider->setEnabled(false);
    }
    MW_ScaleToZeroY(transform(), kFoldTime, true, false);
    if (shouldShowEffects) {
        if (const engine::SceneObject* particle = GateParticle.get()) {
            burst.Take(*particle, transform().position() + engine::Vec3::up(),
                       particle->transform().rotation(), nullptr);
        }
        MorrowSDK::Morrow::VibrateMedium(world());
        if (BuffAmount < 0.0f) {
            PlayNegativeSound();
        } else {
            PlayPositiveSound();
        }
    }
    if (isDoubleGate) {
        if (DoubleGateManager* group = doubleGateManager.get()) {
            group->DeactivateGates(&object());
        }
    }
}

// ==== Sounds ====

void GateController::PlayPositiveSound() {
    PlayGateSound(true);
}

void GateController::PlayNegativeSound() {
    PlayGateSound(false);
}

void GateController::PlayGateSound(bool positive) {
    const char* name = positive ? "GatePositiveSound" : "GateNegativeSound";
    GameController* controller = GameController::instance.get();
    if (controller == nullptr) {
        world().log().error(std::string("GateController: no game controller to play ") + name,
                            object().name());
        return;
    }
    AudioEvent* sound =
        positive ? controller->GatePositiveSound.get() : controller->GateNegativeSound.get();
    engine::AudioSource* source = controller->audioSource.get();
    // When both are missing, only the sound is named in the log.
    if (sound == nullptr || source == nullptr) {
        world().log().error(std::string("GateController: the game controller has no ") +
                                (sound == nullptr ? name : "audioSource") + " to play",
                            object().name());
        return;
    }
    sound->Play(*source, this);
}

}  // namespace game
