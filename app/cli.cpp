// The command line. CLI11 is heavy to compile: it stays in this one file.
#include <cstdio>
#include <charconv>
#include <cmath>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "app/app_options.h"
#include "app/soak_length.h"
#include "platform/core/escape.h"
#include "platform/input/input_script.h"

namespace pel {
namespace {

// A finite number, at least zero (or above zero when `strict`): CLI11's own number checks let
// "nan" through and word their refusals with the largest double.
CLI::Validator FiniteNumber(bool strict) {
    // An empty result tells CLI11 that the text passes; other text is the refusal. strict is
    // captured by value because the option keeps the validator after this call has returned.
    return CLI::Validator(
        [strict](std::string& text) -> std::string {
            double v = 0.0;
            const bool parsed = CLI::detail::lexical_cast(text, v);
            // With strict, 0 is refused and 0.5 passes; without it 0 passes too. "nan" and "inf"
            // can parse, so isfinite has to turn them away.
            if (parsed && std::isfinite(v) && (strict ? v > 0.0 : v >= 0.0)) return {};
            return std::string("expected a number ") + (strict ? "above 0" : "of 0 or more") + ", got '" + text +
                   "'";
        },
        strict ? "NUMBER > 0" : "NUMBER >= 0");
}

// An option given with an empty value is a mistake, never "not given".
CLI::Validator NonEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "an empty value is not accepted" : ""; }, "");
}

// A frame count a run can reach: whole, 0 or more, within the frames a script may name.
std::optional<int64_t> ParseFrameCount(const std::string& text) {
    int64_t n = -1;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, n);
    // from_chars reports overflow in ec and stops at the first character it cannot use, so "12x"
    // leaves ptr before end and is refused. "-1" parses and falls to the range test.
    if (r.ec != std::errc() || r.ptr != end || n < 0 || n > InputScript::kMaxFrame) return std::nullopt;
    return n;
}

}  // namespace

