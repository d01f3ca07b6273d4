// HolderController: one slot a merge gate stands on, tagged "Holder". The merge
// area's bench slots take bought gates; in-game slots stand in the level, and
// their floor marker (the slot's own mesh renderer) hides while a gate stands on
// it and lights green or red under a dragged gate.
//
// Design note. A slot is empty, occupied (currentGate) or lifted (tempRemovedGate,
// its gate is being dragged). A lifted slot is not free for a bought gate but
// shows as empty to the dragged gate, so the gate can go back. The marker keeps
// its own texture in `texture` on the first frame; the highlight clears it
// ("_BaseMap" and the main texture, which is what is drawn) and the restore puts
// it back with the grey tint. The merge runner's slot derives from this class:
// it overrides IsHolderSelectable (an equipped slot keeps its object),
// SetCurrentObject (it stores the content) and ChangeMaterial (no highlight).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// The kind of a slot.
enum class HolderType : int32_t {
    mergeArea = 0,  // the bench where bought gates appear
    inGame = 1,     // a slot in the level with a floor marker
};

class HolderController : public engine::Component {
    ENGINE_COMPONENT(HolderController)

  public:
    // The scene tag of every slot.
    static constexpr const char* kHolderTag = "Holder";
    // The marker's tint while highlighted (green: free, red: taken) and at rest.
    static constexpr engine::Color kFreeColor{0.0f, 1.0f, 0.0f, 130.0f / 255.0f};
    static constexpr engine::Color kTakenColor{1.0f, 0.0f, 0.0f, 130.0f / 255.0f};
    static constexpr engine::Color kRestColor{65.0f / 255.0f, 65.0f / 255.0f, 65.0f / 255.0f,
                                              130.0f / 255.0f};
    // The marker material's texture property.
    static constexpr const char* kBaseMap = "_BaseMap";

    // ==== Tuning fields ====
    HolderType holderType = HolderType::mergeArea;  // kind of slot
    engine::Vec3 localPosition;                     // local position a gate takes under the slot
    float gateScale = 1.0f;                         // uniform local scale a gate takes on the slot

    // ==== State ====
    engine::Ref<engine::SceneObject> currentGate;      // the gate standing here, or none
    engine::Ref<engine::SceneObject> tempRemovedGate;  // the gate lifted from here, while dragged
    std::shared_ptr<engine::Texture> texture;          // the marker's own texture (in-game slots)
    bool isDetected = false;                           // the marker is highlighted

    // Fields of scene files, named as the members above.
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        f.field("holderType", &HolderController::holderType);
        f.field("localPosition", &HolderController::localPosition);
        f.field("gateScale", &HolderController::gateScale);
    }

    // The slot on `object`: its HolderController when it is tagged "Holder", else null.
    static HolderController* Of(const engine::SceneObject* object);

    // Tries to lift this slot's gate; the lifted gate, or null.
    virtual engine::SceneObject* IsHolderSelectable();
    // Marks the standing gate as lifted; an in-game slot shows its marker again.
    void HolderSelected();
    // Puts `_currentObject` (or nothing) on the slot; an in-game slot hides its
    // marker under a gate and shows it when emptied.
    virtual void SetCurrentObject(engine::SceneObject* _currentObject);
    // True when no gate stands here and none was lifted from here.
    bool IsHolderAvailable() const;
    // Lights the marker green (empty) or red (taken), once until restored.
    virtual void ChangeMaterial();
    // Gives the marker back its texture and grey tint, when it is lit.
    void ResetMaterial();

    engine::SceneObject* GetCurrentObject() const { return currentGate.get(); }  // or null
    HolderType GetHolderType() const { return holderType; }                      // its kind
    engine::Vec3 GetLocalPositionForObject() const { return localPosition; }     // a gate's place
    float GetObjectScale() const { return gateScale; }                           // a gate's scale

  protected:
    void onFirstFrame() override;

    // The slot's own marker renderer, or null.
    engine::MeshRenderer* marker() const;

  private:
    // Shows or hides the marker of an in-game slot.
    void ShowMarker(bool shown);
    // Sets the marker's tint and drawn texture.
    void PaintMarker(engine::Color color, const std::shared_ptr<engine::Texture>& baseMap);
};

}  // namespace game
