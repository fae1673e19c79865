#pragma once
// Keeps a music entity alive through every scene load until the panel controller's main-menu
// handler destroys it; the next scene that carries a MusicManager then starts fresh music.

#include "platform/core/component.h"

namespace pel {

class MusicManager : public Component {
public:
    static Ref<MusicManager> Instance;
    void OnCreate() override;
};

}  // namespace pel
