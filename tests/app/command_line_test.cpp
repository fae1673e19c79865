// The program's command line, from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "tests/support/headless.h"
#include "platform/input/input_script.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

TEST(CommandLine, HeadlessRunWritesTheSceneDump) {
    TempDir dir;
    auto r = RunProgram({"--headless", "--frames", "30", "--data-dir", dir.Path(), "--dump-scene",
                         dir.Path() + "/out.json"}, dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(ReadFile(dir.Path() + "/out.json"));
    EXPECT_EQ(j["scene"]["index"], 0);
    EXPECT_EQ(j["scene"]["name"], "Menu");
    // Frames count from 0, so the last of 30 is 29, and the dump shows that one.
    EXPECT_EQ(j["frame"], 29);
    EXPECT_EQ(j["timeScale"], 1.0);
    ASSERT_TRUE(j["entities"].is_array());
    // Without this an empty list would skip the loop below and pass.
    ASSERT_FALSE(j["entities"].empty());
    for (auto& e : j["entities"]) {
        EXPECT_TRUE(e["name"].is_string());
        EXPECT_TRUE(e["active"].is_boolean());
        EXPECT_TRUE(e["activeInHierarchy"].is_boolean());
        EXPECT_EQ(e["position"].size(), 3u);
        EXPECT_EQ(e["scale"].size(), 3u);
        EXPECT_TRUE(e["components"].is_array());
    }
    EXPECT_NE(ReadFile(dir.Path() + "/pelmorix.log").find("[info]"), std::string::npos);
}

TEST(CommandLine, QuitAfterFirstFrameRunsOneFrameWhateverFramesSays) {
    TempDir dir;
    auto r = RunProgram({"--headless", "--quit-after-first-frame", "--frames", "50", "--data-dir", dir.Path(),
                         "--dump-scene", dir.Path() + "/out.json"}, dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(ReadFile(dir.Path() + "/out.json"));
    EXPECT_EQ(j["frame"], 0);
    EXPECT_EQ(j["scene"]["name"], "Menu");
}

TEST(CommandLine, BadInputLineExitsTwoNamingTheLine) {
    TempDir dir;
    WriteFile(dir.Path() + "/in.txt", "# taps\n0 tap 50% 50%\n\n3 jump 1 2\n");
    auto r = RunProgram({"--headless", "--frames", "5", "--data-dir", dir.Path(), "--input", dir.Path() + "/in.txt"},
                        dir.Path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/prefs.db")) << "nothing runs before the check";
}

TEST(CommandLine, BadArgumentsExitTwo) {
    TempDir dir;
    // Only the first element spells out its type; the braced lists after it take that type. An
    // option's value may fail by its form, its range, an unknown name or being empty.
    for (std::vector<std::string> args : {std::vector<std::string>{"--frames", "x"}, {"--size", "12"},
                                          {"--scene", "NoSuchScene"}, {"--ads-primary", "maybe"},
                                          {"--no-such-option"}, {"--fixed-dt", "nan"}, {"--fixed-dt", "0"},
                                          {"--fixed-dt", "inf"}, {"--ads-latency", "nan"}, {"--frames", "-1"},
                                          // Beyond what a run can reach, and empty values.
                                          {"--frames", "99999999999999999999"}, {"--frames", "1e30"},
                                          {"--frames", "1000000000001"}, {"--frames", ""}, {"--size", ""},
                                          {"--scene", ""}, {"--soak", ""}, {"--input", ""}, {"--data-dir", ""},
                                          {"--screenshot", ""}, {"--dump-scene", ""}}) {
        // Added at the end so that args[0] stays the option under test. It also gives
        // --no-such-option a second element, which the failure text below reads as args[1].
        args.push_back("--headless");
        auto r = RunProgram(args, dir.Path());
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
        // The message names the option and stays one readable line.
        EXPECT_NE(r.err.find(args[0]), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("179769313486231570814527423731704356798070567525844996598917476803157260780028538"),
                  std::string::npos)
            << r.err;
    }
}

TEST(CommandLine, VersionPrintsTheProgramsVersionAndExitsZero) {
    TempDir dir;
    auto r = RunProgram({"--version"}, dir.Path());
    EXPECT_EQ(r.status, 0) << r.err;
    // Position 0 makes rfind match only at the very start. This has to be an ASSERT, since
    // substr(9) throws when the output is shorter than 9 characters.
    ASSERT_EQ(r.out.rfind("pelmorix ", 0), 0u) << r.out;
    // 9 is the length of "pelmorix " with its space. For "pelmorix 1.2" the line end is at 12, so
    // the count is 3 and version becomes "1.2".
    const std::string version = r.out.substr(9, r.out.find('\n') - 9);
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    EXPECT_NE(version.find('.'), std::string::npos) << version;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/prefs.db")) << "nothing runs";
    EXPECT_NE(RunProgram({"--help"}, dir.Path()).out.find("--version"), std::string::npos);
}

// Scripts a run cannot use are refused before anything runs, each with a message that says why.
TEST(CommandLine, InputScriptsThatCannotBeUsedExitTwo) {
    TempDir dir;
    const std::string big = dir.Path() + "/big.txt";
    WriteFile(big, "0 tap 1 1\n");
    // This is 67108865 bytes, one more than the 64 MB the message names, so a limit that is off by
    // one shows up.
    std::filesystem::resize_file(big, (64u << 20) + 1);  // sparse: no disk used
    // The largest int64_t still reads as a number, so it is the frame limit that has to turn it
    // down. The key line after it is just one past that limit of 1000000000000.
    WriteFile(dir.Path() + "/far-tap.txt", "9223372036854775807 tap 1 1\n");
    WriteFile(dir.Path() + "/far-key.txt", "1000000000001 key Space\n");
    // The hex escapes end at the [ and the space, which are not hex digits, so the script holds
    // one ESC and one BEL byte. The message must spell them out with backslashes instead.
    WriteFile(dir.Path() + "/escape.txt", "0 tap 1 1\n2 fl\x1b[2Jy\x07 1 2\n");
    struct Case {
        std::string input, says;
    };
    // /dev/zero never ends, so a program that read its input to the end before checking would hang
    // here.
    for (const Case& c : {Case{dir.Path(), "is a directory"}, Case{"/dev/zero", "is a device"},
                          Case{big, "larger than 64 MB"}, Case{dir.Path() + "/far-tap.txt", "from 0 to 1000000000000"},
                          Case{dir.Path() + "/far-key.txt", "line 1"}, Case{dir.Path() + "/escape.txt", "fl\\x1b[2Jy\\x07"},
                          Case{dir.Path() + "/missing.txt", "cannot be read"}}) {
        const std::string data = dir.Path() + "/data";
        auto r = RunProgram({"--headless", "--frames", "5", "--data-dir", data, "--input", c.input}, dir.Path());
        EXPECT_EQ(r.status, 2) << c.input << "\n" << r.err;
        EXPECT_NE(r.err.find("--input"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.input << ": " << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "control bytes reach the terminal: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_FALSE(std::filesystem::exists(data + "/prefs.db")) << "nothing runs before the check";
    }
    // A pipe is read like a file.
    auto piped = RunProgramShell("printf '0 tap 1 1\\n' |", "",
                                 {"--headless", "--frames", "3", "--data-dir", dir.Path() + "/data", "--input",
                                  "/dev/stdin"},
                                 dir.Path());
    // Status 0 shows that being no regular file is not itself a reason to refuse: /dev/zero is
    // turned down, a pipe is read.
    EXPECT_EQ(piped.status, 0) << piped.err;
}

TEST(CommandLine, ADataDirectoryThatIsAFileExitsTwo) {
    TempDir dir;
    const std::string file = dir.Path() + "/file";
    WriteFile(file, "x");
    // The plain, soak and thrash runs are each started, since each of them must refuse the path.
    for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "--frames", "1"}, {"--soak", "100"},
                                          {"--thrash", "1"}}) {
        args.insert(args.end(), {"--data-dir", file});
        auto r = RunProgram(args, dir.Path());
        EXPECT_EQ(r.status, 2) << args[0] << "\n" << r.err;
        EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
        EXPECT_EQ(ReadFile(file), "x");
    }
}

TEST(CommandLine, ControlBytesInABadArgumentAreEscaped) {
    TempDir dir;
    for (std::vector<std::string> args : {std::vector<std::string>{"--scene", "a\x1b[31mb"}, {"--size", "1\x1bx2"},
                                          {"--ads-primary", "x\x1b]0;t\x07"}, {"--frames", "\x1b[2J"}}) {
        args.insert(args.end(), {"--headless", "--data-dir", dir.Path()});
        auto r = RunProgram(args, dir.Path());
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        // The check above would also pass if the value were dropped from the message; this one
        // asks for it in readable form.
        EXPECT_NE(r.err.find("\\x1b"), std::string::npos) << r.err;
    }
}

TEST(CommandLine, ListScenesPrintsIndexNamePath) {
    TempDir dir;
    auto r = RunProgram({"--list-scenes"}, dir.Path());
    ASSERT_EQ(r.status, 0);
    // The match is tied to the start of the output, so the menu must come first; scenes listed
    // after it do not matter here.
    EXPECT_EQ(r.out.rfind("0 Menu scenes/Menu\n", 0), 0u) << r.out;
}

TEST(InputScriptTest, ParsesEveryActionAndRejectsMalformedLines) {
    InputScript s;
    std::string err;
    ASSERT_TRUE(s.Parse("0 press 10 20\n1 move 50% 25%\n2 release 10 20 # done\n3 tap 1 1\n"
                        "5 key Space\n7 keydown Left\n8 keyup Left\n", err)) << err;
    // Seven lines give nine events: tap and key count twice, as a down and an up, the other five
    // once.
    EXPECT_EQ(s.EventCount(), 9u);
    EXPECT_EQ(s.LastFrame(), 8);
    Input in;
    in.BeginFrame();
    // Frame 1 goes in before frame 0, so Apply has to pick events by frame number. The press of
    // frame 0 holds the pointer, and the release of frame 2 is not applied.
    s.Apply(1, in, {1000, 2000});
    s.Apply(0, in, {1000, 2000});
    EXPECT_TRUE(in.PointerHeld());
    // In turn: a frame that is no number, a negative frame, a missing coordinate, coordinates that
    // are no numbers, an unknown key, an unknown action, one argument too many, and a frame alone.
    for (const char* bad : {"x tap 1 1", "-1 tap 1 1", "0 tap 1", "0 tap a b", "0 key Enterr", "0 fly",
                            "0 press 1 2 3", "0"}) {
        // The leading comment pushes the bad line to 2, so the number shows that comments are
        // counted.
        EXPECT_FALSE(s.Parse(std::string("# ok\n") + bad + "\n", err)) << bad;
        EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace pel::test
