/*
 * Sorts a frame's drawing commands into a lower layer, an upper layer and the moving rest, and
 * copies the commands of the two layers into lists of their own. Plan walks the frame forwards,
 * ageing each command by a hash of its content and holding back whatever touches a command already
 * held back. It leaves settled flags, clips and boxes per command, which PlanUpper reads on a
 * backward walk over what remains. Nothing is drawn here: the caller draws the lists and reports
 * it through Drawn, and Plan compares later frames with those drawn lists. Ages advance by one per
 * Plan, so it expects one call per frame.
 */
#include "platform/render/kept_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pel {

namespace {
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// Takes eight bytes at a time through memcpy, as the data need not be aligned for a 64-bit read.
// The last 0 to 7 bytes are padded with zeros and mixed with their number: 20 bytes make two
// words, then four bytes xor 4.
uint64_t MixBytes(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = Mix(h, v);
    }
    uint64_t rest = 0;
    std::memcpy(&rest, p, bytes);
    return Mix(h, rest ^ bytes);
}

bool Drawing(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Triangles || c.kind == DrawCommand::Kind::Lines;
}

// The boxes are min x, min y, max x, max y. With one ending at x = 10, another starting at 12
// still touches it and one starting at 12.5 does not.
bool Touch(const glm::vec4& a, const glm::vec4& b) {
    // A pixel to spare on each side: rounding at the edges of both.
    return a.x <= b.z + 2.f && b.x <= a.z + 2.f && a.y <= b.w + 2.f && b.y <= a.w + 2.f;
}
}  // namespace

// The offsets first and firstIndex stay out, since the same command sits at different offsets in
// the frame and in a drawn list. A collision could make a command count as settled too soon, but
// not show old pixels: the layers copy the frame's real geometry, and LayerCurrent and
// UpperCurrent compare it in full.
uint64_t KeptLayer::Hash(const DrawList& list, const DrawCommand& c, const std::optional<ClipRect>& clip) {
    uint64_t h = Mix(static_cast<uint64_t>(c.kind), c.texture);
    h = Mix(h, c.textureVersion);
    h = MixBytes(h, &c.color, sizeof c.color);
    h = MixBytes(h, &c.width, sizeof c.width);
    if (clip) h = MixBytes(Mix(h, 1), &*clip, sizeof *clip);
    if (c.kind == DrawCommand::Kind::Triangles) {
        h = MixBytes(h, list.Vertices(c), c.count * sizeof(Vertex));
        if (c.indexCount) h = MixBytes(Mix(h, 2), list.Indices(c), c.indexCount * sizeof(int));
    } else {
        h = MixBytes(h, list.Points(c), c.count * sizeof(glm::vec2));
    }
    return h;
}

void KeptLayer::BoxesOf(const DrawList& list, const DrawCommand& c, std::vector<glm::vec4>& out) const {
    // Quads of four vertices of their own (stars, particles, letters in one command): a box each.
    const size_t quads = c.count / 4;
    if (c.kind == DrawCommand::Kind::Triangles && c.indexCount > 6 && c.count % 4 == 0 &&
        c.indexCount == quads * 6 && quads <= kMostQuadBoxes) {
        const Vertex* v = list.Vertices(c);
        const int* idx = list.Indices(c);
        bool own = true;
        // Indices 0 to 5 must name vertices 0 to 3, indices 6 to 11 vertices 4 to 7, and so on. A
        // negative index turns into a huge size_t and fails the test, so the command falls back to
        // one box.
        for (size_t k = 0; k < c.indexCount && own; ++k) own = static_cast<size_t>(idx[k]) / 4 == k / 6;
        if (own) {
            for (size_t q = 0; q < quads; ++q) {
                glm::vec2 lo = v[q * 4].position, hi = lo;
                for (size_t k = 1; k < 4; ++k) {
                    lo = glm::min(lo, v[q * 4 + k].position);
                    hi = glm::max(hi, v[q * 4 + k].position);
                }
                out.push_back({lo.x, lo.y, hi.x, hi.y});
            }
            return;
        }
    }
    const glm::vec4 b = list.Bounds(c);
    if (b.z >= b.x && b.w >= b.y) out.push_back(b);
}

