// StripMesh: a flat skinned strip, one bone after another along +y (a strap, an
// ammo belt), for a skinned mesh renderer whose bones are a chain of child objects.
//
// Layout, for `bones` bones of `boneLength`, `width` wide: bone i's origin is at
// (0, i * boneLength, 0) in mesh space, so its bind pose moves by -i * boneLength
// along y, and the chain's bone objects sit boneLength apart along their parent's
// +y, the first at the renderer's origin. Rows of two vertices (x = -+width / 2)
// lie at every bone origin and at the strip's far end; each row is weighted fully
// to its bone (the end row to the last bone), so between two bones the strip runs
// straight from one origin to the next and follows the chain as it bends. A bone
// scaled to 0 ends the strip at its origin. The strip faces -z (a camera looking
// down the track sees its front); uvs run 0..1 across (u) and along (v).
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class StripMesh {
  public:
    // A strip of `bones` bones (at least 1) of `boneLength`, `width` wide.
    static std::shared_ptr<Mesh> build(int bones, float boneLength, float width);
};

}  // namespace engine
