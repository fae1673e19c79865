// The trophy card: a tile's badge shows that game's stored best, and its level where the game
// has one, as the store holds them when the card opens.
#include <algorithm>
#include <string>

#include "app/game_records.h"

#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "shell/trophy_card.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Opens cards by tapping badges as a player would and reads them back by entity path. The helpers
// look the card up afresh through the running engine, so a test must call Start first.
class TrophyCardTest : public Headless {
protected:
    void OpenFor(const std::string& displayName) {
        Entity* badge = nullptr;
        // The first root that has the tile wins. The tap goes to the centre of the badge's screen
        // rectangle, and one more frame runs after the two that Tap takes.
        for (Entity* e : engine->RootEntities())
            if (!badge) badge = e->FindDescendant("Games/Tile_" + displayName + "/LeaderboardButton");
        ASSERT_NE(badge, nullptr) << displayName;
        const glm::vec2 c = badge->Get<UiRect>()->ScreenRect().Center();
        Tap(c.x, c.y);
        Step();
    }
    Entity* Card() { return Find("TrophyCard"); }
    // Asks for activity through the parents too, so a row also counts as hidden while the card
    // itself is closed.
    bool RowShown(const char* row) { return Card()->FindDescendant(std::string("Card/") + row)->ActiveInHierarchy(); }
    std::string Value(const char* row) {
        return Card()->FindDescendant(std::string("Card/") + row + "/Value")->Get<Label>()->Text();
    }
    // Built with the fixture before SetUp and destroyed after TearDown, so the fakes outlast every
    // engine the test starts.
    FakeServices services;
};

// What the card and the reset read are keys the game itself writes.
TEST(TrophyKeys, EveryRecordShowsAndClearsOnlyKeysItsGameWrites) {
    auto writes = [](const GameRecord& g, const std::string& key) {
        return std::find(g.storeKeys.begin(), g.storeKeys.end(), key) != g.storeKeys.end();
    };
    int withBest = 0, withLevel = 0;
    for (const GameRecord& g : GameRecords()) {
        // An empty key means the record has no such value, and there is nothing to check.
        if (!g.bestKey.empty()) {
            EXPECT_TRUE(writes(g, g.bestKey)) << g.name;
            ++withBest;
        }
        if (!g.levelKey.empty()) {
            EXPECT_TRUE(writes(g, g.levelKey)) << g.name;
            ++withLevel;
        }
        for (const std::string& k : g.progressKeys) EXPECT_TRUE(writes(g, k)) << g.name << " " << k;
        if (g.tile.row == MenuRow::Games)
            EXPECT_FALSE(g.bestKey.empty() && g.levelKey.empty()) << g.name << ": its trophy card would be empty";
    }
    // The loop passes over empty keys, so a record that lost one of its two keys would go
    // unnoticed there. The totals catch that, and must change when a game gains or loses a key.
    EXPECT_EQ(withBest, 6);
    EXPECT_EQ(withLevel, 3);
}

struct TrophyCase {
    const char* game;
    const char* key1;
    int value1;
    const char* key2;
    int value2;
    const char* best;   // nullptr: no best row
    const char* level;  // nullptr: no level row
};

// GoogleTest finds this by argument-dependent lookup and prints the game's name instead of the
// struct's bytes.
void PrintTo(const TrophyCase& c, std::ostream* os) { *os << c.game; }

class TrophyCases : public TrophyCardTest, public ::testing::WithParamInterface<TrophyCase> {};