// CLI11 does the parsing and the checks of single values; the code after it checks how options
// combine and derives the rest. The order matters there: a reliability run turns headless on,
// headless picks the default step, and the soak length needs that step. When 2 is returned, o may
// be partly filled.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Pelmorix: casual mini-games behind one main menu"};
    std::string size, frames;
    // -1 marks this and the seed as not given: the checks on both options refuse negative values.
    double fixedDt = -1.0;
    int64_t seed = -1;
    app.set_version_flag("--version", std::string("pelmorix ") + PELMORIX_VERSION, "Print the version and exit");
    app.add_option("--scene", o.scene, "Start in this scene (build-list index or name)");
    app.add_flag("--headless", o.headless,
                 "No window: offscreen video, software renderer, silent audio; implies --fixed-dt 0.0166667");
    app.add_option("--size", size, "Screen or window size in pixels, WIDTHxHEIGHT");
    app.add_option("--frames", frames, "Quit after N frames");
    app.add_flag("--quit-after-first-frame", o.quitAfterFirstFrame,
                 "Draw and present the first frame (also headless), then quit: start-up timing");
    app.add_option("--fixed-dt", fixedDt, "Advance every clock by SECONDS per frame")->check(FiniteNumber(true));
    app.add_option("--input", o.inputFile, "Scripted input by frame (FRAME ACTION ARGS per line)");
    // The top is the largest uint32_t, so the cast further down loses nothing.
    app.add_option("--seed", seed, "Seed of the random generator")->check(CLI::Range(int64_t{0}, int64_t{4294967295LL}));
    app.add_option("--data-dir", o.dataDir, "Directory of prefs.db, analytics.jsonl and pelmorix.log");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
    app.add_option("--dump-scene", o.dumpScene, "Write the live scene as JSON to FILE at exit");
    app.add_option("--frame-trace", o.frameTrace,
                   "Write a line per presented frame to FILE: frame index, scene, time since start, work time, "
                   "interval (ms)");
    app.add_flag("--list-scenes", o.listScenes, "Print the build list (INDEX NAME PATH) and exit");
    app.add_option("--consent-region", o.consentRegion, "Whether the consent law applies: eea or other")
        ->check(CLI::IsMember({"eea", "other"}));
    const std::vector<std::string> adModes{"fill", "nofill", "fail-init", "fail-load", "fail-show"};
    app.add_option("--ads-primary", o.adsPrimary, "Primary ads network: fill|nofill|fail-init|fail-load|fail-show")
        ->check(CLI::IsMember(adModes));
    app.add_option("--ads-secondary", o.adsSecondary, "Secondary ads network: fill|nofill|fail-init|fail-load|fail-show")
        ->check(CLI::IsMember(adModes));
    app.add_option("--ads-latency", o.adsLatency, "Seconds an ad takes to load")->check(FiniteNumber(false));
    app.add_flag("--test-lab", o.testLab, "Run as a test-lab device");
    app.add_option("--analytics", o.analytics, "Analytics service: available or unavailable")
        ->check(CLI::IsMember({"available", "unavailable"}));
    app.add_option("--soak", o.soak,
                   "Soak every scene with seeded random input for SECONDS_OR_FRAMES (20000 frames, or 90s, 10m, 1h "
                   "of the virtual clock); see docs/reliability.md");
    // 0 is refused here because a thrashRounds of 0 stands for no thrash.
    app.add_option("--thrash", o.thrashRounds, "Load every scene in turn ROUNDS times and compare resident memory")
        ->check(FiniteNumber(true));
    app.add_flag("--soak-include-broken", o.soakIncludeBroken,
                 "Add the test-only faulty scenes (SoakThrows joins the soak; all are reachable with --scene)");
    app.add_option("--soak-frame-timeout", o.soakFrameTimeout, "Fail a soak whose frame takes longer than SECONDS")
        ->check(FiniteNumber(true));
    app.add_option("--thrash-limit", o.thrashLimitPercent,
                   "Resident-memory growth in per cent that a thrash tolerates from round 10 on (default 2)")
        ->check(FiniteNumber(false));
    app.add_option("--soak-trace", o.soakTrace, "Write the soak player's gestures and presses to FILE");
    // Flags need no value and are skipped. The loop sees only options added above it, so a new one
    // belongs before it; otherwise its empty value would pass as not given.
    for (CLI::Option* option : app.get_options())
        if (option->get_expected_min() > 0) option->check(NonEmpty());
    // Messages quote what was given: control bytes in it are escaped, so the message stays one
    // readable line on a terminal.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return EscapeControls(e.what()) + "\nRun with --help for more information.\n";
    });
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version arrive as exceptions too; exit prints the text and gives 0 as the exit
        // code.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit prints the message to stderr; its own code is dropped, so bad arguments end in 2
        // whichever check refused them.
        app.exit(e);
        return 2;
    }
    if (app.count("--frames")) {
        auto n = ParseFrameCount(frames);
        if (!n) {
            std::fprintf(stderr, "--frames: expected a whole number from 0 to %lld, got '%s'\n",
                         static_cast<long long>(InputScript::kMaxFrame), EscapeControls(frames).c_str());
            return 2;
        }
        o.frames = *n;
    }
    if (!o.dataDir.empty()) {
        std::error_code ec;
        // The error_code form reports failures without throwing. A path that is missing or cannot
        // be examined passes here: RunApp tries to create the folder later.
        const auto st = std::filesystem::status(o.dataDir, ec);
        if (!ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st)) {
            std::fprintf(stderr, "--data-dir: '%s' is there and is not a directory\n", EscapeControls(o.dataDir).c_str());
            return 2;
        }
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        const char* end = size.data() + size.size();
        auto a = std::from_chars(size.data(), end, w);
        // For "1080x1920" the first number stops at the x. The test against end comes before
        // *a.ptr, as "1080" alone leaves nothing to read there.
        bool ok = a.ec == std::errc() && a.ptr != end && *a.ptr == 'x';
        if (ok) {
            auto b = std::from_chars(a.ptr + 1, end, h);
            // The second number must use up the rest: "1080x1920p" fails, and so does "1080x".
            ok = b.ec == std::errc() && b.ptr == end;
        }
        if (!ok || w < 16 || h < 16 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "--size: expected WIDTHxHEIGHT (16 to 16384 each), got '%s'\n",
                         EscapeControls(size).c_str());
            return 2;
        }
        o.width = w;
        o.height = h;
    }
    const bool reliabilityRun = !o.soak.empty() || o.thrashRounds > 0;
    if (reliabilityRun) {
        if (!o.soak.empty() && o.thrashRounds > 0) {
            std::fprintf(stderr, "--soak and --thrash are separate runs: give one of them\n");
            return 2;
        }
        // frames is still -1 unless --frames was given, so even --frames 0 counts as a clash.
        if (o.frames >= 0 || !o.inputFile.empty() || !o.screenshot.empty() || !o.dumpScene.empty() ||
            !o.frameTrace.empty()) {
            std::fprintf(stderr, "--soak and --thrash choose their own frames and input: drop --frames, --input, "
                                 "--screenshot, --dump-scene and --frame-trace\n");
            return 2;
        }
        // Set before the step is chosen below, so the run gets a fixed step even without
        // --fixed-dt.
        o.headless = true;
    }
    // Replaces a count from --frames, so one frame is the limit.
    if (o.quitAfterFirstFrame) o.frames = 1;
    // An explicit step wins, also when headless. A windowed run without one keeps 0, which is real
    // time.
    if (fixedDt > 0.0) o.fixedDt = fixedDt;
    else if (o.headless) o.fixedDt = 0.0166667;
    if (seed >= 0) {
        // 0 is a valid seed, so a flag of its own tells that one was given.
        o.seeded = true;
        o.seed = static_cast<uint32_t>(seed);
    }
    if (!o.soak.empty()) {
        auto length = ParseSoakLength(o.soak);
        if (!length) {
            std::fprintf(stderr, "--soak: expected a frame count (20000) or a span (90s, 10m, 1h), got '%s'\n",
                         EscapeControls(o.soak).c_str());
            return 2;
        }
        // The step is above zero here, as a soak is headless: 90s at the default 0.0166667 comes
        // to about 5400 frames.
        o.soakFrames = length->Frames(o.fixedDt);
    }
    return std::nullopt;
}

}  // namespace pel
