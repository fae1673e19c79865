#pragma once
// The product's sounds, synthesised in code. Each clip is made the first time it is asked for
// and kept for the rest of the run, so start-up pays only for the sounds a scene uses.
//
//     source.clip = SoundLibrary::Get("chop");
//
// One-shot sounds: "click", "chop", "hit", "whoosh", "bounce", "pop", "land", "return", "win",
// "lose", "score", "laser", "pickup", "break", "flap", "stretch", "swish", "board", "net".
// Seamless loops: "thrust", "music_menu", "music_game", "music_jumper".
//
// A music loop takes a good part of start-up to make: `Prepare` starts clips on worker
// threads early (while the window opens), and `Get` then waits for the one it asks for.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace pel {

class SoundLibrary {
public:
    // The named clip; nullptr with an error line (once per name) when there is no such sound.
    static AudioClipPtr Get(std::string_view name);
    // Starts making the named clips on worker threads (one each); unknown names, clips made
    // or being made already are skipped. Call from the thread that calls Get.
    static void Prepare(std::initializer_list<std::string_view> names);
    static bool Has(std::string_view name);
    // Every name, one-shots first, then the loops.
    static const std::vector<std::string>& Names();
    // True for the clips made to loop without a seam (music and the thruster).
    static bool IsLoop(std::string_view name);
    // Drops the cached clips (tests of the first-use cost).
    static void ClearCache();
};

}  // namespace pel
