// AudioController: a pool of audio sources for the one-off sound shortcuts
// (MW_PlaySound, MW_PlaySoundAtPoint). The first one created keeps its object
// alive across scene loads; the pool grows whenever every source is busy and
// never shrinks.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Singleton.h"

namespace game {

class AudioController final : public Singleton<AudioController> {
    ENGINE_COMPONENT(AudioController)

  public:
    // Sources made on creation.
    static constexpr int kStartSources = 5;

    engine::Ref<engine::SceneObject> audioSourceTemplate;  // a template carrying one audio source
    std::vector<engine::Ref<engine::SceneObject>> audioSources;  // the pool, in creation order

    // Fields of scene files: audioSourceTemplate, audioSources.
    static void describe(engine::FieldTable<AudioController>& f);

    // The first pooled source that is not playing; a new one when all are busy.
    // Null (after an error) when no source can be made.
    engine::AudioSource* GetAvailableSource();
    // Adds one source to the pool: a copy of the template under this object, at
    // local position zero. Null (after an error) without a usable template.
    engine::AudioSource* CreateAudioSource();

  protected:
    // Keeps the first controller's object across scene loads, registers it, fills the pool.
    void onCreate() override;
};

}  // namespace game
