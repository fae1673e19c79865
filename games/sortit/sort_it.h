#pragma once
// Vado Vo: sort coloured balls between tubes of four until every tube is empty or holds four
// balls of one colour. The controller deals the stored level into fresh tubes, shows the mode
// panel (standard or arcade) when the scene was opened from the main menu, keeps the undo
// history, skips a level in exchange for an interstitial and handles the win.
//
// Levels are endless: "SortItLevel" holds the zero-based level to play next and every win or
// skip raises it by one. A level L is dealt from the seed L + 5, one draw per colour (which
// template, without repeats) and then one per ball, tube by tube and slot by slot, so the same
// level always deals the same board. Level 0 has 3 tubes and 2 colours, level 1 5 and 3, and
// from level 2 on the shape table row (L - 1) mod 7 applies. The first C tubes are dealt full,
// the rest empty.

#include <cstdint>
#include <vector>

#include "games/sortit/sort_it_ball.h"
#include "games/sortit/sort_it_tube.h"
#include "games/sortit/sort_it_undo.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"

namespace pel {

class PanelMenu;

class SortIt : public Component {
public:
    // Set by the scene.
    std::vector<Ref<SortItBall>> prefabs;  // one ball template per colour; dealing takes them out
    Ref<SortItTube> tubePrefab;
    Ref<LayoutGroup> tubesContainer;       // parent of the dealt tubes; lays them out
    Ref<AudioSource> winSound;
    Ref<PanelMenu> panelMenu;
    Ref<Label> levelText;                  // "Level N"
    Ref<Label> youWinLevelText;            // the you-win panel's "Level N solved" line
    Ref<Button> undoButton;
    Ref<Button> skipLevelButton;
    Ref<Button> standardButton;
    Ref<Button> arcadeButton;

    // The tubes of the level, in creation order (filled on create).
    std::vector<Ref<SortItTube>> tubes;

    // Arcade mode: a run may land on any colour. Set only by the mode buttons.
    bool AnyTube = false;
    // Undo history, oldest first; it lasts as long as the scene.
    std::vector<SortItUndo> UndosList;

    // The controller of the current scene.
    static Ref<SortIt> Instance;

    static constexpr const char* kLevelKey = "SortItLevel";

    struct Shape {
        int tubes;
        int colors;
    };
    // Tubes and colours of a (non-negative) stored level.
    static Shape LevelShape(int32_t level);

    // Level creation.
    void OnCreate() override;
    // Flights cut off by leaving the scene never land: the flight counter starts again at 0.
    void OnDestroy() override;

    // The last flight of a move landed on a solved board.
    void OnWin();
    // Before the first ball of a move leaves: every tube's balls as they are now.
    void SaveUndo();

    void OnUndoButtonPressed();
    void OnSkipLevelButtonPressed();
    void OnStandardButtonPressed();
    void OnArcadeButtonPressed();
    // Completes a skip when `completed`: the stored level goes up and the scene reloads.
    void OnVideoFinish(bool completed);

    // The level this scene deals (the stored one, read as 0 when negative).
    int32_t Level() const { return level_; }

    void DumpFields(FieldSink& out) const override;

private:
    // The stored level; a negative value reads as 0, with an info line.
    int32_t ReadStoredLevel() const;
    // Stores the level after the stored one.
    void RaiseStoredLevel();
    void DealLevel();
    // Rows and scale of the tube layout so that every tube fits and stays large enough to tap.
    void FitTubes();
    void SeatBall(SortItTube& tube, SortItBall& ball, size_t slot) const;

    int32_t level_ = 0;
};

}  // namespace pel
