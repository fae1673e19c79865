#pragma once
// Vado Vo on the headless engine: the real scene at its build-list index behind an empty boot
// scene, so a test sets the stored level and the per-run flags before the board is dealt.
// Boards can be laid out by hand from the scene's own ball templates.

#include <string>
#include <vector>

#include "games/sortit/sort_it.h"
#include "games/sortit/sort_it_scene.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"
#include "tests/support/headless.h"

namespace pel::test {

using Board = std::vector<std::vector<BallColor>>;

class SortItTest : public Headless {
protected:
    static constexpr int kScene = 2;

    // The ball templates of the last scene built (dealing takes them out of the controller).
    static std::vector<Ref<SortItBall>>& Templates() {
        static std::vector<Ref<SortItBall>> templates;
        return templates;
    }

    static BuildList Scenes() {
        BuildList l;
        l.Add({0, "Boot", "scenes/Boot", [](SceneBuilder&) {}});
        l.Add({kScene, "SortIt", "scenes/SortIt", [](SceneBuilder& s) {
                   BuildSortItScene(s);
                   if (auto* game = s.GetEngine().FindComponent<SortIt>(true)) Templates() = game->prefabs;
               }});
        return l;
    }

    // Boots, stores `level` (unless it is kKeepLevel), sets startedFromMenu, loads the game and
    // runs its first frame (PanelMenu's start).
    static constexpr int kKeepLevel = -1000;
    void Open(int level = 0, bool fromMenu = false) {
        Start(Scenes(), 0);
        if (level != kKeepLevel) engine->GetPrefs().SetInt(SortIt::kLevelKey, level);
        PanelMenu::appRun.startedFromMenu = fromMenu;
        engine->LoadSceneNow(kScene);
        Step();
    }

    SortIt& Game() { return *SortIt::Instance; }
    SortItTube& TubeAt(size_t i) { return *Game().tubes.at(i); }
    PanelMenu& Panels() { return *Game().panelMenu; }

    // The colours of every tube, bottom first.
    Board Colors() {
        Board b;
        for (auto& t : Game().tubes) {
            b.emplace_back();
            for (auto& ball : t->balls) b.back().push_back(ball->ballColor);
        }
        return b;
    }

    // Replaces the dealt balls with `board` (one list per tube, bottom first), seated in their
    // slots; tubes past the end of `board` are left empty.
    void Arrange(const Board& board) {
        for (auto& t : Game().tubes) {
            for (auto& ball : t->balls)
                if (ball) engine->Destroy(ball->GetEntity());
            t->balls.clear();
        }
        for (size_t i = 0; i < board.size(); ++i) {
            SortItTube& tube = TubeAt(i);
            for (size_t j = 0; j < board[i].size(); ++j) {
                Entity& ball = engine->Clone(Template(board[i][j]).GetEntity(), tube.GetEntity());
                ball.SetActive(true);
                ball.Transform().SetWorldPosition(tube.positions[j]->Transform().WorldPosition());
                tube.balls.emplace_back(ball.Get<SortItBall>());
            }
        }
        Step();
    }

    SortItBall& Template(BallColor c) {
        for (auto& t : Templates())
            if (t && t->ballColor == c) return *t;
        throw std::runtime_error(std::string("no ball template for ") + BallColorName(c));
    }

    // Centre of an element on the screen, in pixels.
    static glm::vec2 CentreOf(const Entity& e) { return e.Get<UiRect>()->ScreenRect().Center(); }
    void TapEntity(const Entity& e) {
        const glm::vec2 c = CentreOf(e);
        Tap(c.x, c.y);
    }
    // A real press on tube i (press this frame, release the next).
    void TapTube(size_t i) { TapEntity(TubeAt(i).GetEntity()); }
    void TapButton(const char* name) {
        Entity* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        TapEntity(*e);
    }
    // Frames until no ball flies (at most `limit`).
    int StepUntilLanded(int limit = 120) {
        int frames = 0;
        while (SortItBall::animationsCount > 0 && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
    // A move by direct presses on the tubes' handlers.
    void Move(size_t from, size_t to) {
        TubeAt(from).OnPointerDown();
        TubeAt(to).OnPointerDown();
    }
};

}  // namespace pel::test
