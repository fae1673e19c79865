// The yardstick of start-up time: a bare SDL2 program that opens a window (or, with
// --headless, a software renderer on a surface), draws one line of text with SDL_ttf,
// presents the frame once and exits; with --stay it keeps the window up until it is closed
// (or sent SIGTERM), for start-up to a settled screen. Built with the benchmarks, used by
// scripts/measure-startup and scripts/measure-window; not part of the product. The browser build links it as bare.html
// (scripts/measure-web-startup): a canvas filling the page at the device's pixels, as the
// product's, and the page told when the frame is drawn.
#include <SDL.h>
#include <SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    bool headless = false, stay = false;
    for (int i = 1; i < argc; ++i) {
        headless = headless || std::strcmp(argv[i], "--headless") == 0;
        stay = stay || std::strcmp(argv[i], "--stay") == 0;
    }
    if (SDL_Init(headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_XBGR8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
#ifdef __EMSCRIPTEN__
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#else
        const Uint32 flags = 0;
#endif
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // The product's font, from the assets beside the program (as the product finds it).
    char* base = SDL_GetBasePath();
    std::string fontFile = std::string(base ? base : "") + "assets/fonts/DejaVuSans.ttf";
    SDL_free(base);
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 32);
    if (!renderer || !font) {
        std::fprintf(stderr, "setup: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Hello from a bare window", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    SDL_SetRenderDrawColor(renderer, 30, 40, 60, 255);
    SDL_RenderClear(renderer);
    SDL_Rect dst{20, 20, text->w, text->h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first frame presented at %lld us of the wall clock\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
#ifdef __EMSCRIPTEN__
    // The page shows the frame once this returns; it stays up (nothing is closed).
    EM_ASM(Module["firstFrameMs"] = performance.now());
    return 0;
#endif
    std::fflush(stdout);
    for (SDL_Event e; stay && SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, &dst);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
