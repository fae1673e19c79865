// A headless tour of every scene of the build list in one process, as a player would make it:
// the menu, then each listed scene in turn for a few seconds of play with no input, drawn on
// the software renderer, then back to the menu. Prints the peak resident memory (VmHWM) and
// the wall time of each visit, and after each visit what is held: the resident memory, the
// heap in use (glibc's count) and the bytes of rasterised SVG art in the sprite cache. Built with the benchmarks, used by scripts/measure-startup.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"

namespace {
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = field;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}
long PeakKb() { return StatusKb("VmHWM:"); }

// Resident memory by kind of mapping (/proc/self/smaps), in kB: the main heap, the worker
// threads' malloc arenas (64 MB reservations, resident only where used), other anonymous
// mappings (blocks of 1 MB and up, thread stacks) and files (the program and its libraries).
struct Mapped {
    long heap = 0, arenas = 0, anon = 0, files = 0;
};
Mapped ReadMapped() {
    Mapped m;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    long* into = nullptr;
    while (std::getline(smaps, line)) {
        unsigned long start = 0, end = 0;
        char path[512] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %*s %*s %*s %*s %511[^\n]", &start, &end, path) >= 2) {
            const std::string name = path;
            // An arena's reservation starts on a 64 MB boundary; only its used part is resident.
            if (name == "[heap]") into = &m.heap;
            else if (name.empty() && start % (64ul << 20) == 0) into = &m.arenas;
            else if (name.empty() || name[0] == '[') into = &m.anon;
            else into = &m.files;
            continue;
        }
        if (into && line.rfind("Rss:", 0) == 0) into[0] += std::stol(line.substr(4));
    }
    return m;
}
double Mb(double bytes) { return bytes / (1024.0 * 1024.0); }
}  // namespace

int main(int argc, char** argv) {
    using namespace pel;
    const int seconds = argc > 1 ? std::stoi(argv[1]) : 3;
    Log::SetStderr(false);
    AppOptions app;
    app.headless = true;
    app.fixedDt = 1.0 / 60.0;
    auto backend = MakeBackend(app);
    EngineOptions o;
    o.fixedDt = app.fixedDt;
    o.seeded = true;
    o.seed = 1;
    BuildList list = MakeBuildList();
    std::vector<int> tour;
    for (const SceneInfo* s : list.Listed()) tour.push_back(s->index);
    tour.push_back(tour.front());
    Engine engine(*backend, std::move(list), o);
    InstallSystems(engine, app);
    engine.SetDrawThisFrame(true);
    engine.LoadSceneNow(tour.front());
    for (int scene : tour) {
        const auto began = std::chrono::steady_clock::now();
        if (engine.ActiveSceneIndex() != scene) engine.LoadScene(scene);
        for (int f = 0; f < seconds * 60; ++f) engine.RunFrame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        const struct mallinfo2 heap = mallinfo2();
        RenderSystem* rs = engine.FindSystem<RenderSystem>();
        UiSystem* ui = engine.FindSystem<UiSystem>();
        const Mapped m = ReadMapped();
        std::printf("%-12s %4d frames drawn in %7.1f ms, peak RSS so far %6.1f MB; now RSS %6.1f MB, heap in use "
                    "%6.1f MB, SVG textures %5.1f MB, shapes %4.1f MB; resident: main heap %5.1f, arenas %4.1f, other anonymous %5.1f, "
                    "files %5.1f MB\n",
                    engine.ActiveSceneName().c_str(), seconds * 60, ms, static_cast<double>(PeakKb()) / 1024.0,
                    static_cast<double>(StatusKb("VmRSS:")) / 1024.0,
                    Mb(static_cast<double>(heap.uordblks + heap.hblkhd)),
                    rs ? Mb(static_cast<double>(rs->Assets().SvgBytes())) : 0.0,
                    ui ? Mb(static_cast<double>(ui->Shapes().Bytes())) : 0.0, m.heap / 1024.0, m.arenas / 1024.0,
                    m.anon / 1024.0, m.files / 1024.0);
    }
    std::printf("peak RSS of the tour: %.1f MB\n", static_cast<double>(PeakKb()) / 1024.0);
    return 0;
}
