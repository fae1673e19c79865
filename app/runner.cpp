#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/build_list.h"
#include "app/dump_request.h"
#include "app/frame_trace.h"
#include "app/idle_wait.h"
#include "app/platform_setup.h"
#include "app/sound_start.h"
#include "app/tool_hooks.h"
#include "platform/audio/audio_system.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/escape.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/memory_release.h"
#include "platform/core/prefs.h"
#include "platform/core/process_end.h"
#include "platform/core/store_file.h"
#include "platform/core/worker_pool.h"
#include "platform/files/asset_files.h"
#include "platform/files/data_folder.h"
#include "platform/input/input_script.h"
#include "platform/render/render_device.h"
#include "platform/services/consent_store.h"
#include "platform/web/web_page.h"

namespace pel {

namespace {
const SceneInfo* ResolveScene(const BuildList& list, const std::string& wanted) {
    if (wanted.empty()) return list.ByIndex(0);
    bool digits = !wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos;
    if (digits && wanted.size() < 9) return list.ByIndex(std::stoi(wanted));
    return list.ByName(wanted);
}
}  // namespace

int RunApp(const AppOptions& o) {
    // Before anything that takes time: a request that comes early must not end the program.
    WatchDumpRequests();
    BuildList list = MakeBuildList();
    if (o.listScenes) {
        for (const SceneInfo* s : list.Listed()) std::printf("%d %s %s\n", s->index, s->name.c_str(), s->path.c_str());
        return 0;
    }
    // The reliability runs are the tools' (tools/); a program built without them has none.
    if (!o.soak.empty() || o.thrashRounds > 0) {
        const auto& run = !o.soak.empty() ? Tools().soak : Tools().thrash;
        if (!run) {
            std::fprintf(stderr, "%s: this program has no reliability runs\n", !o.soak.empty() ? "--soak" : "--thrash");
            return 2;
        }
        return run(o);
    }
    const SceneInfo* start = ResolveScene(list, o.scene);
    if (!start) {
        std::fprintf(stderr, "--scene: no scene '%s' (see --list-scenes)\n", EscapeControls(o.scene).c_str());
        return 2;
    }
    InputScript script;
    if (!o.inputFile.empty()) {
        std::string error;
        if (!script.Load(o.inputFile, error)) {
            std::fprintf(stderr, "--input: %s\n", error.c_str());
            return 2;
        }
    }
    // Work the first frame needs (its sounds) goes on in the worker pool while the window opens.
    KeepLargeBlocksSeparate();  // before the workers allocate
    if (start->prepare) start->prepare();
    std::string dataWarning;
    std::string dataDir = o.dataDir.empty() ? DefaultDataFolder(&dataWarning) : o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    Log::OpenFile(dataDir);
    if (!dataWarning.empty()) Log::Error("{}", dataWarning);
    if (!AssetFolderProblem().empty()) Log::Error("assets not found: {}", AssetFolderProblem());
    // The stores the first frame reads are opened on the worker pool while the window comes up;
    // the engine and the services take them over when they open them.
    Prefs::OpenAhead(dataDir);
    ConsentStore::OpenAhead(dataDir);
    struct DropUnused {
        ~DropUnused() { StoreFile::DropOpenedAhead(); }
    } dropUnused;  // a run that ends before its stores closes them here

    auto trace = std::make_unique<FrameTrace>();
    if (!o.frameTrace.empty()) {
        std::string error;
        if (!trace->Open(o.frameTrace, error)) {
            Log::Error("{}", error);
            Log::CloseFile();
            return 1;
        }
    }
    auto backend = MakeBackend(o);
    if (!backend) {
        Log::CloseFile();
        return 2;  // no window could be opened (said on stderr)
    }
    EngineOptions eo;
    eo.fixedDt = o.fixedDt;
    eo.seeded = o.seeded;
    eo.seed = o.seed;
    eo.dataDir = dataDir;
    // What the frames use lives as long as the loop, which in a browser outlives this call.
    struct Run {
        AppOptions options;
        InputScript script;
        std::unique_ptr<Backend> backend;
        std::unique_ptr<Engine> engine;
        std::unique_ptr<FrameTrace> trace;
        IdleWait idle;
        SoundStart sound;
        uint64_t presented = 0;
        int64_t frame = 0;
        int status = 0;
    };
    auto run = std::make_shared<Run>();
    run->options = o;
    run->script = std::move(script);
    run->backend = std::move(backend);
    run->trace = std::move(trace);
    run->engine = std::make_unique<Engine>(*run->backend, std::move(list), eo);
    Engine& engine = *run->engine;
    InstallSystems(engine, o);
    if (!o.inputFile.empty())
        engine.SetInputFeeder([script = &run->script](Engine& e, int64_t frame) {
            script->Apply(frame, e.GetInput(), e.ScreenSize());
        });
    engine.LoadSceneNow(start->index);
#ifdef __EMSCRIPTEN__
    web::ServeEngine(&engine);  // the page's calls (its scene dump) read this engine
#endif

    FrameLoop loop;
    loop.frame = [run] {
        const AppOptions& o = run->options;
        Engine& engine = *run->engine;
        if (o.frames >= 0 && run->frame >= o.frames) return false;
        const bool last = o.frames >= 0 && run->frame == o.frames - 1;
        engine.SetDrawThisFrame(!run->backend->Headless() || o.quitAfterFirstFrame ||
                                (last && !o.screenshot.empty()));
        const auto workStart = FrameTrace::Clock::now();
        // A job still out may hand this frame's successors a result (art, a sound).
        const bool jobsOut = WorkerPool::Shared().Busy();
        engine.RunFrame();
        if (const RenderDevice* device = run->backend->Renderer()) {
            const uint64_t presented = device->FramesPresented();
            run->idle.AfterFrame(presented != run->presented, !jobsOut && !engine.TicksReadClocks());
            run->presented = presented;
            if (run->trace->IsOpen())
                run->trace->AfterFrame(engine.FrameIndex(), engine.ActiveSceneName(), workStart, presented,
                                       device->LastHoldSeconds());
        }
        ++run->frame;
        if (TakeDumpRequest() && !o.dumpScene.empty()) WriteSceneDumpWhole(engine, o.dumpScene);
        if (o.quitAfterFirstFrame) {
            // For start-up timing (scripts/measure-startup): when the first frame was shown.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            Log::Info("first frame presented at {} us of the wall clock",
                      std::chrono::duration_cast<std::chrono::microseconds>(now).count());
        }
        const bool more = !engine.QuitRequested() && !last;
#ifndef __EMSCRIPTEN__
        if (more && !run->backend->Headless()) run->sound.AfterFrame(engine);
#endif
        return more;
    };
    // Real-time runs are paced to the target frame rate, else the display's.
    loop.period = [run] {
        if (run->backend->Headless() || run->options.fixedDt > 0.0) return 0.0;
        int fps = run->engine->GetTime().TargetFrameRate();
        if (fps <= 0) fps = run->engine->GetTime().DisplayRefreshRate();
        return 1.0 / (fps > 0 ? fps : 60);
    };
    // A still screen waits for the player (app/idle_wait.h) in runs a player drives: windowed,
    // in real time, with no frame count or input script that counts frames.
    if (!o.headless && o.fixedDt <= 0.0 && o.frames < 0 && o.inputFile.empty())
        loop.idle = [run] {
            const double seconds = run->idle.Seconds(*run->engine);
            if (seconds > 0.0 && run->idle.QuietWait(*run->engine)) run->engine->CountIdleSpanNextFrame();
            return seconds;
        };
    loop.done = [run] {
        const AppOptions& o = run->options;
        if (!o.screenshot.empty() && !SaveScreenshot(*run->engine, o.screenshot)) run->status = 1;
        if (!o.dumpScene.empty() && !WriteSceneDump(*run->engine, o.dumpScene)) run->status = 1;
#ifdef __EMSCRIPTEN__
        web::ServeEngine(nullptr);
#endif
        // Where the system closes the window and the sound device with the process, they are
        // left to it: the scene still ends as always (its OnDestroys, the stores closed).
        const bool atOnce = CanEndAtOnce();
        if (atOnce) run->engine->System<AudioSystem>().AbandonDevice();
        run->engine.reset();
        if (atOnce) (void)run->backend.release();  // on purpose, see above
        run->backend.reset();
        if (std::string error; !run->trace->Close(error)) {
            Log::Error("{}", error);
            run->status = 1;
        }
        Log::CloseFile();
        if (atOnce) EndAtOnce(run->status);
    };
    RunFrameLoop(*run->backend, std::move(loop));
    return run->status;
}

}  // namespace pel
