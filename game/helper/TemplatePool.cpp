/*
 * Lends out ready-made copies of a template object by bringing an idle one up to date instead of
 * building a new tree. Fill stocks the shelf and records how many components the fit added to a
 * root. Both Take forms ask Fitting for an idle copy, which compares source and copy side by side;
 * a match is rewritten to the source's present state, moved off the shelf and given the source's
 * active flag, while a mismatch falls back to a fresh instantiate. The mirroring steps index both
 * trees in parallel without checks, so they rely on that comparison having passed first.
 */
#include "game/helper/TemplatePool.h"

#include <cstring>

#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace game {

namespace {

// A copy of `source` would carry state the idle copy cannot take on.
bool CarriesLiveState(const engine::Component& source) {
    // A playing effect counts even while it has no particles, and a stopped one counts until its
    // last particle is gone.
    const auto* effect = dynamic_cast<const engine::ParticleEffect*>(&source);
    return effect != nullptr && (effect->isPlaying() || !effect->particles().empty());
}

// Pairs components by index, so a fit's own must come after the source's: with 3 on the source and
// an `extra` of 1 the copy must have 4, and only the first 3 are compared.
bool SameComponents(const engine::SceneObject& source, const engine::SceneObject& copy,
                    std::size_t extra) {
    const auto& from = source.components();
    const auto& to = copy.components();
    if (from.size() + extra != to.size()) {
        return false;
    }
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i]->isDestroyPending() || CarriesLiveState(*from[i]) ||
            std::strcmp(from[i]->typeName(), to[i]->typeName()) != 0) {
            return false;
        }
        const auto* shown = dynamic_cast<const engine::Renderer*>(from[i].get());
        const auto* drawn = dynamic_cast<const engine::Renderer*>(to[i].get());
        // The matching type names above are what let `drawn` be used without a null check. Slot
        // counts must agree because MirrorComponent overwrites existing slots and never adds or
        // removes one.
        if (shown != nullptr &&
            shown->sharedMaterials().size() != drawn->sharedMaterials().size()) {
            return false;
        }
    }
    return true;
}

// True when `copy` has the tree and components `source` has now; the copy's root
// carries `extra` components more (the pool's own).
bool SameTree(const engine::SceneObject& source, const engine::SceneObject& copy,
              std::size_t extra) {
    const engine::Transform& from = source.transform();
    const engine::Transform& to = copy.transform();
    if (!SameComponents(source, copy, extra) || from.childCount() != to.childCount()) {
        return false;
    }
    for (std::size_t i = 0; i < from.childCount(); ++i) {
        const engine::SceneObject& child = from.child(i).object();
        // Only the root carries a fit's components, so each level below is compared with an extra
        // of 0. Differing poses and active flags do not matter here, since they are rewritten when
        // the copy is taken.
        if (child.isDestroyPending() || !SameTree(child, to.child(i).object(), 0)) {
            return false;
        }
    }
    return true;
}

// The static casts hold only because SameComponents has already matched the type names at this
// index.
void MirrorComponent(const engine::Component& source, engine::Component& copy) {
    copy.setEnabled(source.enabled());
    if (const auto* shown = dynamic_cast<const engine::Renderer*>(&source)) {
        auto& drawn = static_cast<engine::Renderer&>(copy);
        for (std::size_t slot = 0; slot < shown->sharedMaterials().size(); ++slot) {
            if (drawn.sharedMaterials()[slot] != shown->sharedMaterials()[slot]) {
                drawn.setSharedMaterial(shown->sharedMaterials()[slot], slot);
            }
        }
    } else if (const auto* text = dynamic_cast<const engine::TextMesh*>(&source)) {
        auto& written = static_cast<engine::TextMesh&>(copy);
        if (written.text() != text->text()) {
            written.setText(text->text());
        }
        written.setColor(text->color());
    }
}

// Only what differs is written: a rotation written again would be normalized again.
void MirrorLocalPose(const engine::Transform& source, engine::Transform& copy) {
    if (copy.localPosition() != source.localPosition()) {
        copy.setLocalPosition(source.localPosition());
    }
    if (copy.localRotation() != source.localRotation()) {
        copy.setLocalRotation(source.localRotation());
    }
    if (copy.localScale() != source.localScale()) {
        copy.setLocalScale(source.localScale());
    }
}

