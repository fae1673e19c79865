#pragma once
// What a scene needs in its first frames, so it can be made before the frame that shows it:
// the sounds its build asks for and the art its first frames draw, at the sizes they are
// drawn at on an output of a given size. A plan is learned when a scene is entered (the next
// entry of the same run prepares from it), or read from a file shipped with the assets
// (`scene_plans.txt`, written by scripts/scene-plans for the window's default size), so that
// the first entry of a run is prepared too.
//
//     scene 5 Basketball 540x960                        (index, name, output size)
//     sound bounce
//     art step 12 805x1024 100 0 basketball/court.svg     (size step, raster size, ppu, repeat)
//     art exact 0 39x39 100 0 shell/pause.svg             (an interface picture at its exact size)
//
// A plan is a hint: art prepared that the scene does not draw is freed like any other art
// the scene leaves undrawn, and art the plan misses is made when it is first drawn.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace pel {

struct PlannedArt {
    std::string path;            // asset path of the SVG
    float pixelsPerUnit = 100.f;
    bool exact = false;          // made at exactly `size` (interface pictures), else a size step
    int step = 0;                // the size step (steps only)
    glm::ivec2 size{0};          // the raster's size
    bool repeat = false;         // drawn repeating
    bool operator==(const PlannedArt&) const = default;
};

struct ScenePlan {
    std::string name;            // the scene's name (a shipped plan is for that scene only)
    glm::ivec2 output{0};        // the output size the art sizes are for
    std::vector<std::string> sounds;
    std::vector<PlannedArt> art;
    // The same plan for an output of `to` pixels: sizes scaled by the ratio of the heights when
    // both outputs have the same shape (within 2 %); false when they do not.
    bool ScaledTo(glm::ivec2 to, ScenePlan& out) const;
};

class ScenePlans {
public:
    // The plan for scene `scene` named `name` on an output of `output` pixels: learned in this
    // run at that size, else read from the file (scaled) when it names that scene, else nullptr.
    const ScenePlan* Find(int scene, std::string_view name, glm::ivec2 output);
    // What a scene was seen to need at its last entry (replaces what was learned before; sounds
    // and art learned apart, as they come at different moments).
    void LearnSounds(int scene, std::string_view name, std::vector<std::string> sounds);
    void LearnArt(int scene, std::string_view name, glm::ivec2 output, std::vector<PlannedArt> art);
    // Reads plans in the format above (what was read before is replaced); false with `error`
    // set on a line that is not understood (the lines before it are kept).
    bool Parse(std::string_view text, std::string* error = nullptr);
    // Reads the shipped file from the assets, once; no file is no plans.
    void ReadShipped();
    // Every plan known (learned ones over shipped ones), in the format above.
    std::string Format() const;
    static constexpr const char* kShippedFile = "scene_plans.txt";

private:
    std::map<int, ScenePlan> shipped_;
    std::map<int, ScenePlan> learnedSounds_;
    std::map<int, ScenePlan> learnedArt_;
    std::map<int, ScenePlan> scratch_;  // the last scaled or merged plan handed out per scene
    bool readShipped_ = false;
};

}  // namespace pel
