/*
 * Runs the engine through two kinds of endurance test and turns each into a summary line and an
 * exit status: 0 for a pass, 1 for a failure, 2 for a scene that cannot be found. The soak lets a
 * seeded player act before each frame, runs the frame between two calls of the watch, then checks
 * the engine's state, while a visit schedule names the scene the player should head for. The
 * thrash has no player: it loads the planned scenes round after round and compares resident memory
 * between two rounds. In both, the session owns the engine, so starting the app again replaces the
 * engine the loop works on.
 */
#include "tools/soak_run.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "app/build_list.h"
#include "tools/process_memory.h"
#include "tools/soak_player.h"
#include "tools/soak_scenes.h"
#include "tools/soak_session.h"
#include "tools/soak_watch.h"
#include "platform/core/clock.h"
#include "platform/core/dump.h"
#include "platform/core/escape.h"

namespace pel {

namespace {

// The soak draws one frame in this many (the software renderer is the costly part of a frame).
constexpr int64_t kDrawEvery = 60;
// The preference store is reopened after this many frames, and after every scene change.
constexpr int64_t kPrefsCheckEvery = 10;
// A visit to a scene: its share of the frames, within these bounds.
constexpr int64_t kMinVisit = 60;
// Caps a visit so that a long run comes back to scenes instead of staying in each one once:
// 100,000 frames over 10 scenes would give 10,000 a visit, but are cut to 1,200, which makes about
// 83 visits or eight rounds.
constexpr int64_t kMaxVisit = 1200;
// Frames a thrash runs each scene for (the load, the first starts and ticks, one drawn frame).
constexpr int kThrashFrames = 5;

// Either the scenes to run or, when `error` is not empty, the reason there are none; callers test
// `error` before using `scenes`.
struct Plan {
    // Pointers obtained from the build list, so the list has to be complete before planning and
    // has to outlive the plan.
    std::vector<const SceneInfo*> scenes;
    std::string error;
};

// A scene named in the options becomes the whole plan, and an unknown one gives an error rather
// than a fallback to all scenes. Since the lookup goes through the full list, this is also the way
// to run an unlisted test scene once it has been added.
Plan MakePlan(const BuildList& list, const AppOptions& o, bool withThrower) {
    Plan plan;
    if (!o.scene.empty()) {
        if (const SceneInfo* s = FindScene(list, o.scene)) plan.scenes.push_back(s);
        else plan.error = fmt::format("--scene: no scene '{}' (see --list-scenes)", EscapeControls(o.scene));
        return plan;
    }
    plan.scenes = list.Listed();
    // Only the throwing scene joins a full plan, and only for a caller that asks for it; the
    // hanging and leaking ones have to be named with --scene.
    if (withThrower && o.soakIncludeBroken)
        if (const SceneInfo* s = list.ByIndex(kSoakThrowsScene)) plan.scenes.push_back(s);
    return plan;
}

// Without a given seed the clock supplies one, and `drawn` lets the summary say so. The upper half
// of the tick count is folded into the lower by XOR, so both halves count: 0x0000000500000003
// gives 3 ^ 5 = 6.
uint32_t SeedFor(const AppOptions& o, bool& drawn) {
    drawn = !o.seeded;
    if (o.seeded) return o.seed;
    const uint64_t t = static_cast<uint64_t>(UtcTime::SystemNow().ticks);
    return static_cast<uint32_t>(t ^ (t >> 32));
}

std::string Megabytes(int64_t kb) { return fmt::format("{:.1f} MB", static_cast<double>(kb) / 1024.0); }

}  // namespace

int RunSoak(const AppOptions& o) {
    BuildList list = MakeBuildList();
    if (o.soakIncludeBroken) AddSoakTestScenes(list);
    Plan plan = MakePlan(list, o, true);
    if (!plan.error.empty()) {
        std::fprintf(stderr, "%s\n", plan.error.c_str());
        return 2;
    }
    // The trace is an output asked for: one that cannot be written fails the run before it starts.
    std::FILE* trace = nullptr;
    // The file is opened only when a trace was asked for; otherwise `trace` stays null, and each
    // later use tests it.
    if (!o.soakTrace.empty() && !(trace = std::fopen(o.soakTrace.c_str(), "w"))) {
        std::fprintf(stderr, "soak: cannot write the trace %s: %s\n", EscapeControls(o.soakTrace).c_str(),
                     std::strerror(errno));
        return 1;
    }
    bool seedDrawn = false;
    const uint32_t seed = SeedFor(o, seedDrawn);
    const int64_t total = o.soakFrames;
    const std::string replay = "soak: replay: " + ReplayCommand(o, seed);
    const std::string prefix = fmt::format("soak: FAILED seed {}", seed);

    SoakSession session(o, list, seed);
    if (!session.Ready()) {
        std::fprintf(stderr, "soak: no backend could be started\n");
        if (trace) std::fclose(trace);
        return 1;
    }
    SoakWatch watch(prefix, replay, o.soakFrameTimeout);

    const int sceneCount = static_cast<int>(plan.scenes.size());
    // With 6,000 frames and 10 scenes a visit is 600 frames; with 200 frames the share of 20 is
    // raised to 60, so such a run ends before it has visited them all.
    const int64_t slice = std::clamp<int64_t>(total / sceneCount, kMinVisit, kMaxVisit);
    // The visiting order has its own generator, so it does not shift with the number of draws the
    // player makes.
    Random order(seed * 2654435761u + 0x51u);
    std::vector<int> round;
    int64_t visits = 0, visitDeadline = -1, inTarget = 0;
    int target = -1;
    // Moves on to the next scene. At the start of each round the scene indices are rebuilt and
    // shuffled (Fisher-Yates, from the last place down), so each scene comes up once a round
    // before any comes up again.
    auto nextVisit = [&] {
        if (visits % sceneCount == 0) {
            round.clear();
            for (const SceneInfo* s : plan.scenes) round.push_back(s->index);
            for (int i = sceneCount - 1; i > 0; --i) std::swap(round[i], round[order.Range(0, i + 1)]);
        }
        target = round[visits % sceneCount];
        ++visits;
        // Deadlines are multiples of the slice from frame 0, not offsets from the current frame:
        // with 600 they fall at 600, 1,200, 1,800. A visit that overruns therefore shortens the
        // next ones instead of pushing the whole schedule back.
        visitDeadline = visits * slice;
        inTarget = 0;
    };

    SoakPlayer player(seed);
    if (trace) {
        setvbuf(trace, nullptr, _IOLBF, 0);  // complete up to a crash
        player.TraceTo(trace);
    }
    std::set<int> visited;
    struct SceneFrames {
        int64_t played = 0, held = 0, background = 0;
    };
    std::map<int, SceneFrames> perScene;
    int64_t prefsChecks = 0;
    int64_t frame = 0;
    std::string failure, failScene;
    Engine* engine = nullptr;
    try {
        // An exception here is recorded as the failure, which keeps the frame loop from running
        // with a null engine while the report below is still printed.
        engine = &session.Start(o.scene.empty() ? 0 : plan.scenes.front()->index);
    } catch (const std::exception& e) {
        failure = fmt::format("exception while starting: {}", e.what());
    }
    int lastScene = engine ? engine->ActiveSceneIndex() : -1;
    if (engine) watch.SetScene(engine->ActiveSceneName());
    nextVisit();

    for (; failure.empty() && frame < total; ++frame) {
        // The deadline alone does not end a visit: the target must also have been on screen for a
        // minimum of frames, since the trip there uses up time. That is 60 frames for a slice of
        // 600, but 30 for a slice of 60, so short visits can end as well.
        if (frame >= visitDeadline && inTarget >= std::min<int64_t>(kMinVisit, slice / 2)) nextVisit();
        player.BeforeFrame(*engine, session.Backend(), frame, target);
        // Draws the last frame of each block of 60, that is 59, 119 and so on; it has to be set
        // before RunFrame to apply to this frame.
        engine->SetDrawThisFrame(frame % kDrawEvery == kDrawEvery - 1);
        const int64_t before = engine->FrameIndex();
        watch.BeginFrame(frame);
        try {
            engine->RunFrame();
        } catch (const std::exception& e) {
            failure = fmt::format("exception: {}", e.what());
        } catch (...) {
            failure = "exception of an unknown type";
        }
        // Reached after an exception too, because both handlers above only record it, so the watch
        // is not left with an open frame.
        watch.EndFrame();
        const int scene = engine->ActiveSceneIndex();
        if (!failure.empty()) {
            failScene = engine->ActiveSceneName();
            break;
        }
        // The first check that fails names the failure and the rest are skipped. Finiteness is
        // tested apart from the sign because NaN < 0 is false. The store check counts itself
        // through the comma operator, and happens on a scene change or on frames 0, 10, 20 and so
        // on.
        if (engine->FrameIndex() != before + 1) failure = "the frame did not finish (its index did not move on)";
        else if (scene < 0) failure = "no scene is active after the frame";
        else if (float ts = engine->GetTime().TimeScale(); !std::isfinite(ts) || ts < 0.f)
            failure = fmt::format("the time scale is {}", ts);
        else if ((scene != lastScene || frame % kPrefsCheckEvery == 0) && (++prefsChecks, !engine->GetPrefs().Check()))
            failure = "the preference store no longer opens";
        if (!failure.empty()) {
            failScene = engine->ActiveSceneName();
            break;
        }
        visited.insert(scene);
        SceneFrames& sf = perScene[scene];
        // The app's own background state is tested first, so a frame adds to exactly one of the
        // three counters.
        if (engine->AppInBackground()) ++sf.background;
        else if (engine->InBackground()) ++sf.held;
        else ++sf.played;
        if (scene == target) ++inTarget;
        // Compares indices, so loading the same scene again is not seen as a change and leaves no
        // line in the trace.
        if (scene != lastScene) {
            lastScene = scene;
            watch.SetScene(engine->ActiveSceneName());
            if (trace)
                std::fprintf(trace, "%lld %s loaded (RSS %s, %lld live entities)\n", static_cast<long long>(frame),
                             engine->ActiveSceneName().c_str(), Megabytes(ReadProcessMemory().residentKb).c_str(),
                             static_cast<long long>(CountLiveEntities(*engine)));
        }
        if (engine->QuitRequested()) {
            // The player closed the app from the menu: open it again, on the same data.
            try {
                engine = &session.Start(0);
            } catch (const std::exception& e) {
                failure = fmt::format("exception while starting again: {}", e.what());
                failScene = "Menu";
                break;
            }
            player.Reset();
            // Taken from the new engine, so that the next frame does not take the reopening for a
            // scene change.
            lastScene = engine->ActiveSceneIndex();
            watch.SetScene(engine->ActiveSceneName());
        }
    }

    int planVisited = 0;
    std::string missing;
    for (const SceneInfo* s : plan.scenes) {
        if (visited.count(s->index)) ++planVisited;
        else missing += (missing.empty() ? "" : ", ") + s->name;
    }
    // Missing scenes count as a failure only if the run was long enough to expect them all: at
    // least 120 frames per scene, so 1,200 for 10 scenes. An earlier failure is kept, as it
    // explains the gap.
    if (failure.empty() && total >= sceneCount * kMinVisit * 2 && planVisited < sceneCount) {
        failure = "never reached " + missing;
        failScene = missing;
    }

    const ProcessMemory mem = ReadProcessMemory();
    const SoakPlayCounts& c = player.Counts();
    const double seconds = static_cast<double>(frame) * o.fixedDt;
    std::string summary = fmt::format(
        "soak: {} seed {}{}: {} frames ({:.1f} s at {} s a frame), scenes {}/{} visited, {} scene loads ({} direct), "
        "{} app starts, {} gestures, {} button presses, {} background switches, {} pauses, {} time-scale spells, "
        "{} preference-store checks, peak RSS {}",
        failure.empty() ? "ok" : "FAILED", seed, seedDrawn ? " (drawn from the clock)" : "", frame + (failure.empty() ? 0 : 1),
        seconds, o.fixedDt, planVisited, sceneCount, session.SceneLoads(), c.directLoads, session.Starts(), c.gestures,
        c.buttonPresses, c.backgroundSwitches, c.pauses, c.timeScaleSpells, prefsChecks, Megabytes(mem.peakKb));

    if (!failure.empty()) {
        // Has to come before the session is destroyed, because its destructor deletes a data
        // directory it made itself.
        session.KeepDataDir();
        std::fprintf(stderr, "%s frame %lld (scene %s): %s\n%s\n", prefix.c_str(), static_cast<long long>(frame),
                     failScene.c_str(), failure.c_str(), replay.c_str());
        const std::string dump = session.DataDir() + "/soak-failure.json";
        try {
            if (engine && WriteSceneDump(*engine, dump)) std::fprintf(stderr, "soak: scene at the failure: %s\n", dump.c_str());
        } catch (...) {
        }
        std::fprintf(stderr, "soak: data directory kept: %s; last log lines:\n%s", session.DataDir().c_str(),
                     session.LogTail(12).c_str());
    }
    bool traceFailed = false;
    if (trace) {
        std::fprintf(trace, "# frames per scene: played, held by an overlay, in the background\n");
        for (auto& [index, sf] : perScene) {
            const SceneInfo* info = list.ByIndex(index);
            std::fprintf(trace, "# %s %lld %lld %lld\n", info ? info->name.c_str() : "?", static_cast<long long>(sf.played),
                         static_cast<long long>(sf.held), static_cast<long long>(sf.background));
        }
        const bool written = !std::ferror(trace);
        // Buffered text may only reach the disk in fclose, so its result counts as well as the
        // error flag, which must be read while the stream is still open.
        if (std::fclose(trace) != 0 || !written) {
            std::fprintf(stderr, "soak: the trace %s was not written whole\n", EscapeControls(o.soakTrace).c_str());
            traceFailed = true;
        }
    }
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
    // A trace that was not written whole fails the run even if the summary says ok.
    return failure.empty() && !traceFailed ? 0 : 1;
}

// Each round loads the planned scenes in order, runs a few frames of each and then takes one
// memory reading. A scene that does not come up, a store that does not open or an exception ends
// the run early; growth is judged only if none of these happened.
int RunThrash(const AppOptions& o) {
    BuildList list = MakeBuildList();
    if (o.soakIncludeBroken) AddSoakTestScenes(list);
    Plan plan = MakePlan(list, o, false);
    if (!plan.error.empty()) {
        std::fprintf(stderr, "%s\n", plan.error.c_str());
        return 2;
    }
    // A fixed default instead of the clock, so two runs without --seed use the same one.
    const uint32_t seed = o.seeded ? o.seed : 1;
    const std::string replay = "thrash: replay: " + ReplayCommand(o, seed);
    const std::string prefix = fmt::format("thrash: FAILED seed {}", seed);
    SoakSession session(o, list, seed);
    if (!session.Ready()) {
        std::fprintf(stderr, "thrash: no backend could be started\n");
        return 1;
    }
    SoakWatch watch(prefix, replay, o.soakFrameTimeout);

    struct RoundFigures {
        ProcessMemory memory;
        int64_t entities = 0;
    };
    // The first rounds pay once for what the app keeps (the advert overlay built on first use,
    // caches filling): growth counts from round 10, or the middle of a shorter run.
    const int baseRound = std::clamp(o.thrashRounds / 2, 1, 10);
    RoundFigures first, last;
    std::string failure, failScene;
    int64_t frame = 0;
    int round = 0;
    try {
        Engine* engine = &session.Start(plan.scenes.front()->index);
        for (round = 1; round <= o.thrashRounds && failure.empty(); ++round) {
            for (const SceneInfo* s : plan.scenes) {
                watch.SetScene(s->name);
                failScene = s->name;
                engine->LoadScene(s->index);
                for (int f = 0; f < kThrashFrames; ++f, ++frame) {
                    engine->SetDrawThisFrame(f == kThrashFrames - 1);
                    watch.BeginFrame(frame);
                    engine->RunFrame();
                    watch.EndFrame();
                    // Reopens the app directly in the scene under test, so the remaining frames
                    // and the check after them still apply to it.
                    if (engine->QuitRequested()) engine = &session.Start(s->index);
                }
                if (engine->ActiveSceneIndex() != s->index) {
                    failure = fmt::format("round {}: {} did not load", round, s->name);
                    break;
                }
                if (!engine->GetPrefs().Check()) {
                    failure = "the preference store no longer opens";
                    break;
                }
            }
            // Done before every reading, so that the rounds are compared on equal terms.
            ReleaseCachedMemory();
            RoundFigures now{ReadProcessMemory(), CountLiveEntities(*engine)};
            if (round == baseRound) first = now;
            last = now;
        }
    } catch (const std::exception& e) {
        failure = fmt::format("exception in round {}: {}", round, e.what());
    }
    // The loop leaves `round` one past the last round it measured, so 20 full rounds end with 21
    // and report 20. An exception in round 3 skips that step and reports 2.
    const int rounds = std::min(round - 1, o.thrashRounds);

    // From 200,000 KB to 205,000 KB is 2.5%, which fails a limit of 2. The guard avoids dividing
    // by zero when the base round was never reached or its reading was zero.
    const double growth = first.memory.residentKb > 0
        ? 100.0 * static_cast<double>(last.memory.residentKb - first.memory.residentKb) /
              static_cast<double>(first.memory.residentKb)
        : 0.0;
    // Only resident memory decides; heap size and entity count are printed to help find the cause.
    if (failure.empty() && growth > o.thrashLimitPercent)
        failure = fmt::format("resident memory grew {:.1f}% from round {} to round {} (limit {}%)", growth,
                              baseRound, rounds, o.thrashLimitPercent);
    const ProcessMemory end = ReadProcessMemory();
    auto figures = [](const RoundFigures& r) {
        return fmt::format("RSS {}, heap {}, {} live entities", Megabytes(r.memory.residentKb),
                           Megabytes(r.memory.heapBytes / 1024), r.entities);
    };
    std::string summary = fmt::format(
        "thrash: {} seed {}: {} rounds of {} scenes, {} scene loads; after round {}: {}; after round {}: {}; "
        "growth {:+.1f}% (limit {}%); peak RSS {}",
        failure.empty() ? "ok" : "FAILED", seed, rounds, plan.scenes.size(), session.SceneLoads(), baseRound,
        figures(first), rounds, figures(last), growth, o.thrashLimitPercent, Megabytes(end.peakKb));
    if (!failure.empty()) {
        session.KeepDataDir();
        std::fprintf(stderr, "%s frame %lld (scene %s): %s\n%s\n", prefix.c_str(), static_cast<long long>(frame),
                     failScene.c_str(), failure.c_str(), replay.c_str());
    }
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
    return failure.empty() ? 0 : 1;
}

}  // namespace pel
