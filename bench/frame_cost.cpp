// What a scene asks the device to draw, frame by frame, on a device that only records: the
// commands, the pixels they cover, and what a window's device would shade for them (the frame
// compared with the one before it, the changed boxes, the kept layer planned as the window's
// device plans it; with --frame-texture one screen more a present for the copy of the frame
// texture to the window, which a window that keeps its back buffer does without). A model, not
// the GL driver's own count: covered pixels left undrawn and clear borders trimmed are not
// modelled, so a sprite with wide clear borders counts its whole quad.
//
//   frame_cost SCENE [--frames N] [--from F] [--input FILE] [--size WxH] [--top K] [--every] [--list FRAME]
//              [--frame-texture]
//
// Prints, over frames F..N: frames drawn alike, in boxes, whole; commands and covered screens
// per frame; modelled shaded screens per frame; and the K textures that shade most. --every
// prints a line a frame, --list every command of one frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/render/draw_list.h"
#include "platform/render/kept_layer.h"
#include "tests/support/draw_list_device.h"

namespace {
using namespace pel;
using test::DrawListBackend;

double Area(glm::vec4 b, const ClipRect& box) {
    const double x0 = std::max<double>(b.x, box.x), y0 = std::max<double>(b.y, box.y);
    const double x1 = std::min<double>(b.z, box.x + box.width), y1 = std::min<double>(b.w, box.y + box.height);
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0;
}

// The pixels a command's triangles cover inside `box`: each triangle's area times the share of
// its bounding box inside the box.
double CommandArea(const DrawList& list, const DrawCommand& c, const ClipRect& box) {
    if (c.kind == DrawCommand::Kind::Lines) return Area(list.Bounds(c), box);
    if (c.kind != DrawCommand::Kind::Triangles) return 0.0;
    const Vertex* v = list.Vertices(c);
    const int* idx = list.Indices(c);
    const int n = c.indexCount ? static_cast<int>(c.indexCount) : static_cast<int>(c.count);
    double total = 0;
    for (int i = 0; i + 2 < n; i += 3) {
        const glm::vec2 a = v[idx ? idx[i] : i].position, b = v[idx ? idx[i + 1] : i + 1].position,
                        d = v[idx ? idx[i + 2] : i + 2].position;
        const double area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5;
        const glm::vec2 lo = glm::min(a, glm::min(b, d)), hi = glm::max(a, glm::max(b, d));
        const double boxArea = static_cast<double>(hi.x - lo.x) * (hi.y - lo.y);
        if (boxArea <= 0) continue;
        total += area * Area({lo.x, lo.y, hi.x, hi.y}, box) / boxArea;
    }
    return total;
}

struct Totals {
    int frames = 0, alike = 0, boxes = 0, whole = 0, kept = 0, keptRedraws = 0;
    double commands = 0, covered = 0, shaded = 0;
    std::map<std::string, double> byTexture;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_cost SCENE [--frames N] [--from F] [--input FILE] [--size WxH] [--top K] [--every] [--list FRAME] [--frame-texture]\n");
        return 2;
    }
    std::string sceneName = argv[1], inputFile;
    int frames = 600, from = 120, top = 8, listFrame = -1;
    bool every = false, frameTexture = false;
    glm::ivec2 size{540, 960};
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--frames") frames = std::stoi(next());
        else if (a == "--from") from = std::stoi(next());
        else if (a == "--input") inputFile = next();
        else if (a == "--top") top = std::stoi(next());
        else if (a == "--every") every = true;
        else if (a == "--frame-texture") frameTexture = true;
        else if (a == "--list") listFrame = std::stoi(next());
        else if (a == "--size") std::sscanf(next().c_str(), "%dx%d", &size.x, &size.y);
    }
    Log::SetStderr(false);
    InputScript script;
    if (!inputFile.empty()) {
        std::string error;
        if (!script.Load(inputFile, error)) {
            std::fprintf(stderr, "--input: %s\n", error.c_str());
            return 2;
        }
    }
    DrawListBackend backend(size);
    EngineOptions eo;
    eo.fixedDt = 1.0 / 60.0;
    eo.seeded = true;
    eo.seed = 1;
    Engine engine(backend, MakeBuildList(), eo);
    AppOptions ao;
    ao.headless = true;
    InstallSystems(engine, ao);
    const SceneInfo* scene = engine.Scenes().ByName(sceneName);
    if (!scene) {
        std::fprintf(stderr, "no scene %s\n", sceneName.c_str());
        return 2;
    }
    if (!inputFile.empty())
        engine.SetInputFeeder([&script](Engine& e, int64_t f) { script.Apply(f, e.GetInput(), e.ScreenSize()); });

    const double screen = static_cast<double>(size.x) * size.y;
    const ClipRect whole{0, 0, size.x, size.y};
    DrawList before;
    bool have = false;
    KeptLayer kept;
    Totals t;
    int frame = 0;
    backend.device.onPresent = [&](const DrawList& list) {
        const bool counted = frame >= from;
        double covered = 0;
        for (const DrawCommand& c : list.Commands()) covered += CommandArea(list, c, whole);
        const bool useKept = kept.Plan(list);
        double shaded = 0;
        std::vector<ClipRect> boxes;
        const char* how = "alike";
        if (have && list == before) {
            if (counted) ++t.alike;
        } else {
            const bool partial = have && list.ChangedAreas(before, boxes, useKept ? 12 : 4);
            double boxArea = 0;
            for (const ClipRect& b : boxes) boxArea += static_cast<double>(b.width) * b.height;
            if (!partial || boxArea > screen * 0.5) {
                boxes.assign(1, whole);
                boxArea = screen;
                how = "whole";
                if (counted) ++t.whole;
            } else {
                how = "boxes";
                if (counted) ++t.boxes;
            }
            if (useKept) {
                if (!kept.Current()) {
                    for (const DrawCommand& c : kept.Layer().Commands()) shaded += CommandArea(kept.Layer(), c, whole);
                    kept.Drawn();
                    if (counted) ++t.keptRedraws;
                }
                shaded += boxArea;  // the layer's copy
                if (counted) ++t.kept;
            }
            const auto& cmds = list.Commands();
            for (size_t i = 0; i < cmds.size(); ++i) {
                if (cmds[i].kind != DrawCommand::Kind::Triangles || (useKept && kept.InLayer(i))) continue;
                double a = 0;
                for (const ClipRect& b : boxes) a += CommandArea(list, cmds[i], b);
                shaded += a;
                if (counted) t.byTexture[backend.device.Name(cmds[i].texture)] += a;
            }
            if (frameTexture) shaded += screen;  // the frame texture copied to the window
        }
        if (counted) {
            ++t.frames;
            t.commands += static_cast<double>(list.Commands().size());
            t.covered += covered / screen;
            t.shaded += shaded / screen;
        }
        if (frame == listFrame) {
            std::vector<ClipRect> changed;
            const bool alike = have && list.ChangedAreas(before, changed, useKept ? 12 : 4);
            std::printf("frame %d: %s\n", frame, alike ? "draws alike the frame before" : "not alike the frame before");
            for (const ClipRect& b : changed) std::printf("  changed %d,%d %dx%d\n", b.x, b.y, b.width, b.height);
            const auto& cmds = list.Commands();
            for (size_t i = 0; i < cmds.size(); ++i) {
                const glm::vec4 b = list.Bounds(cmds[i]);
                std::printf("  %2zu %s %6.3f screens  box %4.0f,%4.0f-%4.0f,%4.0f  quads %3u  %s\n", i,
                            useKept && kept.InLayer(i) ? "kept" : "    ", CommandArea(list, cmds[i], whole) / screen, b.x,
                            b.y, b.z, b.w, (cmds[i].indexCount ? cmds[i].indexCount : cmds[i].count) / 6,
                            cmds[i].kind == DrawCommand::Kind::Triangles ? backend.device.Name(cmds[i].texture).c_str()
                                                                          : "clip/lines");
            }
        }
        if (every && counted)
            std::printf("frame %4d %-5s commands %3zu covered %5.2f shaded %5.2f boxes %zu\n", frame, how,
                        list.Commands().size(), covered / screen, shaded / screen, boxes.size());
        before = list;
        have = true;
    };
    engine.SetDrawThisFrame(true);
    engine.LoadSceneNow(scene->index);
    for (frame = 0; frame < frames; ++frame) engine.RunFrame();

    const double n = std::max(1, t.frames);
    std::printf("%s, frames %d..%d at %dx%d: %d drawn alike, %d in boxes, %d whole; kept layer in %d (drawn %d times)\n",
                sceneName.c_str(), from, frames - 1, size.x, size.y, t.alike, t.boxes, t.whole, t.kept, t.keptRedraws);
    std::printf("per frame: %.1f commands, %.2f screens covered, %.2f screens shaded (model)\n", t.commands / n,
                t.covered / n, t.shaded / n);
    std::vector<std::pair<double, std::string>> rank;
    for (const auto& [name, a] : t.byTexture) rank.emplace_back(a, name);
    std::sort(rank.rbegin(), rank.rend());
    for (int i = 0; i < top && i < static_cast<int>(rank.size()); ++i)
        std::printf("  %5.2f screens/frame  %s\n", rank[i].first / screen / n, rank[i].second.c_str());
    return 0;
}