void KeptLayer::AddTo(DrawList& out, const DrawList& frame, const DrawCommand& c) {
    // Adds no clip, so the caller has to put the right one into the list first.
    if (c.kind == DrawCommand::Kind::Triangles)
        out.AddTriangles(c.texture, c.textureVersion, frame.Vertices(c), static_cast<int>(c.count), frame.Indices(c),
                         static_cast<int>(c.indexCount));
    else
        out.AddLines(frame.Points(c), static_cast<int>(c.count), c.color, c.width);
}

bool KeptLayer::Plan(const DrawList& frame) {
    const auto& commands = frame.Commands();
    const size_t n = commands.size();
    inLayer_.assign(n, 0);
    settled_.assign(n, 0);
    clips_.assign(n, std::nullopt);
    // One entry more than there are commands, so the boxes of command i run from boxStart_[i] up
    // to boxStart_[i + 1] for the last one too. Clip commands get an empty range.
    boxStart_.assign(n + 1, 0);
    allBoxes_.clear();
    hashes_.clear();
    nextAges_.clear();
    moving_.clear();
    layer_.Begin(frame.ClearColor(), frame.OutputSize());
    // The commands the textures hold stay in while the frame draws them alike.
    std::vector<uint64_t>& held = hashes_;
    if (drawnValid_) {
        for (const DrawList* drawn : {&drawn_, &drawnUpper_}) {
            std::optional<ClipRect> clip;
            for (const DrawCommand& c : drawn->Commands()) {
                if (c.kind == DrawCommand::Kind::Clip) clip = c.clip;
                else if (c.kind == DrawCommand::Kind::NoClip) clip.reset();
                else held.push_back(Hash(*drawn, c, clip));
            }
        }
        // Sorted for the binary_search below.
        std::sort(held.begin(), held.end());
    }
    const glm::vec2 screen(frame.OutputSize());
    double kept = 0.0;
    std::optional<ClipRect> clip, layerClip;  // the clip in force in the frame, and in the layer
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& c = commands[i];
        boxStart_[i] = allBoxes_.size();
        if (!Drawing(c)) {
            if (c.kind == DrawCommand::Kind::Clip) clip = c.clip;
            else clip.reset();
            continue;
        }
        clips_[i] = clip;
        const uint64_t h = Hash(frame, c, clip);
        auto age = ages_.find(h);
        const uint32_t frames = (age == ages_.end() ? 0u : age->second) + 1u;
        // The age is read from ages_, which stays unchanged during the loop, so a command drawn
        // twice in one frame still ages by one.
        nextAges_[h] = std::max(nextAges_[h], frames);
        boxes_.clear();
        BoxesOf(frame, c, boxes_);
        allBoxes_.insert(allBoxes_.end(), boxes_.begin(), boxes_.end());
        // A command missing from the last planned frame starts again at age 1, but if the textures
        // still hold it, it rejoins without waiting out kSettledFrames.
        const bool settled = frames >= kSettledFrames || std::binary_search(held.begin(), held.end(), h);
        settled_[i] = settled;
        bool clear = settled;
        for (size_t b = 0; b < boxes_.size() && clear; ++b)
            for (const glm::vec4& m : moving_)
                if (Touch(boxes_[b], m)) {
                    clear = false;
                    break;
                }
        if (!clear) {
            // Settled commands that were blocked go in here as well: they are not drawn with the
            // layer, so a later command touching them must not slip beneath them.
            moving_.insert(moving_.end(), boxes_.begin(), boxes_.end());
            continue;
        }
        inLayer_[i] = 1;
        if (clip != layerClip) {
            layer_.AddClip(clip);
            layerClip = clip;
        }
        AddTo(layer_, frame, c);
        const glm::vec4 b = frame.Bounds(c);
        const double w = std::min(b.z, screen.x) - std::max(b.x, 0.f), hgt = std::min(b.w, screen.y) - std::max(b.y, 0.f);
        if (w > 0 && hgt > 0) kept += w * hgt;
    }
    boxStart_[n] = allBoxes_.size();
    // Only hashes seen in this frame carry over, which drops the ages of commands that are gone
    // and keeps the map from growing.
    std::swap(ages_, nextAges_);
    const double upperSaved = PlanUpper(frame) ? upperSaved_ : 0.0;
    // On a 1000 x 500 screen the two savings must reach 750000 pixels. The marks and lists stay
    // filled even when the answer is false.
    return kept + upperSaved >= kWorthScreens * double(screen.x) * double(screen.y);
}

