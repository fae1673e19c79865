#pragma once
// The flag at the top of the side scroller's ledges: the character reaching it ends the climb
// with the you-win card (its "NEXT" button starts the climb again).

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "shell/panel_menu.h"

namespace pel::sidescroller {

class FlagGoal : public Component {
public:
    Ref<Entity> hero;
    Ref<PanelMenu> panelMenu;
    Ref<AudioSource> winSound;

    bool Reached() const { return reached; }

    void OverlapBegin(const Overlap& overlap) override;
    void DumpFields(FieldSink& out) const override;

private:
    bool reached = false;
};

}  // namespace pel::sidescroller
