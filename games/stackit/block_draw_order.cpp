/*
 * Sorts whole boxes into drawing order and hands the result to the renderers as sort depths. Each
 * late tick measures the active meshes in world space, projects them through the main camera, and
 * compares the boxes pair by pair to learn which must come first. A repeated pick of the farthest
 * unblocked box then turns those pairs into one order. The box and renderer lists are filled side
 * by side, so an index in the order is valid for both.
 */
#include "games/stackit/block_draw_order.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"

namespace pel {

namespace {

constexpr float kTouch = 1e-3f;  // boxes this close along an axis count as side by side

bool OutlinesOverlap(const PaintBox& a, const PaintBox& b) {
    return a.screenMin.x < b.screenMax.x && b.screenMin.x < a.screenMax.x && a.screenMin.y < b.screenMax.y &&
           b.screenMin.y < a.screenMax.y;
}

// +1 when `a` must be drawn before `b`, -1 when after, 0 when no axis separates them.
int Before(const PaintBox& a, const PaintBox& b, glm::vec3 forward) {
    // With the view running down at forward.y = -0.5, a box `a` ending at y = 1 under a box `b`
    // starting at y = 1 gives a gap of 0.001 * 0.5 and verdict 1, so the lower box is drawn first.
    // If several axes separate the pair, the largest weighted gap decides.
    const glm::vec3 aMin = a.bounds.Min(), aMax = a.bounds.Max(), bMin = b.bounds.Min(), bMax = b.bounds.Max();
    int verdict = 0;
    float best = -1.f;
    for (int k = 0; k < 3; ++k) {
        const float f = forward[k];
        // An axis square to the view cannot tell which box is farther.
        if (std::abs(f) < 1e-6f) continue;
        // The gap along this axis, weighted by how much the view runs along it.
        if (aMax[k] <= bMin[k] + kTouch) {
            const float gap = (bMin[k] - aMax[k] + kTouch) * std::abs(f);
            // `a` lies at smaller values: it is farther when the view looks toward smaller ones.
            if (gap > best) best = gap, verdict = f < 0.f ? 1 : -1;
        } else if (bMax[k] <= aMin[k] + kTouch) {
            const float gap = (aMin[k] - bMax[k] + kTouch) * std::abs(f);
            if (gap > best) best = gap, verdict = f < 0.f ? -1 : 1;
        }
    }
    return verdict;
}

}  // namespace

std::vector<int> PaintersOrder(const std::vector<PaintBox>& boxes, glm::vec3 forward) {
    std::vector<int> order;
    PaintScratch scratch;
    PaintersOrder(boxes, forward, order, scratch);
    return order;
}

void PaintersOrder(const std::vector<PaintBox>& boxes, glm::vec3 forward, std::vector<int>& order,
                   PaintScratch& scratch) {
    const size_t n = boxes.size();
    // Pairs are marked afresh on each call; assign reuses the capacity the scratch vectors already
    // have.
    scratch.before.assign(n * n, 0);
    scratch.pending.assign(n, 0);
    scratch.done.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const PaintBox& a = boxes[i];
            const PaintBox& b = boxes[j];
            // Boxes that do not cover each other on screen put no constraint on the order, so only
            // their depth counts later.
            if (!OutlinesOverlap(a, b)) continue;
            int v = Before(a, b, forward);
            if (v == 0) v = a.depth >= b.depth ? 1 : -1;  // passing through each other
            const size_t first = v > 0 ? i : j, second = v > 0 ? j : i;
            scratch.before[first * n + second] = 1;
            ++scratch.pending[second];
        }
    order.clear();
    for (size_t step = 0; step < n; ++step) {
        // The farthest box with nothing left to go before it; in a cycle, the farthest box.
        int pick = -1;
        // Pass 0 takes only unblocked boxes; pass 1 runs when a cycle blocks them all, so a pick
        // is found at every step. With depths 5, 9, 7 and box 0 required before box 1, the order
        // is 2, 0, 1.
        for (int pass = 0; pass < 2 && pick < 0; ++pass)
            for (size_t i = 0; i < n; ++i) {
                if (scratch.done[i] || (pass == 0 && scratch.pending[i] > 0)) continue;
                if (pick < 0 || boxes[i].depth > boxes[static_cast<size_t>(pick)].depth) pick = static_cast<int>(i);
            }
        const size_t p = static_cast<size_t>(pick);
        scratch.done[p] = 1;
        order.push_back(pick);
        for (size_t j = 0; j < n; ++j)
            if (scratch.before[p * n + j]) --scratch.pending[j];
    }
}

PaintBox ViewBox(const Camera& camera, const Bounds3D& bounds) {
    PaintBox box;
    box.bounds = bounds;
    const glm::vec3 lo = bounds.Min(), hi = bounds.Max();
    box.screenMin = glm::vec2(1e30f);
    box.screenMax = glm::vec2(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the low or high side per axis: i = 5 is high x, low y,
        // high z.
        const glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const glm::vec2 v = glm::vec2(camera.WorldToViewportPoint(corner));
        box.screenMin = glm::min(box.screenMin, v);
        box.screenMax = glm::max(box.screenMax, v);
    }
    box.depth = camera.WorldToViewportPoint(bounds.center).z;
    return box;
}

Bounds3D MeshBounds(const MeshRenderer& renderer) {
    const glm::mat4 m = renderer.Transform().LocalToWorld();
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& v : renderer.mesh.vertices) {
        const glm::vec3 w = glm::vec3(m * glm::vec4(v, 1.f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    // Without vertices the limits would still be inverted at 1e30, so the box shrinks to a point
    // at the entity.
    if (renderer.mesh.vertices.empty()) lo = hi = renderer.Transform().WorldPosition();
    return Bounds3D{(lo + hi) * 0.5f, hi - lo};
}

void BlockDrawOrder::LateTick() {
    const Camera* camera = Camera::Main(GetEngine());
    if (!camera || !meshes) return;
    // Must come before the loop, which dereferences each entry.
    std::erase_if(*meshes, [](const Ref<MeshRenderer>& r) { return !r; });
    boxes_.clear();
    renderers_.clear();
    for (const Ref<MeshRenderer>& r : *meshes) {
        if (!r->IsActiveAndEnabled()) continue;
        boxes_.push_back(ViewBox(*camera, MeshBounds(*r)));
        renderers_.push_back(r.Get());
    }
    PaintersOrder(boxes_, camera->Transform().Forward(), order_, scratch_);
    const float count = static_cast<float>(order_.size());
    // The first drawn gets the largest depth: three boxes receive 3, 2, 1.
    for (size_t rank = 0; rank < order_.size(); ++rank)
        renderers_[static_cast<size_t>(order_[rank])]->sortDepth = count - static_cast<float>(rank);
}

}  // namespace pel
