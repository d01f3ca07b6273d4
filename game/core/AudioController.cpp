/*
 * Hands out idle audio sources from a pool of template copies. onCreate fills the pool through
 * CreateAudioSource, and GetAvailableSource falls back on the same method when no pooled source is
 * free.
 */
#include "game/core/AudioController.h"

#include "engine/scene/World.h"

namespace game {

void AudioController::describe(engine::FieldTable<AudioController>& f) {
    f.field("audioSourceTemplate", &AudioController::audioSourceTemplate);
    f.field("audioSources", &AudioController::audioSources);
}

void AudioController::onCreate() {
    // Asked before the base onCreate registers this controller; afterwards the first one could no
    // longer be told from a later one.
    if (!HasInstance()) {
        object().setSurvivesSceneLoad(true);
    }
    Singleton<AudioController>::onCreate();
    // These come on top of any sources the scene file listed in audioSources.
    for (int i = 0; i < kStartSources; ++i) {
        CreateAudioSource();
    }
}

engine::AudioSource* AudioController::GetAvailableSource() {
    for (const engine::Ref<engine::SceneObject>& pooled : audioSources) {
        // Empty references and objects without a source are skipped, not removed.
        engine::AudioSource* source =
            pooled ? pooled->getComponent<engine::AudioSource>() : nullptr;
        if (source != nullptr && !source->isPlaying()) {
            // Nothing reserves the source: a second call before it starts playing returns the same
            // one.
            return source;
        }
    }
    return CreateAudioSource();
}

engine::AudioSource* AudioController::CreateAudioSource() {
    const engine::SceneObject* original = audioSourceTemplate.get();
    if (original == nullptr) {
        world().log().error(
            "AudioController: audioSourceTemplate is not set; give it a template with an "
            "AudioSource",
            object().name());
        return nullptr;
    }
    engine::SceneObject& copy = world().instantiate(*original, &transform());
    auto* source = copy.getComponent<engine::AudioSource>();
    if (source == nullptr) {
        world().log().error("AudioController: audioSourceTemplate '" + original->name() +
                                "' has no AudioSource; add one to the template",
                            object().name());
        // The unusable copy was never pooled, so it must be destroyed here or it would stay under
        // this object.
        world().destroy(copy);
        return nullptr;
    }
    copy.transform().setLocalPosition(engine::Vec3::zero());
    audioSources.emplace_back(copy);
    return source;
}

}  // namespace game
