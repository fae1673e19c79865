// The program's entry. SDL_main.h renames it where the platform starts the program itself (on
// Android SDL's activity calls it as SDL_main from the app's library; elsewhere SDL2main
// supplies the platform's own entry), so the signature is exactly the one it expects.
#include <SDL_main.h>

#include "app/app_options.h"
#include "app/frame_trace.h"
#include "app/runner.h"

int main(int argc, char* argv[]) {
    pel::FrameTrace::ProgramStart();  // the origin of --frame-trace's times
    pel::AppOptions options;
    if (auto exit = pel::ParseCommandLine(argc, argv, options)) return *exit;
    return pel::RunApp(options);
}
