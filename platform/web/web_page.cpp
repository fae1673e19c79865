// What the page around the browser build calls (web/pelmorix-page.js).
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "platform/web/web_page.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"

namespace {
pel::Engine* gServed = nullptr;
}  // namespace

void pel::web::ServeEngine(Engine* engine) { gServed = engine; }

extern "C" {

// The phone's back gesture (the page's history going back) as the back key. The page sends the
// press and, a moment later, the release, as a key would.
EMSCRIPTEN_KEEPALIVE void PelmorixBackKey(int down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}

// The live scene as the JSON of --dump-scene, for tests and developers in the browser's console
// (the text stays valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* PelmorixDumpScene() {
    static std::string json;
    json = gServed ? pel::DumpSceneJson(*gServed) : std::string("null");
    return json.c_str();
}
}
