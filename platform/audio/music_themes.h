#pragma once
// The product's music: one theme per scene (the menu, each game) and a plain "music_game" for
// scenes without one of their own, each in its own tempo, key, instruments and groove (see
// music_composer.h). The sound library makes them by these names.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/music_composer.h"

namespace pel {

struct MusicTheme {
    std::string name;   // "music_menu", "music_lumberman", ...
    synth::ThemeStyle style;
};

const std::vector<MusicTheme>& MusicThemes();
// nullptr for a name that is not a theme.
const MusicTheme* FindMusicTheme(std::string_view name);

}  // namespace pel
