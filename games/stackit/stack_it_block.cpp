/*
 * Cuts a dropped block against the one below, lets loose parts fall and removes them once unseen.
 * CutBlocks trims the block in place, then clones it for the overhang, and Fall hands that piece
 * to physics. From then on the piece's own FrameTick watches the camera view and destroys its
 * entity.
 */
#include "games/stackit/stack_it_block.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace pel {

bool StackItBlock::CutBlocks(StackItBlock& block1, StackItBlock& block2) {
    auto& t1 = block1.Transform();
    const glm::vec3 p1 = t1.LocalPosition();
    const glm::vec3 p2 = block2.Transform().LocalPosition();
    const glm::vec3 size = t1.LocalScale();
    const float sx = size.x, sy = size.y, sz = size.z;
    const float dx = std::abs(p1.x - p2.x);
    const float dz = std::abs(p1.z - p2.z);

    // The offsets are measured against block1's size alone, which relies on both blocks having the
    // same footprint; SpawnBlock ensures this by copying the scale.
    if (dx > sx || dz > sz) {
        block1.Fall();
        return false;
    }

    // What stays: the overlap, centred on it.
    t1.SetLocalScale({sx - dx, sy, sz - dz});
    // With width 10 and centres at 3 and 0, dx is 3: the kept part is 7 wide and centred at 1.5,
    // spanning -2 to 5.
    glm::vec3 centred = p1;
    if (p1.x < p2.x) centred.x += dx * 0.5f;
    else if (p1.x > p2.x) centred.x -= dx * 0.5f;
    if (p1.z < p2.z) centred.z += dz * 0.5f;
    else if (p1.z > p2.z) centred.z -= dz * 0.5f;
    t1.SetLocalPosition(centred);

    // What falls: a copy of the trimmed block moved over the overhang, in the same colour.
    Entity& pieceEntity = block1.GetEngine().Clone(block1.GetEntity());
    pieceEntity.SetName("BlockPiece");
    StackItBlock* piece = pieceEntity.Get<StackItBlock>();
    if (!piece) return true;
    if (piece->blockRenderer && block1.materialPropertyBlock)
        piece->blockRenderer->SetPropertyBlock(*block1.materialPropertyBlock);
    auto& tp = pieceEntity.Transform();
    glm::vec3 at = tp.LocalPosition();
    // Blocks slide along one axis, so the larger offset is the cut. In the same example the piece
    // is 3 wide and centred at 1.5 + 5 = 6.5, spanning 5 to 8, flush with the kept part.
    if (dx > dz) {
        tp.SetLocalScale({sx - (sx - dx), sy, sz - dz});
        at.x += centred.x < p2.x ? -sx * 0.5f : sx * 0.5f;
    } else {
        tp.SetLocalScale({sx, sy, dz});
        at.z += centred.z < p2.z ? -sz * 0.5f : sz * 0.5f;
    }
    tp.SetLocalPosition(at);
    piece->Fall();
    return true;
}

void StackItBlock::Fall() {
    // Without a body nothing changes, and Falling stays false.
    if (!_rigidbody) return;
    _rigidbody->isKinematic = false;
    _rigidbody->useGravity = true;
}

bool StackItBlock::OutOfView(float marginUp) const {
    const Camera* cam = Camera::Main(GetEngine());
    if (!cam) return false;
    glm::vec3 lo, hi;
    if (_boxCollider) {
        const Bounds3D b = _boxCollider->Bounds();
        lo = b.Min();
        hi = b.Max();
    } else {
        const glm::vec3 half = glm::abs(Size()) * 0.5f;
        const glm::vec3 at = Transform().WorldPosition();
        lo = at - half;
        hi = at + half;
    }
    hi.y += marginUp;
    glm::vec2 vmin(1e30f), vmax(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const glm::vec3 v = cam->WorldToViewportPoint(corner);
        // Behind a perspective camera the projection says nothing: count it as seen.
        if (!cam->Orthographic() && v.z <= 0.f) return false;
        vmin = glm::min(vmin, glm::vec2(v));
        vmax = glm::max(vmax, glm::vec2(v));
    }
    // Viewport coordinates run from 0 to 1, so the whole outline must lie past one edge.
    return vmax.x < 0.f || vmin.x > 1.f || vmax.y < 0.f || vmin.y > 1.f;
}

void StackItBlock::OnCreate() {
    // Clones share the list pointer, so each adds its own renderer.
    if (drawList && blockRenderer) drawList->emplace_back(blockRenderer);
}

void StackItBlock::FrameTick() {
    if (Falling() && OutOfView()) GetEngine().Destroy(GetEntity());
}

void StackItBlock::DumpFields(FieldSink& out) const {
    out.Field("movementDirection", movementDirection);
    out.Field("falling", Falling());
    out.Field("size", Size());
}

}  // namespace pel
