// LayerGateController: a buff gate hidden under a cover that thrown guns must shoot
// away first. Every hit adds the gun's damage to currentHealth (it counts up to
// health) and tweens the damage bar to the new fill fraction; the cover loses the
// pieces the hit crossed: with totalChildCount pieces, a hit that takes the
// fraction from p to q removes pieces trunc(total x p) up to trunc(total x q) - 1.
//
// Design note: covered, full, open. While covered the gate object carries its
// kind's cover tag ("PlasticGate", "WoodGate", "TargetGate"; a glass gate is hit
// through its panes), so the runner finds no "Gate" on it and takes nothing. When
// a bar tween ends on a fill of exactly 1 the bar's frame hides and the gate opens
// 0.25 s later: tag "Gate", box collider off, cover hidden, the buff gate under it
// (normalModel, with its own GateController) shown and this gate's face filled by
// that buff gate's sign. Hits that land on a full gate keep the fractions at 1,
// remove nothing and schedule the opening again; the opening runs once.
//
// The kinds add their own step after the base hit step and read the hit's piece
// range from pastChildCount and currentChildCount. A health of 0 or less cannot be
// divided by: such a gate counts as full on its first hit (with a log line at
// creation).
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/runner/gate/GateController.h"

namespace game {

// Abstract (no ENGINE_COMPONENT of its own): scene files place the four kinds.
class LayerGateController : public GateController {
  public:
    // The tag of an opened gate, the one the runner collects.
    static constexpr const char* kOpenTag = "Gate";
    // Seconds the bar's fill tweens over on a hit.
    static constexpr float kBarFillTime = 0.25f;
    // Seconds from a full bar to the opening.
    static constexpr float kOpenDelay = 0.25f;

    // ==== Tuning fields ====
    float health = 10.0f;                          // damage needed to open the gate
    float totalChildCount = 0.0f;                  // visible pieces of the cover
    engine::Ref<engine::Image> bar;                // the damage bar; its parent is the bar's frame
    engine::Ref<engine::SceneObject> layerModel;   // the cover
    engine::Ref<engine::SceneObject> normalModel;  // the buff gate under the cover

    // ==== Run-time state ====
    float currentHealth = 0.0f;   // damage received so far
    float pastPercentage = 0.0f;  // fill fraction before the last hit, in [0, 1]
    float percentage = 0.0f;      // fill fraction after the last hit, in [0, 1]
    int pastChildCount = 0;       // pieces gone before the last hit
    int currentChildCount = 0;    // pieces gone after the last hit

    // Fields of scene files: the base gate's, then the tuning fields above.
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        GateController::describe(f);
        f.field("health", &LayerGateController::health);
        f.field("totalChildCount", &LayerGateController::totalChildCount);
        f.field("bar", &LayerGateController::bar);
        f.field("layerModel", &LayerGateController::layerModel);
        f.field("normalModel", &LayerGateController::normalModel);
    }

    // ==== Operations ====
    // A thrown gun (or a glass pane) hit the gate with `amount` of damage: the base
    // hit step (fractions, piece range, bar tween). The kinds add their cover step.
    virtual void LayerGateGetDamage(float amount);
    // Opens the gate kOpenDelay seconds from now.
    void ChangeGateNormalWithDelay();
    // Opens the gate: tag "Gate", collider off, cover hidden, buff gate shown. Once.
    void ChangeGateNormal();

    // True once ChangeGateNormal has run.
    bool IsOpen() const { return isOpen; }

  protected:
    // The base creation step, then the cover's checks.
    void onCreate() override;
    // Logs tuning that the hit step cannot use (health, totalChildCount).
    void CheckCover();

  private:
    // `damage` as a fill fraction of health, clamped to [0, 1].
    float Fraction(float damage) const;
    // Tweens the bar to `percentage`; a fill of 1 at the end opens the gate.
    void FillBar();
    // The end of a bar tween: on a full bar, hides the frame and schedules the opening.
    void OnBarFilled();

    bool isOpen = false;  // set once by ChangeGateNormal
};

}  // namespace game
