#pragma once
// The stacking scene from the build list on the headless engine, with a few moves a test
// needs: wait out the first half second, drop the sliding block at an exact offset from the
// top of the tower, and read the blocks and pieces in the scene.

#include <string>
#include <vector>

#include "games/stackit/stack_it.h"
#include "games/stackit/stack_it_block.h"
#include "platform/render/camera.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"
#include "tests/support/headless.h"

namespace pel::test {

class StackItTest : public Headless {
protected:
    static constexpr int kScene = 3;

    // Starts the scene and runs its first frame.
    void StartGame() {
        Start(kScene);
        Step();
    }
    StackIt& Game() {
        StackIt* g = engine->FindComponent<StackIt>();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    StackItBlock& Current() {
        EXPECT_TRUE(Game()._currentBlock);
        return *Game()._currentBlock;
    }
    StackItBlock& Previous() {
        EXPECT_TRUE(Game()._previousBlock);
        return *Game()._previousBlock;
    }
    // Runs frames until drops are read (more than half a second after the load).
    void PastFirstHalfSecond() {
        while (engine->GetTime().TimeSinceSceneLoad() <= StackIt::kDropDelay + 0.02) Step();
    }
    // Puts the sliding block at `offset` (x, z) from the top of the tower and drops it with
    // Space. Game time stands still for the drop frame, so the block is cut exactly there.
    void DropAt(glm::vec2 offset) {
        PastFirstHalfSecond();
        auto& t = Current().Transform();
        const glm::vec3 top = Previous().Transform().LocalPosition();
        t.SetLocalPosition({top.x + offset.x, t.LocalPosition().y, top.z + offset.y});
        engine->GetTime().SetTimeScale(0.f);
        KeyTap(Key::Space);
        engine->GetTime().SetTimeScale(1.f);
    }
    // A drop with no offset: the block stays whole.
    void DropOnTop() { DropAt({0.f, 0.f}); }

    // Frames until the entity is gone (at most `limit`); true when it went.
    bool StepUntilGone(const Ref<Entity>& e, int limit) {
        for (int i = 0; i < limit && e; ++i) Step();
        return !e;
    }
    // A drop `offset` along the block's own slide axis.
    void DropAlong(float offset) {
        const glm::vec3 d = Current().movementDirection;
        DropAt(d.x != 0.f ? glm::vec2(offset, 0.f) : glm::vec2(0.f, offset));
    }

    std::vector<StackItBlock*> Pieces() {
        std::vector<StackItBlock*> out;
        for (StackItBlock* b : engine->FindComponents<StackItBlock>())
            if (b->GetEntity().Name() == "BlockPiece") out.push_back(b);
        return out;
    }
    std::string LabelText(const Ref<Label>& l) { return l ? l->text : std::string("<none>"); }
    bool GameOverShown() { return PanelMenu::IsShown(Game().panelMenu->panelGameOver); }
    int StoredBest() { return engine->GetPrefs().GetInt(StackIt::kHighScoreKey, 0); }
};

}  // namespace pel::test
