#pragma once
// What of a frame can be drawn once and kept. Most frames of a game repeat most of their
// commands: the backdrop, the scenery, the frame of the interface; a few move. A command that
// has drawn the same for a while and covers no pixel of any moving command drawn before it can
// be drawn before all of those instead (blending over pixels of its own, it does not care what
// came between). Such commands, in their order, with the frame's clear colour and the clips
// they are drawn in, make the kept layer: drawn once into a texture, then copied under the
// moving commands for as long as the frame keeps drawing them alike. The same pixels as drawing
// the frame as it comes.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"

namespace pel {

class KeptLayer {
public:
    // Frames a command must have drawn alike before it joins the layer (so one that changes
    // now and then does not have the layer drawn again each time).
    static constexpr uint32_t kSettledFrames = 8;
    // The layer is used only when the commands it takes out of a whole frame shade this many
    // screens of pixels (it costs one screen's copy).
    static constexpr double kWorthScreens = 1.5;
    // Per-quad boxes are used for commands of at most this many quads (a handful of stars in
    // one command), a box round the whole command for larger ones.
    static constexpr size_t kMostQuadBoxes = 32;

    // Looks at the next frame to draw: which of its commands the layer holds, and the layer
    // those make. True when the layer is worth using for this frame.
    bool Plan(const DrawList& frame);
    // Whether command i of the planned frame is in the layer (drawn by the copy).
    bool InLayer(size_t i) const { return i < inLayer_.size() && inLayer_[i]; }
    // The commands the layer holds, to be drawn into it (clear colour, size, clips as needed).
    const DrawList& Layer() const { return layer_; }
    // Whether the texture already holds Layer(); Drawn() records that it now does, Lost() that
    // it no longer does (a size change, render targets reset).
    bool Current() const { return drawnValid_ && drawn_ == layer_; }
    void Drawn() { drawn_ = layer_; drawnValid_ = true; }
    void Lost() { drawnValid_ = false; }

private:
    static uint64_t Hash(const DrawList& list, const DrawCommand& c, const std::optional<ClipRect>& clip);
    void BoxesOf(const DrawList& list, const DrawCommand& c, std::vector<glm::vec4>& out) const;

    std::unordered_map<uint64_t, uint32_t> ages_, nextAges_;  // frames each command drew alike
    std::vector<uint64_t> hashes_;
    std::vector<char> inLayer_;
    std::vector<glm::vec4> moving_, boxes_;
    DrawList layer_;
    DrawList drawn_;
    bool drawnValid_ = false;
};

}  // namespace pel