TEST_P(TrophyCases, TheCardShowsTheStoredBestAndLevel) {
    const TrophyCase& c = GetParam();
    Start(0);
    Step(2);
    // Stored after the menu was built: the card reads the store when it opens.
    if (c.key1) engine->GetPrefs().SetInt(c.key1, c.value1);
    // A null key stores nothing, which is how the never played case leaves the store untouched.
    if (c.key2) engine->GetPrefs().SetInt(c.key2, c.value2);
    OpenFor(c.game);
    ASSERT_TRUE(Card()->ActiveSelf());
    EXPECT_EQ(Card()->FindDescendant("Card/Ribbon/Title")->Get<Label>()->Text(), c.game);
    // Visibility is settled before the text, so no value is compared for a row that should be
    // hidden.
    ASSERT_EQ(RowShown("Best"), c.best != nullptr);
    if (c.best) EXPECT_EQ(Value("Best"), c.best);
    ASSERT_EQ(RowShown("Level"), c.level != nullptr);
    if (c.level) EXPECT_EQ(Value("Level"), c.level);
    // Rows and picture stay inside the card, whichever rows it shows.
    const UiBox card = Card()->FindDescendant("Card")->Get<UiRect>()->ScreenRect();
    for (const char* part : {"Picture", "Best", "Level"}) {
        Entity* e = Card()->FindDescendant(std::string("Card/") + part);
        if (!e->ActiveInHierarchy()) continue;
        const UiBox r = e->Get<UiRect>()->ScreenRect();
        EXPECT_TRUE(r.x >= card.x && r.y >= card.y && r.x + r.width <= card.x + card.width &&
                    r.y + r.height <= card.y + card.height)
            << part;
    }
}

// Levels are stored from 0 and shown from 1: 11 gives "12", 2 gives "3" and a stored 0 gives "1".
// Bests are shown as stored, so 57 gives "57", except that -4 gives "0", the same as with no key
// stored.
INSTANTIATE_TEST_SUITE_P(
    Games, TrophyCases,
    ::testing::Values(TrophyCase{"Lumberman", "LUMBERMANHIGHSCORE", 57, nullptr, 0, "57", nullptr},
                      TrophyCase{"Vado Vo", "SortItLevel", 11, nullptr, 0, nullptr, "12"},
                      TrophyCase{"Brick Breaker", "BrickBreakerLevel", 0, nullptr, 0, nullptr, "1"},
                      TrophyCase{"Zovada rir Oduvo", "InvadeTheEarthLevelHiScore", 5, "InvadeTheEarthLevel", 2, "5",
                                 "3"},
                      TrophyCase{"Duduz Odid", "BirdHiScore", -4, nullptr, 0, "0", nullptr},  // damaged: default
                      TrophyCase{"Rirov Evo", nullptr, 0, nullptr, 0, "0", nullptr}),        // never played
    [](const auto& info) {
        // GoogleTest allows no spaces in parameter names, so "Brick Breaker" becomes
        // "BrickBreaker".
        std::string n = info.param.game;
        std::erase(n, ' ');
        return n;
    });

TEST_F(TrophyCardTest, CloseAndTheBackKeyCloseItAndTheNextBadgeShowsItsOwnGame) {
    Start(0);
    Step(2);
    // The two games get different numbers, so a card still holding Lumberman's 9 would fail when
    // the second badge expects 31.
    engine->GetPrefs().SetInt("LUMBERMANHIGHSCORE", 9);
    engine->GetPrefs().SetInt("StackGameHiScore", 31);
    OpenFor("Lumberman");
    ASSERT_EQ(Value("Best"), "9");
    // A press on the card's dimmer beside the card is taken there: the tiles under it stay.
    Tap(10.f, 10.f);
    Step();
    EXPECT_TRUE(Card()->ActiveSelf());
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
    KeyTap(Key::Escape);
    EXPECT_FALSE(Card()->ActiveSelf());
    EXPECT_FALSE(engine->QuitRequested()) << "the back key closed the card only";
    OpenFor("Didiz Ud");
    EXPECT_EQ(Value("Best"), "31");
    const glm::vec2 close = Card()->FindDescendant("Card/CloseButton")->Get<UiRect>()->ScreenRect().Center();
    Tap(close.x, close.y);
    EXPECT_FALSE(Card()->ActiveSelf());
    EXPECT_EQ(engine->GetPrefs().GetInt("StackGameHiScore"), 31) << "nothing else changes";
}

}  // namespace
}  // namespace pel::test
