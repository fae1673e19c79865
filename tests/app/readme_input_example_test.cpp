// The README's input-script example (docs/examples/first_chops.input) does what its comment
// says, run with the command its first line gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "test_paths.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// Searches depth first, testing an entity before its children, so where a name repeats the first
// in document order wins. The result points into `list` and is good only while that parsed dump
// lives unchanged; null means the name is at no depth.
const nlohmann::json* FindEntity(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list) {
        if (e["name"] == name) return &e;
        // A const json object may not be indexed with a key it lacks, so a leaf without "children"
        // is ruled out first.
        if (e.contains("children"))
            if (const nlohmann::json* found = FindEntity(e["children"], name)) return found;
    }
    return nullptr;
}

TEST(ReadmeExample, TheFirstChopsScriptClosesTheTutorialAndScoresThree) {
    const std::string file = PELMORIX_SOURCE_DIR "/docs/examples/first_chops.input";
    const std::string script = ReadFile(file);
    ASSERT_FALSE(script.empty()) << file;
    EXPECT_NE(ReadFile(PELMORIX_SOURCE_DIR "/README.md").find(script), std::string::npos)
        << "the README shows the file as it is";
    // The options of the "# run: build/pelmorix ..." line, the script's path made absolute.
    const std::string prefix = "# run: build/pelmorix ";
    // Searching back from position 0 can match only at the very start, and the `substr` below
    // counts on the prefix being there.
    ASSERT_EQ(script.rfind(prefix, 0), 0u) << script;
    // The length leaves out the 22 characters of the prefix: with the newline at 60, the 38
    // characters before it are taken.
    std::istringstream words(script.substr(prefix.size(), script.find('\n') - prefix.size()));
    std::vector<std::string> args;
    // Words split at whitespace alone, so quotes in the run line would not hold an argument
    // together.
    for (std::string w; words >> w;) args.push_back(w == "docs/examples/first_chops.input" ? file : w);
    TempDir dir;
    for (const std::string& more : {std::string("--headless"), std::string("--frames"), std::string("120"),
                                    std::string("--data-dir"), dir.Path(), std::string("--dump-scene"),
                                    dir.Path() + "/out.json"})
        args.push_back(more);
    auto r = RunProgram(args, dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    auto dump = nlohmann::json::parse(ReadFile(dir.Path() + "/out.json"));
    EXPECT_EQ(dump["scene"]["name"], "Lumberman");
    const nlohmann::json* tutorial = FindEntity(dump["entities"], "TutorialPanel");
    // A closed panel must still be listed in the dump, as inactive; this also guards the
    // dereference below.
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE((*tutorial)["activeInHierarchy"].get<bool>()) << "the tap closed the tutorial card";
    const nlohmann::json* score = FindEntity(dump["entities"], "Score");
    ASSERT_NE(score, nullptr);
    // The label's text is compared, so a string and not a number.
    EXPECT_EQ((*score)["text"], "3") << "three chops, the tap on OK not one of them";
    const nlohmann::json* over = FindEntity(dump["entities"], "GameOverPanel");
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE((*over)["activeInHierarchy"].get<bool>()) << "the game goes on";
}

}  // namespace
}  // namespace pel::test
