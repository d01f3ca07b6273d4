// PlasticGateController: a layered gate under inflated plastic sheets. The first hit
// strips the outer sheet (plastic1), whatever its damage; every hit then deflates
// the gate mesh, its gradient and the two inner sheets on blend shape 0 over 0.25 s.
//
// Design note. The weights start from the values captured at creation (the "first
// values"). The gate mesh and gradient deflate in proportion to the fill fraction;
// the inner sheets lose weight at the gate mesh's rate, not their own, so a sheet
// that starts lower than the gate mesh is flat before the gate opens and is hidden
// by the next hit that finds its weight at 0. This gate's creation step captures
// the first values and replaces the base gate's creation step, which does not run.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/gates/LayerGateController.h"

namespace game {

class PlasticGateController final : public LayerGateController {
    ENGINE_COMPONENT(PlasticGateController)

  public:
    // The scene tag of a covered plastic gate.
    static constexpr const char* kTag = "PlasticGate";
    // Seconds each blend-shape change takes.
    static constexpr float kDeflateTime = 0.25f;

    // ==== Tuning fields ====
    engine::Ref<engine::SkinnedMeshRenderer> GateMesh;      // the gate's inflated mesh
    engine::Ref<engine::SkinnedMeshRenderer> GateGradient;  // its gradient mesh
    engine::Ref<engine::SceneObject> plastic1;              // the outer sheet
    engine::Ref<engine::SkinnedMeshRenderer> plastic2;      // the first inner sheet
    engine::Ref<engine::SkinnedMeshRenderer> plastic3;      // the second inner sheet

    // ==== Run-time state: blend shape 0's weight of each mesh at creation ====
    float gateMeshBlendShapeFirstValue = 0.0f;
    float gateGradientBlendShapeFirstValue = 0.0f;
    float plastic2BlendShapeFirstValue = 0.0f;
    float plastic3BlendShapeFirstValue = 0.0f;

    // Fields of scene files: those of the layered gate, then the meshes above.
    static void describe(engine::FieldTable<PlasticGateController>& f);

    // The base hit step, then ChangeBlendShapes.
    void LayerGateGetDamage(float amount) override;
    // Strips the outer sheet and deflates the meshes to the hit's fill fraction.
    void ChangeBlendShapes();

  protected:
    // Captures the four first values (in place of the base gate's creation step).
    void onCreate() override;

  private:
    // Tweens `mesh`'s blend shape 0 to `weight`; logs a missing mesh by `field`.
    void Deflate(engine::SkinnedMeshRenderer* mesh, const char* field, float weight);
    // Hides an inner sheet found flat, then tweens it to `weight`.
    void DeflateSheet(engine::SkinnedMeshRenderer* sheet, const char* field, float weight);
    // Blend shape 0's weight of `mesh`, 0 without a mesh.
    static float FirstValue(const engine::SkinnedMeshRenderer* mesh);
};

}  // namespace game