bool KeptLayer::PlanUpper(const DrawList& frame) {
    const auto& commands = frame.Commands();
    const size_t n = commands.size();
    upper_.Begin(frame.ClearColor(), frame.OutputSize());
    upperBox_ = {0, 0, 0, 0};
    upperSaved_ = 0.0;
    if (!keepUpper_) return false;
    // From the last command back: a settled one clear of every moving command after it can be
    // drawn after all of them.
    moving_.clear();
    bool any = false;
    for (size_t i = n; i-- > 0;) {
        // Layer commands need no test here: Plan let a later one in only if it was clear of
        // everything held back before it, this command included.
        if (!Drawing(commands[i]) || inLayer_[i] == 1) continue;
        bool clear = settled_[i];
        for (size_t b = boxStart_[i]; b < boxStart_[i + 1] && clear; ++b)
            for (const glm::vec4& m : moving_)
                if (Touch(allBoxes_[b], m)) {
                    clear = false;
                    break;
                }
        if (clear) {
            inLayer_[i] = 2;
            any = true;
        } else {
            moving_.insert(moving_.end(), allBoxes_.begin() + static_cast<std::ptrdiff_t>(boxStart_[i]),
                           allBoxes_.begin() + static_cast<std::ptrdiff_t>(boxStart_[i + 1]));
        }
    }
    if (!any) return false;
    // Its commands in their order, what they shade and the box round it (inside the screen and
    // each command's clip).
    const glm::vec2 screen(frame.OutputSize());
    double shaded = 0.0;
    // Starts inside out, so the first visible command sets all four sides.
    glm::vec4 box{screen.x, screen.y, 0.f, 0.f};
    std::optional<ClipRect> upperClip;
    for (size_t i = 0; i < n; ++i) {
        if (inLayer_[i] != 2) continue;
        if (clips_[i] != upperClip) {
            upper_.AddClip(clips_[i]);
            upperClip = clips_[i];
        }
        AddTo(upper_, frame, commands[i]);
        glm::vec4 b = frame.Bounds(commands[i]);
        b = {std::max(b.x, 0.f), std::max(b.y, 0.f), std::min(b.z, screen.x), std::min(b.w, screen.y)};
        if (const auto& c = clips_[i])
            b = {std::max(b.x, float(c->x)), std::max(b.y, float(c->y)), std::min(b.z, float(c->x + c->width)),
                 std::min(b.w, float(c->y + c->height))};
        // Off the screen or clipped away: the command stays in the list but counts for nothing in
        // the worth test.
        if (b.z <= b.x || b.w <= b.y) continue;
        shaded += double(b.z - b.x) * double(b.w - b.y);
        box = {std::min(box.x, b.x), std::min(box.y, b.y), std::max(box.z, b.z), std::max(box.w, b.w)};
    }
    // A pixel to spare round it: quads off whole pixels touch the one beyond their bounds.
    const int x0 = std::max(0, int(std::floor(box.x)) - 1), y0 = std::max(0, int(std::floor(box.y)) - 1);
    const int x1 = std::min(int(screen.x), int(std::ceil(box.z)) + 1), y1 = std::min(int(screen.y), int(std::ceil(box.w)) + 1);
    const double boxPixels = x1 > x0 && y1 > y0 ? double(x1 - x0) * double(y1 - y0) : 0.0;
    // A box of 100 x 50 pixels needs 7500 shaded pixels; with 9000 the layer is kept and saves
    // 4000.
    if (boxPixels <= 0.0 || shaded < kUpperWorth * boxPixels) {
        // Not worth its blend: its commands are drawn with the moving ones.
        for (char& in : inLayer_)
            if (in == 2) in = 0;
        // Empties the list again, so that Upper() agrees with the marks just cleared.
        upper_.Begin(frame.ClearColor(), frame.OutputSize());
        return false;
    }
    upperBox_ = {x0, y0, x1 - x0, y1 - y0};
    upperSaved_ = shaded - boxPixels;
    return true;
}

}  // namespace pel
