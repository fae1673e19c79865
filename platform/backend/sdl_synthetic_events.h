#pragma once
// Puts platform events on SDL's event queue as a window, a touch screen or the OS would, so
// the SDL backend's whole event path can be driven without a person (tests, input replays).
// Coordinates are SDL's: window points from the top-left, touches normalised 0..1.

#include <cstdint>

#include "platform/input/input.h"

namespace pel::synthetic {

void PushMouseButton(int x, int y, bool down, bool leftButton = true, bool fromTouch = false);
void PushMouseMotion(int x, int y, bool fromTouch = false);
enum class FingerPhase { Down, Move, Up };
void PushFinger(int64_t fingerId, float x, float y, FingerPhase phase, bool fromMouse = false);
void PushKey(Key key, bool down, bool repeat = false);
enum class WindowChange { Minimized, Restored, FocusLost, FocusGained, SizeChanged, Exposed };
void PushWindow(WindowChange change);
void PushAppBackground(bool background);
// The renderer's target textures were lost (a graphics device reset on some platforms).
void PushRenderTargetsReset();
void PushQuit();

}  // namespace pel::synthetic
