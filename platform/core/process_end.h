#pragma once
// Ending the program at once, once its work is written out. On the desktop the operating
// system takes back a process's window, GL context, sound device, threads and memory itself;
// closing them one by one is most of the time between the last frame and the process's end
// (the GL driver's teardown, the sound driver waiting out its buffer), time a player spends
// looking at a window that no longer answers. Where an app does not end by itself (a phone's
// activity, a browser page), and in builds that check for leaks at exit, the program closes
// everything as before.

namespace pel {

// Whether this build on this platform may end the process without closing what it holds.
bool CanEndAtOnce();
// Writes out the standard streams and ends the process with `status`, running no destructors
// and no exit handlers. Only when CanEndAtOnce().
[[noreturn]] void EndAtOnce(int status);

}  // namespace pel
