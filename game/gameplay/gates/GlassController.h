// GlassController: one glass pane of a glass gate. Thrown guns crack it in stages
// and finally shatter it into shards that fly off; every hit's damage goes on to
// the layered gate two levels up (the glass gate), and 1 more when the pane
// shatters.
//
// Design note: stages. With H the health at start and s = H / 4, the pane shows
// crack stage 0 at whole-number health trunc(H - 1), stage 1 at trunc(3s), stage 2
// at trunc(2s) and stage 3 at trunc(s). The stages are matched exactly on the
// truncated health left, so a hit that jumps over a threshold skips that stage. A
// truncated health of 0 or less shatters the pane, and that test comes first: a
// pane of health below 4 has a stage threshold of 0, and it must still shatter
// when it reaches 0. A pane shatters once; later hits change nothing and pass
// nothing on, also when its health left is still above 0 (below 1 truncates to 0).
//
// Design note: shard bodies. A shard that is inactive on the first frame (under the
// cracked pane) gets its body then, disabled, and the shatter enables it: the body
// joins the physics world at the same moment and in the same state as one added by
// the shatter, so the shatter adds no component. A shard active on the first frame,
// or one that already carries a body, is given or uses its body at the shatter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FreshOnCopy.h"

namespace engine {
class PhysicsBody;
}

namespace game {

class LayerGateController;

class GlassController final : public engine::Component {
    ENGINE_COMPONENT(GlassController)

  public:
    // The scene tag thrown guns find panes by.
    static constexpr const char* kTag = "Glass";
    // Number of crack stages, from lightly to heavily cracked.
    static constexpr int kCrackStages = 4;

    // ==== Tuning fields ====
    std::vector<std::shared_ptr<engine::Material>> crackedMaterials;  // crack stages 0 to 3
    engine::Ref<engine::SceneObject> crackedGlassBase;                // the cracked pane
    engine::Ref<engine::SceneObject> unbrokenGlassBase;               // the whole pane
    engine::Ref<engine::SceneObject> brokenTexture;  // overlay with a mesh renderer: the stage
    std::vector<engine::Ref<engine::SceneObject>> brokenParts;  // the shards
    float glassHealth = 0.0f;                                   // health left

    // ==== Run-time state ====
    float initialGlassHealt = 0.0f;             // health at start
    float initialBreakablePartStepSize = 0.0f;  // shards per point of health at start
    float glassProcessStepsize = 0.0f;          // a quarter of the health at start
    float brokenObjectCount = 0.0f;             // shards to release in the current shatter

    // Fields of scene files: the tuning fields above.
    static void describe(engine::FieldTable<GlassController>& f);

    // A thrown gun hit the pane for `Damage`: cracks, passes the damage on, and
    // shatters the pane when its health runs out.
    void BreakGate(float Damage);
    // Shows crack stage material `mat` on the overlay and plays the glass sound.
    void ChangeMaterials(const std::shared_ptr<engine::Material>& mat);
    // The shatter. With `canBreakAll` every shard flies and the pane detaches;
    // without, one health step's worth of shards flies.
    void AddForceToMiniParts(bool canBreakAll);

    // True once the pane has shattered.
    bool IsShattered() const { return shattered; }

  protected:
    // Checks the tag.
    void onCreate() override;
    // Takes the start values, shows the whole pane and finds the glass gate.
    void onFirstFrame() override;

  private:
    // The crack stage whose threshold the truncated health `h` meets, or -1.
    int StageAt(int h) const;
    // Gives every shard inactive now a disabled body for the shatter.
    void AddIdleShardBodies();
    // Passes `amount` of damage on to the glass gate.
    void PassDamage(float amount);
    // Gives shard `shard` a body and a random push away from the pane.
    void LaunchShard(engine::SceneObject& shard);
    // Logs an error about this pane.
    void Report(const std::string& message);

    engine::Ref<LayerGateController> gate;  // the glass gate two levels up
    bool cracked = false;                   // the first hit has landed
    bool shattered = false;                 // the shatter has run
    engine::FreshOnCopy<std::vector<engine::Ref<engine::PhysicsBody>>> idleBodies;  // added above
};

}  // namespace game
