/*
 * Shows damage to a plastic-covered gate by lowering blend-shape weights. Creation captures each
 * mesh's starting weight, and every hit computes new target weights from those captured values and
 * the fraction left by the base hit step.
 */
#include "game/gameplay/gates/PlasticGateController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

void PlasticGateController::describe(engine::FieldTable<PlasticGateController>& f) {
    LayerGateController::describe(f);
    f.field("GateMesh", &PlasticGateController::GateMesh);
    f.field("GateGradient", &PlasticGateController::GateGradient);
    f.field("plastic1", &PlasticGateController::plastic1);
    f.field("plastic2", &PlasticGateController::plastic2);
    f.field("plastic3", &PlasticGateController::plastic3);
}

void PlasticGateController::onCreate() {
    // Called directly because the base onCreate, which would otherwise run it, is replaced here.
    CheckCover();
    gateMeshBlendShapeFirstValue = FirstValue(GateMesh.get());
    gateGradientBlendShapeFirstValue = FirstValue(GateGradient.get());
    plastic2BlendShapeFirstValue = FirstValue(plastic2.get());
    plastic3BlendShapeFirstValue = FirstValue(plastic3.get());
}

float PlasticGateController::FirstValue(const engine::SkinnedMeshRenderer* mesh) {
    return mesh != nullptr ? mesh->blendShapeWeight(0) : 0.0f;
}

void PlasticGateController::LayerGateGetDamage(float amount) {
    // Must come first: ChangeBlendShapes reads the percentage this call updates.
    LayerGateController::LayerGateGetDamage(amount);
    ChangeBlendShapes();
}

void PlasticGateController::ChangeBlendShapes() {
    SetShown(plastic1, false);
    // The target is worked out from the first value, not from the current weight, so a hit in the
    // middle of a tween adds no drift. A first value of 100 at a fraction of 0.4 gives 60.
    Deflate(GateMesh.get(), "GateMesh", gateMeshBlendShapeFirstValue * (1.0f - percentage));
    Deflate(GateGradient.get(), "GateGradient",
            gateGradientBlendShapeFirstValue * (1.0f - percentage));
    // With first values of 60 for the sheet and 100 for the gate mesh, a fraction of 0.4 gives 20,
    // and the sheet reaches 0 at 0.6.
    DeflateSheet(plastic2.get(), "plastic2",
                 plastic2BlendShapeFirstValue - gateMeshBlendShapeFirstValue * percentage);
    DeflateSheet(plastic3.get(), "plastic3",
                 plastic3BlendShapeFirstValue - gateMeshBlendShapeFirstValue * percentage);
}

void PlasticGateController::Deflate(engine::SkinnedMeshRenderer* mesh, const char* field,
                                    float weight) {
    if (mesh == nullptr) {
        world().log().error("PlasticGateController on '" + object().name() + "': no " +
                                std::string(field) + " is set",
                            object().name());
        return;
    }
    MW_SetBlendShapeWeight(*mesh, 0, weight, kDeflateTime);
}

void PlasticGateController::DeflateSheet(engine::SkinnedMeshRenderer* sheet, const char* field,
                                         float weight) {
    // Tests the weight shown now, before the new tween starts. The hit that flattens a sheet
    // therefore does not hide it; a later hit does.
    if (sheet != nullptr && sheet->blendShapeWeight(0) <= 0.0f) {
        sheet->object().setActive(false);
    }
    Deflate(sheet, field, weight);
}

}  // namespace game
