#pragma once
// What of a frame can be drawn once and kept. Most frames of a game repeat most of their
// commands: the backdrop, the scenery, the frame of the interface; a few move. A command that
// has drawn the same for a while and covers no pixel of any moving command drawn before it can
// be drawn before all of those instead (blending over pixels of its own, it does not care what
// came between). Such commands, in their order, with the frame's clear colour and the clips
// they are drawn in, make the kept layer: drawn once into a texture, then copied under the
// moving commands for as long as the frame keeps drawing them alike. The same pixels as drawing
// the frame as it comes.
//
// Settled commands that do lie over a moving one drawn before them, but under none drawn after
// them, can be drawn after all of those instead: they make the upper layer, drawn once into a
// texture cleared to nothing, blending as they would on the frame. Its texels then hold each
// pixel's colour already multiplied by its cover, and drawn over the moving commands with
// (one, one minus its alpha) it gives the pixels of drawing them in turn (blending over is
// associative in that form), to a level of rounding.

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
    // The upper layer is used only when its commands shade this many times the pixels of the
    // box round them (its blend costs about one pass over that box).
    static constexpr double kUpperWorth = 1.5;

    // Looks at the next frame to draw: which of its commands the layer holds, and the layer
    // those make. True when the layer is worth using for this frame.
    bool Plan(const DrawList& frame);
    // Whether command i of the planned frame is in the layer (drawn by the copy).
    bool InLayer(size_t i) const { return i < inLayer_.size() && inLayer_[i] == 1; }
    // Whether command i of the planned frame is in the upper layer (drawn by its blend).
    bool InUpper(size_t i) const { return i < inLayer_.size() && inLayer_[i] == 2; }
    // In either: not drawn with the moving commands.
    bool Holds(size_t i) const { return i < inLayer_.size() && inLayer_[i] != 0; }
    // The commands the layer holds, to be drawn into it (clear colour, size, clips as needed).
    const DrawList& Layer() const { return layer_; }
    // The commands of the upper layer (empty when there is none), to be drawn into a texture
    // cleared to nothing, and the box round them (pixels from the bottom-left).
    const DrawList& Upper() const { return upper_; }
    ClipRect UpperBox() const { return upperBox_; }
    // Whether the textures already hold Layer() and Upper(); Drawn() records that they now do,
    // Lost() that they no longer do (a size change, render targets reset). Each is drawn again
    // on its own: a label settling over what moves does not draw the backdrop again.
    bool Current() const { return LayerCurrent() && UpperCurrent(); }
    bool LayerCurrent() const { return drawnValid_ && drawn_ == layer_; }
    bool UpperCurrent() const { return drawnValid_ && drawnUpper_ == upper_; }
    void Drawn() {
        drawn_ = layer_;
        drawnUpper_ = upper_;
        drawnValid_ = true;
    }
    void Lost() { drawnValid_ = false; }
    // Whether settled commands over moving ones may make an upper layer (on by default).
    void KeepUpper(bool on) { keepUpper_ = on; }

private:
    static uint64_t Hash(const DrawList& list, const DrawCommand& c, const std::optional<ClipRect>& clip);
    void BoxesOf(const DrawList& list, const DrawCommand& c, std::vector<glm::vec4>& out) const;

    std::unordered_map<uint64_t, uint32_t> ages_, nextAges_;  // frames each command drew alike
    // Picks the upper layer's commands among the settled ones left out of the layer; false
    // when they would not be worth their blend.
    bool PlanUpper(const DrawList& frame);
    static void AddTo(DrawList& out, const DrawList& frame, const DrawCommand& c);

    std::vector<uint64_t> hashes_;
    std::vector<char> inLayer_;  // per command: 1 in the layer, 2 in the upper layer
    std::vector<char> settled_;
    std::vector<glm::vec4> moving_, boxes_;
    std::vector<glm::vec4> allBoxes_;       // every drawing command's boxes, in turn
    std::vector<size_t> boxStart_;          // per command: its first box in allBoxes_
    std::vector<std::optional<ClipRect>> clips_;  // per command: the clip it is drawn in
    DrawList layer_, upper_;
    ClipRect upperBox_{0, 0, 0, 0};
    double upperSaved_ = 0.0;  // pixels the upper layer saves a whole frame (its commands' less its box)
    DrawList drawn_, drawnUpper_;
    bool drawnValid_ = false;
    bool keepUpper_ = true;
};

}  // namespace pel
