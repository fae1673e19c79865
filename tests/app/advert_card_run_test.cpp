// The advert card as a player meets it in the program: entering a game from its tile shows the
// house advert of another game with that game's own tile art and name, over a backdrop that
// hides the game completely.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/png_io.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_dump.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

struct Shot {
    json dump;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // The pixel at (x, y) from the bottom-left, as screen rectangles count.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4]; }
};

class AdvertCardRun : public ::testing::Test {
protected:
    // Waits for the adverts to load on the menu, taps the tile of `game`, and a few frames into
    // the advert dumps the scene and takes the screenshot.
    Shot EnterFromTile(const std::string& game) {
        const std::string dump = dir.Path() + "/dump.json", png = dir.Path() + "/shot.png";
        std::vector<std::string> args{"--headless", "--data-dir", dir.Path() + "/data", "--dump-scene", dump};
        RunOrFail(args, {"--frames", "2"});
        const std::string tap = TapLine(150, AtPath(json::parse(ReadFile(dump)), "MenuCanvas/Games/Tile_" + game));
        EXPECT_FALSE(tap.empty()) << game;
        WriteFile(dir.Path() + "/input.txt", tap);
        RunOrFail(args, {"--frames", "175", "--input", dir.Path() + "/input.txt", "--screenshot", png});
        Shot s;
        s.dump = json::parse(ReadFile(dump));
        EXPECT_TRUE(ReadPng(png, s.rgba, s.width, s.height));
        return s;
    }
    void RunOrFail(std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        ProgramResult r = RunProgram(args, dir.Path());
        ASSERT_EQ(r.status, 0) << r.err;
    }
    static json Rect(const Shot& s, const std::string& path) {
        const json* e = AtPath(s.dump, path);
        return e && e->contains("screenRect") ? (*e)["screenRect"] : json();
    }
    TempDir dir;
};

TEST_F(AdvertCardRun, TheCardShowsTheAdvertisedGamesArtAndNothingOfTheGameShows) {
    // Entering Lumberman: the first advert of the run would be Lumberman's own, so Vado Vo's.
    const Shot lumberman = EnterFromTile("Lumberman");
    ASSERT_EQ(lumberman.dump["scene"]["name"], "Lumberman");
    ASSERT_TRUE(ActiveAt(lumberman.dump, "AdvertOverlay"));
    EXPECT_EQ(AtPath(lumberman.dump, "AdvertOverlay/Card/Title")->at("text"), "Vado Vo");
    const json* icon = AtPath(lumberman.dump, "AdvertOverlay/Card/Picture/Icon");
    ASSERT_TRUE(icon && (*icon)["activeInHierarchy"].get<bool>());
    EXPECT_EQ((*icon)["fields"]["Image"]["svg"], "sortit/icon.svg") << "the tile's own art";

    // The art is drawn: inside the icon's rectangle most pixels are neither the tile's pink
    // nor the card's white, and the picture's corner shows the tile colour.
    const json r = Rect(lumberman, "AdvertOverlay/Card/Picture/Icon");
    ASSERT_FALSE(r.is_null());
    auto near = [](const uint8_t* p, int rgb) {
        return std::abs(p[0] - ((rgb >> 16) & 0xff)) < 12 && std::abs(p[1] - ((rgb >> 8) & 0xff)) < 12 &&
               std::abs(p[2] - (rgb & 0xff)) < 12;
    };
    const int x0 = static_cast<int>(r["x"].get<double>()), y0 = static_cast<int>(r["y"].get<double>());
    const int w = static_cast<int>(r["width"].get<double>()), h = static_cast<int>(r["height"].get<double>());
    int art = 0, samples = 0;
    for (int y = y0 + h / 8; y < y0 + h * 7 / 8; y += 6)
        for (int x = x0 + w / 8; x < x0 + w * 7 / 8; x += 6, ++samples)
            art += !near(lumberman.At(x, y), 0xfcc2d7) && !near(lumberman.At(x, y), 0xffffff);
    EXPECT_GT(art, samples / 5) << "the tubes and balls of the game's tile";
    const json picture = Rect(lumberman, "AdvertOverlay/Card/Picture");
    EXPECT_TRUE(near(lumberman.At(static_cast<int>(picture["x"].get<double>()) + 40,
                                  static_cast<int>(picture["y"].get<double>()) + 40),
                     0xfcc2d7));

    // Around the card the screen is the same whichever game lies under the advert (Duduz Odid's
    // sky and pipes instead of Lumberman's forest and score): the backdrop hides it all.
    const Shot bird = EnterFromTile("Duduz Odid");
    ASSERT_EQ(bird.dump["scene"]["name"], "Bird");
    ASSERT_TRUE(ActiveAt(bird.dump, "AdvertOverlay"));
    ASSERT_EQ(bird.width, lumberman.width);
    const json card = Rect(lumberman, "AdvertOverlay/Card");
    const int cardBottom = static_cast<int>(card["y"].get<double>()) - 40;  // below its shadow
    const int cardTop = static_cast<int>(card["y"].get<double>() + card["height"].get<double>()) + 10;
    int differing = 0, compared = 0;
    for (int y = 0; y < lumberman.height; y += 3) {
        if (y >= cardBottom && y <= cardTop) continue;
        for (int x = 0; x < lumberman.width; x += 3, ++compared) {
            const uint8_t *a = lumberman.At(x, y), *b = bird.At(x, y);
            differing += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    }
    EXPECT_GT(compared, 10000);
    EXPECT_EQ(differing, 0) << "something of the game shows through";
}

}  // namespace
}  // namespace pel::test
