/*
 * Plays short sessions through a Player, which clicks, drags and presses keys, and checks in scene
 * dumps that input meant for a panel, an advert or a dialog does not also act in the game or menu
 * beneath. A scenario opens a game from its menu tile, takes a dump as the baseline, sends the
 * input, waits, and compares a later dump with it. What counts as a move differs by game, so a
 * table pairs each tile and scene with a check that returns a description of the change, or an
 * empty string. One generic scenario runs over that table, and the others cover single situations.
 * All of them are collected once into a list of named cases with their program arguments.
 */
#include "tests/app/player_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "tests/support/scene_dump.h"

namespace pel::test {

namespace {

using json = nlohmann::json;

// Program arguments for the scenarios that are not about adverts, so that no overlay comes between
// a tile's click and the game.
const std::vector<std::string> kNoAdverts{"--ads-primary", "nofill", "--ads-secondary", "nofill"};
// The log line of the primary network's interstitial being ready to show.
const char* const kAdvertReady = "Ad Loaded: Interstitial_Android";

// Anything but a number becomes NaN, which is unequal to all values and fails all ordered
// comparisons. A missing field therefore fails a check instead of passing as 0.
double Number(const json& j) { return j.is_number() ? j.get<double>() : std::nan(""); }

// Null when the entity is not active. Two nulls compare equal in Differs, while a null against a
// real position is reported.
json Position(const json& scene, const std::string& path) {
    const json* e = ActiveEntity(scene, path);
    return e ? (*e)["position"] : json();
}

json Scale(const json& scene, const std::string& path) {
    const json* e = ActiveEntity(scene, path);
    return e ? (*e)["scale"] : json();
}

bool Shown(const json& scene, const std::string& path) { return ActiveEntity(scene, path) != nullptr; }

// The rectangle's x and y are its lower corner, so x 100 with width 40 gives 120. A missing
// element records a failure but does not stop the scenario, which goes on with the point (0, 0).
glm::vec2 Centre(const json& scene, const std::string& path) {
    const json* e = ActiveEntity(scene, path);
    if (!e || !e->contains("screenRect")) {
        ADD_FAILURE() << "no " << path << " on screen";
        return {};
    }
    const json& r = (*e)["screenRect"];
    return {static_cast<float>(Number(r["x"]) + Number(r["width"]) / 2),
            static_cast<float>(Number(r["y"]) + Number(r["height"]) / 2)};
}

int Count(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

// Opens a game from its menu tile, then waits until it takes presses (the span after a load in
// which presses are dropped is over).
json OpenFromMenu(Player& p, const std::string& tile, const std::string& scene) {
    p.ClickOn(tile);
    p.WaitForScene(scene);
    p.Wait(0.6);
    return p.Scene();
}

// Differences that show a press or a key acted in a game (empty when none did).
using MoveCheck = std::function<std::string(const json& before, const json& after)>;

// An exact comparison of JSON values, for things that must not change at all; the text carries
// both values into the failure message.
std::string Differs(const char* what, const json& before, const json& after) {
    if (before == after) return "";
    return std::string(what) + " went from " + before.dump() + " to " + after.dump();
}

// Compares component by component: with a tolerance of 0.05, a move from 1.00 to 1.04 passes and
// one to 1.10 is reported. The condition is written as a negated "<=" so that NaN counts as a
// move. Values that are not arrays of equal length fall back to the exact comparison.
std::string Moved(const char* what, const json& before, const json& after, double tolerance) {
    if (!before.is_array() || !after.is_array() || before.size() != after.size()) return Differs(what, before, after);
    for (size_t i = 0; i < before.size(); ++i)
        if (!(std::abs(Number(before[i]) - Number(after[i])) <= tolerance)) return Differs(what, before, after);
    return "";
}

// Looks at the later state alone, against a fixed value, so it also catches a move made before the
// baseline was taken. JSON numbers compare by value, so 0 and 0.0 are equal.
std::string Is(const char* what, const json& value, const json& expected) {
    if (value == expected) return "";
    return std::string(what) + " is " + value.dump() + ", not " + expected.dump();
}

// The arguments have all been worked out by the time this runs; their order only decides which
// finding is reported when there are several.
std::string First(std::initializer_list<std::string> found) {
    for (const auto& f : found)
        if (!f.empty()) return f;
    return "";
}

// One row of the table: the menu tile to click, the name of the scene it must load, and the check
// that returns an empty string when no move was played.
struct GameUnderTest {
    const char* tile;
    const char* scene;
    MoveCheck moved;
};

// The list is static because MakeCases keeps references to its rows inside the cases. Lumberman
// must stay first: the advert scenario takes its check with front().
const std::vector<GameUnderTest>& Games() {
    static const std::vector<GameUnderTest> games = {
        {"Tile_Lumberman", "Lumberman",
         [](const json& b, const json& a) {
             // The score and the hit flag are held to their starting values, while the figure's
             // scale and position are compared with the baseline, so a chop shows even if it did
             // not score.
             return First({Is("the score", FieldAt(a, "Lumberman", "Lumberman", "score"), 0),
                           Is("hit", FieldAt(a, "Lumberman", "Lumberman", "hit"), false),
                           Differs("the woodcutter's side", Scale(b, "Doruzozud"), Scale(a, "Doruzozud")),
                           Moved("the woodcutter", Position(b, "Doruzozud"), Position(a, "Doruzozud"), 1e-3)});
         }},
        {"Tile_Vado Vo", "SortIt",
         [](const json& b, const json& a) {
             (void)b;
             // A click that reached the tubes would leave one of them selected. These are fixed
             // starting values, so the baseline is not needed.
             return First({Is("Tube0 selected", FieldAt(a, "Tube0", "SortItTube", "selected"), false),
                           Is("Tube1 selected", FieldAt(a, "Tube1", "SortItTube", "selected"), false),
                           Is("Tube2 selected", FieldAt(a, "Tube2", "SortItTube", "selected"), false),
                           Is("the undos", FieldAt(a, "SortIt", "SortIt", "undos"), 0)});
         }},
        {"Tile_Didiz Ud", "StackIt",
         [](const json& b, const json& a) {
             return First({Is("blocks stacked", FieldAt(a, "StackIt", "StackIt", "_blocksStacked"), 0),
                           Differs("the tower", FieldAt(b, "StackIt", "StackIt", "towerBlocks"),
                                   FieldAt(a, "StackIt", "StackIt", "towerBlocks"))});
         }},
        {"Tile_Brick Breaker", "Bricks",
         [](const json& b, const json& a) {
             return First({Is("the ball riding", FieldAt(a, "Ball", "BricksBall", "riding"), true),
                           Moved("the racket", Position(b, "Board"), Position(a, "Board"), 0.05)});
         }},
        {"Tile_Basketball", "Basketball",
         [](const json& b, const json& a) {
             (void)b;
             // Only the sideways speed is judged, so the ball may rise or fall by itself. A
             // missing velocity becomes NaN, fails the "<" and is reported.
             const json v = FieldAt(a, "Ball", "Rigidbody2D", "velocity");
             const double vx = v.is_array() && !v.empty() ? Number(v[0]) : std::nan("");
             if (!(std::abs(vx) < 0.01)) return "the ball moves sideways at " + v.dump();
             return Is("the score", FieldAt(a, "Ball", "BasketballBall", "score"), 0);
         }},
        {"Tile_Zovada rir Oduvo", "Aliens",
         [](const json& b, const json& a) {
             (void)b;
             // The timer stands at 2.0 until a thrust lowers it; the scenario that drags off the
             // pause button shows both sides of this.
             return Is("the thrust left", FieldAt(a, "Aliens", "Aliens", "timer"), 2.0);
         }},
        {"Tile_Duduz Odid", "Bird",
         [](const json& b, const json& a) {
             (void)b;
             return First({Is("flying", FieldAt(a, "BirdGame", "Bird", "flying"), false),
                           Is("the bird simulated", FieldAt(a, "Bird", "Rigidbody2D", "simulated"), false)});
         }},
        {"Tile_Rirov Evo", "JumpyCat",
         [](const json& b, const json& a) {
             // Only x is compared, since steering is sideways; a change of height is not reported.
             // Without two positions the check rests on the steering value alone.
             const json pb = Position(b, "Cat"), pa = Position(a, "Cat");
             if (pb.is_array() && pa.is_array() && !(std::abs(Number(pb[0]) - Number(pa[0])) < 0.01))
                 return "the cat was steered from x " + pb[0].dump() + " to " + pa[0].dump();
             return Is("the steering", FieldAt(a, "Cat", "JumpyCat", "movement"), 0.0);
         }},
        {"Tile_Darts", "Darts",
         [](const json& b, const json& a) {
             (void)b;
             return First({Is("a dart shot", FieldAt(a, "Dart", "DartArrow", "shot"), false),
                           Is("a drag", FieldAt(a, "Dart", "DartArrow", "dragging"), false)});
         }},
        {"Tile_Archery", "Archery",
         [](const json& b, const json& a) {
             (void)b;
             return Is("the bow drawn", FieldAt(a, "BowRig", "Archery", "_isDragging"), false);
         }},
        {"Tile_Gears", "Gears", [](const json&, const json&) { return std::string(); }},
        {"Tile_Side Scroller", "SideScroller",
         [](const json& b, const json& a) {
             return First({Is("jumping", FieldAt(a, "Hero", "Jump", "isJumping"), false),
                           Is("running", FieldAt(a, "Hero", "Jump", "horizontalInput"), 0.0),
                           Moved("the hero", Position(b, "Hero"), Position(a, "Hero"), 0.05)});
         }},
    };
    return games;
}

// Every game from its tile: the mode panel's first button if it has one, then the tutorial's
// OK, then the pause button. None of those clicks plays a move, and the pause panel opens.
void TutorialOkAndPauseButtonPlayNoMove(Player& p, const GameUnderTest& game) {
    // The mode panel and the tutorial are optional steps: each is clicked only if the dump shows
    // it, so the same function serves all rows of the table.
    json s = OpenFromMenu(p, game.tile, game.scene);
    ASSERT_EQ(s["scene"]["name"], game.scene);
    if (Shown(s, "ModePanel")) {
        p.ClickOn("ModePanel/ModeButton0");
        p.WaitForGone("ModePanel");
        p.Wait(0.3);
    }
    // The baseline is taken after the mode has been chosen, so what that choice sets up does not
    // count as a change.
    json before = p.Scene();
    if (Shown(before, "TutorialPanel")) {
        p.ClickOn("TutorialPanel/OkButton");
        p.WaitForGone("TutorialPanel");
        p.Wait(0.4);
        const json after = p.Scene();
        EXPECT_EQ(game.moved(before, after), "") << "the tutorial's OK in " << game.scene;
        // The baseline moves on, so the pause button is judged only by what happened after the
        // tutorial closed. Without a tutorial the first dump stays in use.
        before = after;
    }
    p.ClickOn("PauseButton");
    json paused = p.WaitForActive("PausePanel");
    p.Wait(0.4);
    // The dump is read again after the wait, so a move that acts a little late, or a panel that
    // closes again at once, still shows.
    paused = p.Scene();
    EXPECT_TRUE(Shown(paused, "PausePanel")) << game.scene;
    EXPECT_EQ(Number(paused["timeScale"]), 0.0) << game.scene;
    EXPECT_EQ(game.moved(before, paused), "") << "the pause button in " << game.scene;
}

// A blank part of an open panel: below its card (or above it), in the middle.
glm::vec2 BesidePanelCard(Player& p, const json& scene, const std::string& panel) {
    const json* card = ActiveEntity(scene, panel + "/Card");
    if (!card) {
        ADD_FAILURE() << "no card on " << panel;
        return {};
    }
    const json& r = (*card)["screenRect"];
    const float bottom = static_cast<float>(Number(r["y"]));
    const float top = static_cast<float>(Number(r["y"]) + Number(r["height"]));
    const glm::vec2 screen = p.Screen();
    // Screen y grows upwards, so the space below the card runs from 0 to its bottom edge. A bottom
    // of 200 gives y 100. With a bottom of 30 there is too little room, and a top of 900 on a
    // screen 960 high gives 930, above the card.
    const float y = bottom > 40.f ? bottom / 2.f : (top + screen.y) / 2.f;
    return {screen.x / 2.f, y};
}

void AdvertClosedByAClickActsInNoGame(Player& p) {
    // The tile is clicked only once the log says an interstitial is ready; a click before that
    // could enter the game without one.
    p.WaitForLog(kAdvertReady);
    p.ClickOn("Tile_Lumberman");
    json s = p.WaitForActive("AdvertOverlay");
    const GameUnderTest& lumberman = Games().front();
    // A copy of the state under the advert, taken before s is overwritten. All later checks
    // compare with it, so a chop at any step up to the resume would still be seen at the end.
    const json under = s;
    // The close button shows once the countdown is over (at the right, where a tap chops right).
    p.WaitForActive("AdvertOverlay/Close", 60.0);
    p.ClickOn("AdvertOverlay/Close");
    p.WaitForGone("AdvertOverlay");
    p.Wait(0.5);
    s = p.Scene();
    EXPECT_EQ(lumberman.moved(under, s), "") << "closing the advert";

    // The tutorial's OK, a click on the pause button, on the pause panel's blank part and a
    // chop key under it: none of them chops.
    ASSERT_TRUE(Shown(s, "TutorialPanel"));
    p.ClickOn("TutorialPanel/OkButton");
    p.WaitForGone("TutorialPanel");
    p.Wait(0.3);
    EXPECT_EQ(lumberman.moved(under, p.Scene()), "") << "the tutorial's OK";
    p.ClickOn("PauseButton");
    s = p.WaitForActive("PausePanel");
    p.Click(BesidePanelCard(p, s, "PausePanel"));
    p.Wait(0.3);
    s = p.Scene();
    EXPECT_TRUE(Shown(s, "PausePanel")) << "the blank part is no button";
    EXPECT_EQ(lumberman.moved(under, s), "") << "a click on the pause panel's blank part";
    // Both directions are tried, as either key could chop.
    p.Tap(Key::Left);
    p.Tap(Key::Right);
    p.Wait(0.3);
    EXPECT_EQ(lumberman.moved(under, p.Scene()), "") << "chop keys under the pause panel";

    // The back key resumes; then a key chops.
    p.Tap(Key::Escape);
    s = p.WaitForGone("PausePanel");
    EXPECT_EQ(Number(s["timeScale"]), 1.0);
    // The counterpart to the checks above: the same key that did nothing under the panel must act
    // now, which shows that the silence came from the panel and not from dead input. A scored chop
    // and a hit both count as the key having worked.
    p.Tap(Key::Left);
    s = p.WaitFor([](const json& x) { return FieldAt(x, "Lumberman", "Lumberman", "score") == 1 ||
                                             FieldAt(x, "Lumberman", "Lumberman", "hit") == true; },
                  "a chop");
}

void EscapeGoesToTheAdvertAlone(Player& p) {
    p.WaitForLog(kAdvertReady);
    p.ClickOn("Tile_Lumberman");
    p.WaitForActive("AdvertOverlay");
    p.Tap(Key::Escape);  // during the countdown: the advert's, and it does nothing yet
    p.Wait(0.5);
    // Neither effect may show: the advert is still up, and the game under it has not opened its
    // pause panel.
    json s = p.Scene();
    EXPECT_TRUE(Shown(s, "AdvertOverlay"));
    EXPECT_FALSE(Shown(s, "PausePanel"));
    p.WaitForActive("AdvertOverlay/Close", 60.0);
    p.Tap(Key::Escape);
    p.WaitForGone("AdvertOverlay");
    p.Wait(0.5);
    s = p.Scene();
    EXPECT_FALSE(Shown(s, "PausePanel")) << "the key that closed the advert went no further";
    EXPECT_TRUE(Shown(s, "TutorialPanel"));
    // The game's time runs again once the advert is gone, although the tutorial is still up.
    EXPECT_EQ(Number(s["timeScale"]), 1.0);
}

void DuduzOdidWaitsUnderTheAdvertAndTheTutorial(Player& p) {
    p.WaitForLog(kAdvertReady);
    p.ClickOn("Tile_Duduz Odid");
    p.WaitForActive("AdvertOverlay/Close", 60.0);
    p.ClickOn("AdvertOverlay/Close");
    // Taken right after the click, before the overlay has gone, so the time measured from here
    // covers the whole span in which the score could count.
    const double closed = p.Now();
    p.WaitForGone("AdvertOverlay");
    p.Wait(1.0);
    p.ClickOn("TutorialPanel/OkButton");
    p.WaitForGone("TutorialPanel");
    p.Wait(1.0);
    const json s = p.Scene();
    // Read after the dump, so the limit is never shorter than the time the dump shows. With the
    // advert closed at 12.0 and the clock now at 14.6, since is 2.6 and the score may be at most
    // 3.
    const double since = p.Now() - closed;
    EXPECT_EQ(FieldAt(s, "BirdGame", "Bird", "flying"), false) << "the bird hovers";
    EXPECT_EQ(FieldAt(s, "Bird", "Rigidbody2D", "simulated"), false);
    const json* score = ActiveEntity(s, "Score");
    ASSERT_NE(score, nullptr);
    // A missing text reads as -1 and fails the lower bound. Further down the default is 99
    // instead, because only an upper bound is checked there.
    const int seconds = std::atoi(score->value("text", "-1").c_str());
    EXPECT_GE(seconds, 0);
    EXPECT_LE(seconds, static_cast<int>(since) + 1) << "no more than the seconds since the advert closed";
    // Then the player's own tap flies it, and the score (the whole seconds since the scene
    // loaded, counted while flying) has not counted the advert's seconds.
    p.Click({p.Screen().x / 2.f, p.Screen().y / 3.f});
    const json flying =
        p.WaitFor([](const json& x) { return FieldAt(x, "BirdGame", "Bird", "flying") == true; }, "the first flap");
    const double flownAt = p.Now() - closed;
    const json* counted = ActiveEntity(flying, "Score");
    ASSERT_NE(counted, nullptr);
    EXPECT_LE(std::atoi(counted->value("text", "99").c_str()), static_cast<int>(flownAt) + 1)
        << "the score counts from the advert's end (" << flownAt << " s), not from the tile's click";
}

void QuickClicksOnRestartRestartOnce(Player& p) {
    OpenFromMenu(p, "Tile_Lumberman", "Lumberman");
    p.ClickOn("TutorialPanel/OkButton");
    p.WaitForGone("TutorialPanel");
    p.ClickOn("PauseButton");
    json s = p.WaitForActive("PausePanel");
    // Entering the game has already sent this event, so the restart is measured as an increase
    // over the count at this point.
    const int plays = Count(p.AnalyticsEvents(), "Play_Lumberman");
    // The place comes from the dump made before the clicks, because the first click may remove the
    // panel and the second must still land on the same spot.
    p.QuickClicks(Centre(s, "PausePanel/RestartButton"), 2);
    // Leaves time for a second restart to happen and be logged before the events are counted.
    p.Wait(1.5);
    s = p.WaitFor([](const json& x) { return !Shown(x, "PausePanel") && Shown(x, "Lumberman"); }, "the restart");
    EXPECT_EQ(Count(p.AnalyticsEvents(), "Play_Lumberman"), plays + 1) << "one restart";
    EXPECT_EQ(FieldAt(s, "Lumberman", "Lumberman", "score"), 0) << "the second click did not chop";
    EXPECT_EQ(FieldAt(s, "Lumberman", "Lumberman", "hit"), false);
    EXPECT_FALSE(Shown(s, "PausePanel"));
}

// A point of `button` that also lies on a menu tile, so a click that carried into the menu
// would open a game (the middle of the button when none does).
glm::vec2 OverATile(const json& menu, const json& scene, const std::string& button) {
    // Both rectangles are in screen coordinates, so a button of one scene can be laid over the
    // tiles of another. The menu dump must have been made while the menu was open.
    const json* b = ActiveEntity(scene, button);
    if (!b) return Centre(scene, button);
    const json& r = (*b)["screenRect"];
    const double bx = Number(r["x"]), by = Number(r["y"]), bw = Number(r["width"]), bh = Number(r["height"]);
    glm::vec2 best = Centre(scene, button);
    double bestArea = 0.0;
    VisitEntities(menu["entities"], [&](const json& e) {
        if (!e.value("activeInHierarchy", false) || !e.contains("screenRect")) return;
        const json& c = e["components"];
        if (std::find(c.begin(), c.end(), "MiniGameButton") == c.end()) return;
        const json& t = e["screenRect"];
        // The overlap runs from the larger start to the smaller end: a button from 100 to 300 and
        // a tile from 250 to 450 share 250 to 300, with the middle at 275.
        const double x0 = std::max(bx, Number(t["x"])), x1 = std::min(bx + bw, Number(t["x"]) + Number(t["width"]));
        const double y0 = std::max(by, Number(t["y"])), y1 = std::min(by + bh, Number(t["y"]) + Number(t["height"]));
        // An overlap must be more than 8 wide and high, which keeps the click off the edges and
        // rules out rectangles that do not meet, whose difference is negative. The largest overlap
        // wins.
        if (x1 - x0 > 8.0 && y1 - y0 > 8.0 && (x1 - x0) * (y1 - y0) > bestArea) {
            bestArea = (x1 - x0) * (y1 - y0);
            best = {static_cast<float>((x0 + x1) / 2), static_cast<float>((y0 + y1) / 2)};
        }
    });
    return best;
}

void QuickClicksOnMainMenuEndOnTheMenu(Player& p) {
    // The tiles' places are needed later, when another scene is loaded, so the dump is kept from
    // here.
    const json menu = p.WaitForActive("Tile_Basketball");
    OpenFromMenu(p, "Tile_Basketball", "Basketball");
    p.ClickOn("ModePanel/ModeButton0");
    p.WaitForGone("ModePanel");
    p.ClickOn("TutorialPanel/OkButton");
    p.WaitForGone("TutorialPanel");
    p.ClickOn("PauseButton");
    json s = p.WaitForActive("PausePanel");
    const std::vector<std::string> before = p.AnalyticsEvents();
    // The first click leaves the game; the other two come at the same point, where a tile may lie
    // once the menu is back.
    p.QuickClicks(OverATile(menu, s, "PausePanel/MainMenuButton"), 3);
    p.WaitForScene("Menu");
    p.Wait(1.5);
    s = p.Scene();
    EXPECT_EQ(s["scene"]["name"], "Menu") << "the later clicks opened nothing";
    const std::vector<std::string> after = p.AnalyticsEvents();
    // Only events added since the clicks are looked at, since opening the game earlier was itself
    // a tile press. Searching with rfind from position 0 matches the prefix at the start of the
    // name only.
    for (size_t i = before.size(); i < after.size(); ++i)
        EXPECT_EQ(after[i].rfind("Selected_", 0), std::string::npos) << "a tile was pressed: " << after[i];
}

void QuickClicksOnNextLevelActNotInTheNextLevel(Player& p) {
    OpenFromMenu(p, "Tile_Vado Vo", "SortIt");
    p.ClickOn("ModePanel/ModeButton0");  // standard
    p.WaitForGone("ModePanel");
    p.Wait(0.3);
    if (Shown(p.Scene(), "TutorialPanel")) {
        p.ClickOn("TutorialPanel/OkButton");
        p.WaitForGone("TutorialPanel");
    }
    // Level 1 is dealt the same on every run: Tube0 Pink White White Pink, Tube1 Pink White Pink
    // White (bottom first), Tube2 empty.
    const std::pair<int, int> moves[] = {{1, 2}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {0, 1}};
    auto settled = [](const json& x) { return FieldAt(x, "SortIt", "SortIt", "animationsCount") == 0; };
    // Traced with balls of one colour moving together, bottom first: 1 to 2 puts White in Tube2; 0
    // to 1 makes Tube1 Pink White Pink Pink; 0 to 2 leaves Tube0 Pink and Tube2 three White; 1 to
    // 0 makes Tube0 three Pink; 1 to 2 fills Tube2 with White; 0 to 1 fills Tube1 with Pink. The
    // order matters, as each move uncovers the ball for a later one.
    for (auto [from, to] : moves) {
        // A move starts only after the last one's balls have landed, so no click arrives while the
        // tubes are still changing.
        p.WaitFor(settled, "the balls at rest");
        p.ClickOn("Tube" + std::to_string(from));
        p.Wait(0.15);
        p.ClickOn("Tube" + std::to_string(to));
        p.Wait(0.2);
    }
    json s = p.WaitForActive("YouWinPanel");
    ASSERT_TRUE(Shown(s, "YouWinPanel"));
    p.Wait(0.5);
    // The button's place is read again after the wait, not taken from the dump in which the panel
    // first appeared.
    p.QuickClicks(Centre(p.Scene(), "YouWinPanel/NextButton"), 2);
    // The field counts from 0, so 1 is the second level.
    s = p.WaitFor([](const json& x) { return FieldAt(x, "SortIt", "SortIt", "level") == 1; }, "the next level");
    p.Wait(1.0);
    s = p.Scene();
    EXPECT_FALSE(Shown(s, "YouWinPanel"));
    for (const char* tube : {"Tube0", "Tube1", "Tube2"})
        EXPECT_EQ(FieldAt(s, tube, "SortItTube", "selected"), false) << tube << ": the second click lifted no ball";
    EXPECT_EQ(FieldAt(s, "SortIt", "SortIt", "undos"), 0);
}

// A press on the pause button dragged off it into the play area and held there stays the
// interface's: the ship fires no thrust, and letting go off the button opens nothing.
void APressOnTheInterfaceDraggedOffStaysTheInterfaces(Player& p) {
    OpenFromMenu(p, "Tile_Zovada rir Oduvo", "Aliens");
    p.ClickOn("TutorialPanel/OkButton");
    json s = p.WaitForGone("TutorialPanel");
    p.Wait(0.3);
    s = p.Scene();
    const glm::vec2 screen = p.Screen();
    // The drag ends in open play area, three quarters across and halfway up, the same point that
    // the second drag then holds.
    p.Drag(Centre(s, "PauseButton"), {screen.x * 0.75f, screen.y * 0.5f}, 0.6);
    p.Wait(0.3);
    s = p.Scene();
    EXPECT_EQ(FieldAt(s, "Aliens", "Aliens", "timer"), 2.0) << "no thrust";
    EXPECT_FALSE(Shown(s, "PausePanel")) << "let go off the button";
    // The same hold begun in the play area thrusts.
    p.Drag({screen.x * 0.75f, screen.y * 0.5f}, {screen.x * 0.75f, screen.y * 0.5f}, 0.4);
    p.Wait(0.2);
    // Shows that a press at this point does thrust, so the untouched timer above is owed to where
    // the first press began. A missing timer is NaN and fails here.
    EXPECT_LT(Number(FieldAt(p.Scene(), "Aliens", "Aliens", "timer")), 2.0) << "a press of the game's own";
}

// The privacy dialog on a first start in a consent region: a click beside its panel, over a
// menu tile, opens nothing; Escape closes the dialog (its answer stored, as Close does) and does
// not reach the menu, which would quit; the tile then opens its game.
void TheConsentDialogTakesClicksAndTheBackKey(Player& p) {
    const json s = p.WaitForActive("ConsentDialog/Panel");
    const json* panel = ActiveEntity(s, "ConsentDialog/Panel");
    ASSERT_NE(panel, nullptr);
    // A tile that lies (at least partly) outside the dialog's panel: click it there.
    const json& r = (*panel)["screenRect"];
    // A negative x means that no tile has been found yet. The visitor keeps the first one that
    // fits and passes over the rest.
    glm::vec2 beside{-1.f, -1.f};
    VisitEntities(s["entities"], [&](const json& e) {
        const json& c = e["components"];
        if (beside.x >= 0.f || !e.value("activeInHierarchy", false) || !e.contains("screenRect") ||
            std::find(c.begin(), c.end(), "MiniGameButton") == c.end())
            return;
        const json& t = e["screenRect"];
        // With the panel's bottom at 200, a tile at y 100 and 160 high has 100 below the panel,
        // and the click goes to y 150. A tile at y 20 and 60 high lies wholly below, so the
        // smaller value, its own height, gives y 50.
        const double below = Number(r["y"]) - Number(t["y"]);  // the tile's part under the panel
        if (below > 20.0)
            beside = {static_cast<float>(Number(t["x"]) + Number(t["width"]) / 2),
                      static_cast<float>(Number(t["y"]) + std::min(below, Number(t["height"])) / 2)};
    });
    ASSERT_GE(beside.x, 0.f) << "a tile beside the dialog";
    p.Click(beside);
    p.Wait(0.6);
    json after = p.Scene();
    EXPECT_EQ(after["scene"]["name"], "Menu");
    EXPECT_TRUE(Shown(after, "ConsentDialog/Panel")) << "the dialog stays until it is answered";
    p.Tap(Key::Escape);
    after = p.WaitForGone("ConsentDialog/Panel");
    p.Wait(0.6);
    after = p.Scene();
    EXPECT_EQ(after["scene"]["name"], "Menu") << "the menu did not hear the key";
    // The very point that did nothing under the dialog must open a game now, which shows that it
    // lay on a working tile all along.
    p.Click(beside);
    // The menu is scene 0. A dump without a scene or an index counts as still being there, so the
    // wait goes on.
    after = p.WaitFor([](const json& x) { return x.contains("scene") && x["scene"].value("index", 0) != 0; },
                      "the tile's game");
}

// The first three cases pass no arguments because they need an advert to appear; the consent case
// adds a region to the arguments that keep adverts away.
std::vector<PlayerCase> MakeCases() {
    std::vector<PlayerCase> cases = {
        {"AdvertClosedByAClickActsInNoGame", {}, AdvertClosedByAClickActsInNoGame},
        {"EscapeGoesToTheAdvertAlone", {}, EscapeGoesToTheAdvertAlone},
        {"DuduzOdidWaitsUnderTheAdvertAndTheTutorial", {}, DuduzOdidWaitsUnderTheAdvertAndTheTutorial},
        {"QuickClicksOnRestartRestartOnce", kNoAdverts, QuickClicksOnRestartRestartOnce},
        {"QuickClicksOnMainMenuEndOnTheMenu", kNoAdverts, QuickClicksOnMainMenuEndOnTheMenu},
        {"QuickClicksOnNextLevelActNotInTheNextLevel", kNoAdverts, QuickClicksOnNextLevelActNotInTheNextLevel},
        {"APressOnTheInterfaceDraggedOffStaysTheInterfaces", kNoAdverts, APressOnTheInterfaceDraggedOffStaysTheInterfaces},
        {"TheConsentDialogTakesClicksAndTheBackKey", {"--consent-region", "eea", "--ads-primary", "nofill", "--ads-secondary", "nofill"},
         TheConsentDialogTakesClicksAndTheBackKey},
    };
    // The lambda holds a reference to the row itself, which stays valid because the table is
    // static. The case is named after the scene, as several tile names contain spaces.
    for (const GameUnderTest& g : Games())
        cases.push_back({std::string("TileTutorialAndPause_") + g.scene, kNoAdverts,
                         [&g](Player& p) { TutorialOkAndPauseButtonPlayNoMove(p, g); }});
    return cases;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to single cases stay
// valid between calls.
const std::vector<PlayerCase>& PlayerCases() {
    static const std::vector<PlayerCase> cases = MakeCases();
    return cases;
}

// GoogleTest finds this through the type's namespace and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PlayerCase& c, std::ostream* os) { *os << c.name; }

}  // namespace pel::test
