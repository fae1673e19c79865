/*
 * Derives a cloth's nodes, springs and pins from its public fields, and answers position queries
 * from that layout or from the running simulation. The layout is cached: its accessors go through
 * EnsureLayout, which recomputes only when a field differs from the stored key and then raises the
 * version. The physics world compares that version with the one its soft body was built from to
 * decide on a rebuild. OnCreate registers the cloth with the world and OnDestroy takes it out
 * again.
 */
#include "platform/physics3d/cloth.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/physics3d/physics3d_world.h"

namespace pel {

namespace {
constexpr int kMaxNodesPerSide = 64;
}

int Cloth::Columns() const {
    // The lower bound also keeps the divisions by cols - 1 and rowsN - 1 in EnsureLayout away from
    // zero.
    return std::clamp(columns, layout == Layout::Ring ? 3 : 2, kMaxNodesPerSide);
}

int Cloth::Rows() const { return std::clamp(rows, 2, kMaxNodesPerSide); }

Cloth::LayoutKey Cloth::CurrentKey() const {
    LayoutKey k;
    k.layout = layout;
    k.columns = Columns();
    k.rows = Rows();
    k.width = width;
    k.height = height;
    k.topRadius = topRadius;
    k.bottomRadius = bottomRadius;
    k.pins = pins;
    k.pinnedNodes = pinnedNodes;
    k.diagonalLinks = diagonalLinks;
    return k;
}

void Cloth::EnsureLayout() const {
    // Compares with the clamped counts, so going from 70 to 80 columns (both 64) lays nothing out
    // again. A field added to LayoutKey must be tested here too, or changes to it go unnoticed.
    if (layoutValid_ && key_.layout == layout && key_.columns == Columns() && key_.rows == Rows() &&
        key_.width == width && key_.height == height && key_.topRadius == topRadius &&
        key_.bottomRadius == bottomRadius && key_.pins == pins && key_.diagonalLinks == diagonalLinks &&
        key_.pinnedNodes == pinnedNodes)
        return;
    key_ = CurrentKey();
    layoutValid_ = true;
    ++layoutVersion_;
    const int cols = key_.columns, rowsN = key_.rows;
    const bool ring = layout == Layout::Ring;
    rest_.assign(static_cast<size_t>(cols * rowsN), glm::vec3(0.f));
    for (int r = 0; r < rowsN; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rowsN - 1);
        for (int c = 0; c < cols; ++c) {
            glm::vec3& p = rest_[static_cast<size_t>(r * cols + c)];
            if (ring) {
                // Divides by cols, not cols - 1, because column 0 also closes the circle: with 8
                // columns the last sits at 315 degrees, not on top of the first.
                const float angle = glm::two_pi<float>() * static_cast<float>(c) / static_cast<float>(cols);
                const float radius = topRadius + (bottomRadius - topRadius) * v;
                p = {radius * std::cos(angle), -height * v, radius * std::sin(angle)};
            } else {
                const float u = static_cast<float>(c) / static_cast<float>(cols - 1);
                p = {width * (u - 0.5f), height * (0.5f - v), 0.f};
            }
        }
    }
    links_.clear();
    auto at = [cols](int c, int r) { return r * cols + c; };
    // Around a ring the last column joins the first.
    const int across = ring ? cols : cols - 1;
    // Each node adds only the links to its right and below, so no spring is made twice. A 2 x 2
    // patch with diagonals gets 2 across, 2 down and 2 crossing.
    for (int r = 0; r < rowsN; ++r)
        for (int c = 0; c < cols; ++c) {
            const int right = (c + 1) % cols;
            if (c < across) links_.push_back({at(c, r), at(right, r), ring});
            if (r + 1 < rowsN) {
                links_.push_back({at(c, r), at(c, r + 1)});
                if (diagonalLinks && c < across) {
                    links_.push_back({at(c, r), at(right, r + 1)});
                    links_.push_back({at(right, r), at(c, r + 1)});
                }
            }
        }
    pinned_.assign(rest_.size(), 0);
    auto pin = [&](int i) {
        // Indices from pinnedNodes can be out of range, for instance after the grid shrinks; those
        // are ignored.
        if (i >= 0 && i < static_cast<int>(pinned_.size())) pinned_[static_cast<size_t>(i)] = 1;
    };
    Pins mode = pins;
    if (ring && (mode == Pins::Corners || mode == Pins::TopCorners)) mode = Pins::TopRow;
    switch (mode) {
        case Pins::None: break;
        case Pins::TopRow:
            for (int c = 0; c < cols; ++c) pin(at(c, 0));
            break;
        case Pins::Corners:
            pin(at(0, rowsN - 1));
            pin(at(cols - 1, rowsN - 1));
            [[fallthrough]];
        case Pins::TopCorners:
            pin(at(0, 0));
            pin(at(cols - 1, 0));
            break;
    }
    // Adds to the pins chosen by the mode, so listed nodes are held even with Pins::None.
    for (int i : pinnedNodes) pin(i);
}

const std::vector<glm::vec3>& Cloth::RestPositions() const {
    EnsureLayout();
    return rest_;
}

const std::vector<ClothLink>& Cloth::Links() const {
    EnsureLayout();
    return links_;
}

std::vector<int> Cloth::LinkPairs() const {
    EnsureLayout();
    std::vector<int> out;
    out.reserve(links_.size() * 2);
    for (const ClothLink& l : links_) {
        out.push_back(l.a);
        out.push_back(l.b);
    }
    return out;
}

bool Cloth::IsPinned(int index) const {
    EnsureLayout();
    return index >= 0 && index < static_cast<int>(pinned_.size()) && pinned_[static_cast<size_t>(index)];
}

glm::vec3 Cloth::NodePosition(int index) const {
    // Skips EnsureLayout while simulated: indices then refer to the nodes of the running body,
    // even if the layout fields have changed since the last step.
    if (simulated_) return index >= 0 && index < static_cast<int>(nodes_.size()) ? nodes_[static_cast<size_t>(index)] : glm::vec3(0.f);
    EnsureLayout();
    if (index < 0 || index >= static_cast<int>(rest_.size())) return glm::vec3(0.f);
    return Transform().TransformPoint(rest_[static_cast<size_t>(index)]);
}

const std::vector<glm::vec3>& Cloth::NodePositions() const {
    if (simulated_) return nodes_;
    EnsureLayout();
    const glm::mat4 m = Transform().LocalToWorld();
    // The same buffer holds the simulated positions later, so a caller keeping the returned
    // reference sees its contents change.
    nodes_.resize(rest_.size());
    for (size_t i = 0; i < rest_.size(); ++i) nodes_[i] = glm::vec3(m * glm::vec4(rest_[i], 1.f));
    return nodes_;
}

void Cloth::OnCreate() { GetEngine().System<Physics3DWorld>().Add(*this); }

void Cloth::OnDestroy() {
    if (link_.world) link_.world->Remove(*this);
}

void Cloth::DumpFields(FieldSink& out) const {
    out.Field("layout", layout == Layout::Ring ? "Ring" : "Patch");
    out.Field("columns", Columns());
    out.Field("rows", Rows());
    out.Field("simulated", simulated_);
}

}  // namespace pel
