#pragma once
// The side scroller's hint at the top: what to touch on a phone (the on-screen controls) until
// one of the run or jump keys is pressed, then what to press on a keyboard, for the rest of
// the run.

#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace pel::sidescroller {

class ControlsHint : public Component {
public:
    static constexpr const char* kTouchText = "Hold \u25C0 \u25B6 to run\nTap \u25B2 to jump";
    static constexpr const char* kKeysText = "\u2190 \u2192  or  A D  to run\nSpace to jump";

    Ref<Label> label;

    // Whether a key was pressed in this run of the program.
    static bool keyboardUsed;

    void OnCreate() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;

private:
    void Show();
};

}  // namespace pel::sidescroller
