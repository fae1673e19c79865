#include "platform/core/frame_loop.h"

#include <memory>

#include "platform/core/backend.h"
#include "platform/core/frame_pacer.h"
#include "platform/render/render_device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pel {

#ifdef __EMSCRIPTEN__

namespace {
void BrowserFrame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    static bool first = true;
    const bool more = loop->frame();
    if (first) {
        first = false;
        // When the first frame was drawn, for the page and for start-up timing.
        EM_ASM(Module["firstFrameMs"] = performance.now(); if (Module["onFirstFrame"]) Module["onFirstFrame"]());
    }
    if (more) return;
    emscripten_cancel_main_loop();
    if (loop->done) loop->done();
    delete loop;
    // The page's shell decides what an ended program means (see web/shell.html).
    EM_ASM(if (Module["onProgramEnd"]) Module["onProgramEnd"]());
}
}  // namespace

void RunFrameLoop(Backend&, FrameLoop loop) {
    // 0 frames a second: one frame per animation frame of the page.
    emscripten_set_main_loop_arg(BrowserFrame, new FrameLoop(std::move(loop)), 0, 0);
}

#else

void RunFrameLoop(Backend& backend, FrameLoop loop) {
    FramePacer pacer;
    bool paced = false;  // the frame running is paced (the frame before it was)
    RenderDevice* device = backend.Renderer();
    // A drawn picture waits for its time before it is shown.
    if (device)
        device->SetShowHold([&] {
            if (paced) backend.SleepUntil(pacer.ShowAt(backend.Seconds()));
        });
    for (;;) {
        pacer.FrameBegins(backend.Seconds());
        if (!loop.frame()) break;
        const double period = loop.period ? loop.period() : 0.0;
        paced = period > 0.0;
        if (!paced) {
            pacer.Restart();
            continue;
        }
        const double now = backend.Seconds();
        if (const double idle = loop.idle ? loop.idle() : 0.0; idle > period) {
            backend.WaitUntil(now + idle);
            pacer.Restart();
            continue;
        }
        backend.SleepUntil(pacer.NextWake(period, now));
    }
    if (device) device->SetShowHold(nullptr);
    if (loop.done) loop.done();
}

#endif

}  // namespace pel
