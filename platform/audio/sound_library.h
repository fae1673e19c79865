#pragma once
// The product's sounds, synthesised in code. Each clip is made the first time it is asked for,
// so start-up pays only for the sounds a scene uses, and kept while something holds it; of the
// clips nobody holds, up to kKeptUnusedBytes are kept at a scene load: the last scene's first
// (its music before its one-shots, so a return to it finds its theme ready), then the most
// recently asked for of older scenes'. The rest are freed and made again when asked for.
//
//     source.clip = SoundLibrary::Get("chop");
//
// One-shot sounds: "click", "chop", "hit", "whoosh", "bounce", "pop", "land", "return", "win",
// "lose", "best", "score", "laser", "pickup", "break", "flap", "stretch", "swish", "board", "net".
// Seamless loops: "thrust" and the music themes of music_themes.h ("music_menu", one per game
// such as "music_lumberman", and "music_game" for scenes without their own).
//
// A music theme takes a good while to make: `Prepare` queues clips on the worker pool early,
// `IsReady` tells without waiting whether one is made, and `Get` waits for the one it asks
// for (or makes it, when no worker has got to it yet). Game music is asked for that way
// (shell's AddGameMusic): the scene starts at once and its music when it is made.

#include <cstddef>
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
    // Queues the named clips on the worker pool (one job each); unknown names, clips made
    // or being made already are skipped. Call from the thread that calls Get.
    static void Prepare(std::initializer_list<std::string_view> names);
    static void Prepare(const std::vector<std::string>& names);
    static bool Has(std::string_view name);
    // True when Get(name) would return at once: the clip is made (or failed to be made).
    static bool IsReady(std::string_view name);
    // Every name, one-shots first, then the loops.
    static const std::vector<std::string>& Names();
    // True for the clips made to loop without a seam (music and the thruster).
    static bool IsLoop(std::string_view name);
    // Drops the cached clips (tests of the first-use cost).
    static void ClearCache();
    // Frees clips nobody else holds until those left take at most `keepBytes`: first those of
    // scenes before the last one, then the last scene's one-shots, then its loops, the least
    // recently asked for first within each. Called at every scene load with kKeptUnusedBytes;
    // the clips held then are the new scene's.
    static void ReleaseUnused(size_t keepBytes = kKeptUnusedBytes);
    // Bytes of sample data of the cached clips.
    static size_t CachedBytes();
    // The names asked for (Get) since the last StartAskLog, each once, in the order first asked
    // (what a scene's build asks for: its plan's sounds).
    static void StartAskLog();
    static std::vector<std::string> TakeAskLog();
    // For tests of the preparing: clips made by the thread that asked for them (Get found none
    // made or queued), and how many times the named clip was made in all (workers included).
    static size_t MadeByAsking();
    static int TimesMade(std::string_view name);
    static constexpr size_t kKeptUnusedBytes = size_t{2} << 20;
};

}  // namespace pel
