/*
 * Picks the hint's text from a static flag that the first run or jump key press sets. Because the
 * flag belongs to the class, a hint created later starts with the keyboard text straight away.
 */
#include "games/sidescroller/side_scroller_hint.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace pel::sidescroller {

bool ControlsHint::keyboardUsed = false;

namespace {
// Runs during static initialisation to hand the flag to the engine's reset; the comma expression
// only gives the constant a value.
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(ControlsHint::keyboardUsed), true);
}  // namespace

void ControlsHint::OnCreate() { Show(); }

void ControlsHint::FrameTick() {
    // The keys that run and jump (not Escape: a phone's back button is one too).
    const Input& in = GetInput();
    bool pressed = false;
    for (Key k : {Key::Left, Key::Right, Key::A, Key::D, Key::Space}) pressed |= in.KeyPressed(k);
    if (!keyboardUsed && pressed) {
        keyboardUsed = true;
        Show();
    }
}

void ControlsHint::Show() {
    if (label) label->SetText(keyboardUsed ? kKeysText : kTouchText);
    Log::Info("controls hint: {}", keyboardUsed ? "keys" : "touches");
}

void ControlsHint::DumpFields(FieldSink& out) const { out.Field("keyboardUsed", keyboardUsed); }

}  // namespace pel::sidescroller
