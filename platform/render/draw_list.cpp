#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pel {

namespace {
// Geometry is compared byte for byte: the vertex holds floats only, with no padding between.
static_assert(sizeof(Vertex) == 8 * sizeof(float));
static_assert(sizeof(glm::vec2) == 2 * sizeof(float));

template <class T>
bool SameRange(const T* a, const T* b, uint32_t count) {
    // Indices returns nullptr for a command without any, and memcmp must not be given a null
    // pointer. Bytes are compared, so 0 and -0 count as different, which at worst causes an extra
    // redraw.
    return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
}  // namespace

void DrawList::Begin(glm::vec4 clearColor, glm::ivec2 outputSize) {
    clearColor_ = clearColor;
    outputSize_ = outputSize;
    // Clearing keeps the capacity, so a list used again for a similar frame need not allocate.
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    points_.clear();
}

void DrawList::AddTriangles(TextureHandle texture, uint64_t textureVersion, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Triangles;
    c.texture = texture;
    c.textureVersion = textureVersion;
    // An offset rather than a pointer, since later appends may move the array.
    c.first = static_cast<uint32_t>(vertices_.size());
    c.count = static_cast<uint32_t>(vertexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    if (indices && indexCount > 0) {
        c.firstIndex = static_cast<uint32_t>(indices_.size());
        c.indexCount = static_cast<uint32_t>(indexCount);
        // Copied unchanged, so index values count from this command's first vertex, not from the
        // start of the shared array.
        indices_.insert(indices_.end(), indices, indices + indexCount);
    }
    commands_.push_back(c);
}

void DrawList::AddLines(const glm::vec2* points, int count, glm::vec4 color, float width) {
    if (!points || count <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Lines;
    c.first = static_cast<uint32_t>(points_.size());
    c.count = static_cast<uint32_t>(count);
    c.color = color;
    c.width = width;
    points_.insert(points_.end(), points, points + count);
    commands_.push_back(c);
}

void DrawList::AddClip(std::optional<ClipRect> clip) {
    DrawCommand c;
    c.kind = clip ? DrawCommand::Kind::Clip : DrawCommand::Kind::NoClip;
    if (clip) c.clip = *clip;
    commands_.push_back(c);
}

bool DrawList::operator==(const DrawList& o) const {
    // Cheap fields come first and the bulky vertex data near the end, so most differing frames are
    // told apart early.
    return clearColor_ == o.clearColor_ && outputSize_ == o.outputSize_ && commands_ == o.commands_ &&
           SameBytes(indices_, o.indices_) && SameBytes(vertices_, o.vertices_) && SameBytes(points_, o.points_);
}

bool DrawList::Uses(TextureHandle texture) const {
    // Handle 0 is never reported as used, even when commands draw with it.
    return texture != 0 && std::any_of(commands_.begin(), commands_.end(), [&](const DrawCommand& c) {
               return c.kind == DrawCommand::Kind::Triangles && c.texture == texture;
           });
}

bool DrawList::SameCommand(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
    // Offsets are left out on purpose: if an earlier command grows from 4 to 8 vertices, this one
    // starts at 8 instead of 4 yet draws the same. The counts must match here before the ranges
    // below are read with a single count.
    if (a.kind != b.kind || a.texture != b.texture || a.textureVersion != b.textureVersion || a.count != b.count ||
        a.indexCount != b.indexCount || a.color != b.color || a.width != b.width || !(a.clip == b.clip))
        return false;
    switch (a.kind) {
        case DrawCommand::Kind::Triangles:
            return SameRange(Vertices(a), other.Vertices(b), a.count) &&
                   SameRange(Indices(a), other.Indices(b), a.indexCount);
        case DrawCommand::Kind::Lines: return SameRange(Points(a), other.Points(b), a.count);
        default: return true;
    }
}

glm::vec4 DrawList::Bounds(const DrawCommand& c) const {
    // Starts inside out, so a command without geometry returns max below min and callers can tell
    // it is empty.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    if (c.kind == DrawCommand::Kind::Triangles) {
        const Vertex* v = Vertices(c);
        for (uint32_t i = 0; i < c.count; ++i) {
            lo = glm::min(lo, v[i].position);
            hi = glm::max(hi, v[i].position);
        }
    } else if (c.kind == DrawCommand::Kind::Lines) {
        const glm::vec2* p = Points(c);
        for (uint32_t i = 0; i < c.count; ++i) {
            lo = glm::min(lo, p[i]);
            hi = glm::max(hi, p[i]);
        }
        const float reach = std::max(c.width, 1.f);  // half the width each side, and square caps
        lo -= reach;
        hi += reach;
    }
    return {lo.x, lo.y, hi.x, hi.y};
}

namespace {
// Widened before multiplying so that large boxes do not overflow int.
int64_t Area(const ClipRect& r) { return int64_t(r.width) * r.height; }

ClipRect Union(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const ClipRect& a, const ClipRect& b) {
    // Edges that only meet count too: a box covering x 0 to 10 joins one starting at x 10.
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Merges boxes that touch or overlap, then the pairs that grow least, until at most `most`.
void Merge(std::vector<ClipRect>& boxes, size_t most) {
    // Starts over after each join, because the larger box may now reach one that was already
    // passed. Each round removes a box, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j)
                if (Overlap(boxes[i], boxes[j])) {
                    boxes[i] = Union(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    // At least one box always remains, even for a limit of 0, so the pair search below has two or
    // more to choose from.
    while (boxes.size() > std::max<size_t>(most, 1)) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                // Pixels the joint box adds: two 10 x 10 boxes in a row with a gap of 10 give 300
                // - 200 = 100.
                const int64_t growth = Area(Union(boxes[i], boxes[j])) - Area(boxes[i]) - Area(boxes[j]);
                if (growth < best) best = growth, bi = i, bj = j;
            }
        boxes[bi] = Union(boxes[bi], boxes[bj]);
        // bj is always above bi, so erasing it leaves the joined box in place.
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}
}  // namespace

bool DrawList::ChangedAreas(const DrawList& before, std::vector<ClipRect>& areas, size_t most) const {
    areas.clear();
    if (clearColor_ != before.clearColor_ || outputSize_ != before.outputSize_) return false;
    const float maxX = static_cast<float>(outputSize_.x), maxY = static_cast<float>(outputSize_.y);
    auto drawing = [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Triangles || c.kind == DrawCommand::Kind::Lines;
    };
    auto add = [&](const glm::vec4 b) {
        if (b.z < b.x || b.w < b.y) return;
        // Whole pixels, one more on each side for rounding at the edges, on the screen.
        const int x0 = static_cast<int>(std::floor(std::clamp(b.x - 1.f, 0.f, maxX)));
        const int y0 = static_cast<int>(std::floor(std::clamp(b.y - 1.f, 0.f, maxY)));
        const int x1 = static_cast<int>(std::ceil(std::clamp(b.z + 1.f, 0.f, maxX)));
        const int y1 = static_cast<int>(std::ceil(std::clamp(b.w + 1.f, 0.f, maxY)));
        if (x1 <= x0 || y1 <= y0) return;
        areas.push_back({x0, y0, x1 - x0, y1 - y0});
        // Many scattered changes: one box round them all is as good.
        if (areas.size() > 64) Merge(areas, 1);
    };
    const size_t n = commands_.size(), m = before.commands_.size();
    if (n == m) {
        for (size_t i = 0; i < n; ++i) {
            const DrawCommand& mine = commands_[i];
            const DrawCommand& theirs = before.commands_[i];
            if (SameCommand(mine, before, theirs)) continue;
            // A clip that moved changes what every later command shows.
            if (!drawing(mine) || !drawing(theirs)) return false;
            add(Bounds(mine));
            add(before.Bounds(theirs));
        }
    } else {
        // Commands came or went (a particle born, a label shown): the frames agree up to some
        // command and again from some command on. Between, the commands of the two frames are
        // paired in order where they are the same (up to 64 commands ahead in either frame at
        // most); every command left unpaired, in either frame, changed. A pixel outside those
        // is covered by paired commands only, the same ones in the same order in both frames.
        size_t head = 0;
        while (head < n && head < m && SameCommand(commands_[head], before, before.commands_[head])) ++head;
        size_t tail = 0;
        while (tail < n - head && tail < m - head &&
               SameCommand(commands_[n - 1 - tail], before, before.commands_[m - 1 - tail]))
            ++tail;
        constexpr size_t kLookAhead = 64;
        size_t i = head, j = head;
        const size_t iEnd = n - tail, jEnd = m - tail;
        // An unpaired command changed; a clip that came, went or differs changes what every
        // later command shows.
        auto unpaired = [&](const DrawList& list, const DrawCommand& c) {
            if (!drawing(c)) return false;
            add(list.Bounds(c));
            return true;
        };
        while (i < iEnd || j < jEnd) {
            if (i < iEnd && j < jEnd && SameCommand(commands_[i], before, before.commands_[j])) {
                ++i, ++j;
                continue;
            }
            // The nearest pairing further on: this frame's command among the next of the frame
            // before (those went), or the other way round (these came).
            size_t went = 0, came = 0;
            for (size_t d = 1; d <= kLookAhead && !went && !came; ++d) {
                if (i < iEnd && j + d < jEnd && SameCommand(commands_[i], before, before.commands_[j + d])) went = d;
                else if (j < jEnd && i + d < iEnd && SameCommand(commands_[i + d], before, before.commands_[j])) came = d;
            }
            if (!went && !came) went = came = 1;  // changed in place (or the rest of one frame)
            for (size_t k = 0; k < went && j < jEnd; ++k, ++j)
                if (!unpaired(before, before.commands_[j])) return false;
            for (size_t k = 0; k < came && i < iEnd; ++k, ++i)
                if (!unpaired(*this, commands_[i])) return false;
        }
    }
    Merge(areas, most);
    return true;
}

std::optional<ClipRect> DrawList::ChangedArea(const DrawList& before) const {
    std::vector<ClipRect> areas;
    if (!ChangedAreas(before, areas, 1)) return std::nullopt;
    // A 0 x 0 box means nothing to redraw, as distinct from nullopt, which asks for a whole
    // redraw.
    return areas.empty() ? ClipRect{0, 0, 0, 0} : areas.front();
}

}  // namespace pel