// Gives the idle (inactive) copy the source's components and subtree as they are now.
void MirrorTree(const engine::SceneObject& source, engine::SceneObject& copy) {
    const auto& from = source.components();
    // Runs to the source's count, so components a fit appended to the copy's root are left alone.
    for (std::size_t i = 0; i < from.size(); ++i) {
        MirrorComponent(*from[i], *copy.components()[i]);
    }
    const engine::Transform& tree = source.transform();
    for (std::size_t i = 0; i < tree.childCount(); ++i) {
        const engine::SceneObject& child = tree.child(i).object();
        engine::SceneObject& mirror = copy.transform().child(i).object();
        // Flag and pose are written for children only; the root's are left to Take, which needs
        // the new parent set first.
        mirror.setActive(child.activeSelf());
        MirrorLocalPose(child.transform(), mirror.transform());
        MirrorTree(child, mirror);
    }
}

}  // namespace

void TemplatePool::Fill(const engine::SceneObject& source, engine::Transform& shelves, int count,
                        Fit fit) {
    engine::World& world = source.world();
    engine::SceneObject& shelf = world.createObject(source.name(), &shelves);
    source_ = source;
    shelf_ = shelf;
    own_ = 0;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& copy = world.instantiate(source, &shelf.transform());
        copy.setActive(false);
        if (fit != nullptr) {
            fit(copy);
        }
        // Measured on the finished copy, so the fit need not report what it adds: 4 components
        // against the source's 3 give 1. One value serves the whole shelf, so a fit must add the
        // same number to each copy.
        own_ = copy.components().size() - source.components().size();
    }
}

// Tries the last child only; when that one does not match, the others are not searched. The source
// is compared by identity, so an equal-looking object gets no copy from this shelf.
engine::SceneObject* TemplatePool::Fitting(const engine::SceneObject& source) const {
    engine::SceneObject* shelf = shelf_.get();
    if (shelf == nullptr || source_.get() != &source || shelf->transform().childCount() == 0) {
        return nullptr;
    }
    engine::SceneObject& copy = shelf->transform().children().back()->object();
    return SameTree(source, copy, own_) ? &copy : nullptr;
}

TemplatePool::Copy TemplatePool::Take(const engine::SceneObject& source, engine::Vec3 position,
                                      engine::Quat rotation, engine::Transform* parent) {
    engine::SceneObject* copy = Fitting(source);
    if (copy == nullptr) {
        return {&source.world().instantiate(source, position, rotation, parent), false};
    }
    MirrorTree(source, *copy);
    engine::Transform& t = copy->transform();
    // The parent is set before the world pose, because a world position and rotation hold only
    // relative to the parent in force when they are written. Activation comes last, so the object
    // does not turn active with the pose of its previous use.
    t.setParent(parent, false);
    t.setLocalScale(source.transform().localScale());
    t.setPosition(position);
    t.setRotation(rotation);
    copy->setActive(source.activeSelf());
    return {copy, true};
}

TemplatePool::Copy TemplatePool::Take(const engine::SceneObject& source,
                                      engine::Transform* parent) {
    engine::SceneObject* copy = Fitting(source);
    if (copy == nullptr) {
        return {&source.world().instantiate(source, parent), false};
    }
    MirrorTree(source, *copy);
    copy->transform().setParent(parent, false);
    MirrorLocalPose(source.transform(), copy->transform());
    copy->setActive(source.activeSelf());
    return {copy, true};
}

// Resets nothing on the copy, because the next Take mirrors the source again. Components or
// children added or removed during play are not undone, and such a copy no longer passes Fitting.
void TemplatePool::Give(engine::SceneObject& copy, engine::SceneObject* shelf) {
    if (shelf == nullptr) {
        copy.world().destroy(copy);
        return;
    }
    copy.setActive(false);
    copy.transform().setParent(&shelf->transform(), false);
}

// Counted from the shelf's children, so there is no separate counter to keep in step with Take and
// Give.
int TemplatePool::IdleCount() const {
    const engine::SceneObject* shelf = shelf_.get();
    return shelf != nullptr ? static_cast<int>(shelf->transform().childCount()) : 0;
}

}  // namespace game
