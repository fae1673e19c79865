/*
 * Runs the chopping game on one list of pieces, from which a chop takes the front and to which it
 * adds one at the back. Each frame glides the trunk down, drains the timer, then turns at most one
 * key or pointer press into a chop. A chop rebuilds the parenting, throws the old bottom piece
 * away and tests the new one against the chopped side. Both ways of losing meet in ShowGameOver,
 * whose `hit` flag stops the timer and input.
 */
#include "games/lumberman/lumberman.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/physics2d/rigidbody2d.h"
#include "shell/game_kit.h"

namespace pel {

bool Lumberman::shownLumberManTutorial = false;

namespace {
// The comma expression gives the constant a value, so the call runs during static initialisation
// without anyone having to invoke it.
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(Lumberman::shownLumberManTutorial), true);
}  // namespace

void Lumberman::OnCreate() {
    for (auto& e : disableOnLoad)
        if (e) e->SetActive(false);
    SpawnChunks(10);
    // The pieces were spawned one to ten spacings above the spot; moving the bottom one down
    // carries its children along, so the trunk now fills zero to nine spacings.
    if (!Chunks.empty() && Chunks[0] && firstSpot)
        Chunks[0]->Transform().SetWorldPosition(firstSpot->Transform().WorldPosition());
    PlayWoodcutter("LumbermanIdle");
    PanelMenu::appRun.isRestart = false;
    // Half of timerDelta, so the bar starts half full.
    timer = 3.5f;
    if (!shownLumberManTutorial) {
        if (panelMenu && panelMenu->panelTutorial) panelMenu->panelTutorial->SetActive(true);
        shownLumberManTutorial = true;
    }
}

void Lumberman::SpawnChunks(int32_t count) {
    if (prefabs.empty() || !firstSpot) return;
    const int templates = static_cast<int>(prefabs.size());
    for (int32_t i = 0; i < count; ++i) {
        int choice = 0;
        // `skip` starts on, so the first piece is plain, and it is set after each branch to force
        // a plain piece next.
        if (skip) {
            skip = false;
        } else if (GetRandom().Range(0, 100) > treeChance) {
            choice = templates > 1 ? GetRandom().Range(1, templates) : 0;
            skip = true;
        }
        if (!prefabs[static_cast<size_t>(choice)]) continue;
        glm::vec3 spot = firstSpot->Transform().WorldPosition();
        // The +1 suits a spawn after a chop: with nine pieces left, still one spacing too high,
        // the new one goes at ten spacings, right above the old top.
        spot.y += spacing * static_cast<float>(Chunks.size() + 1);
        Entity& piece = GetEngine().Clone(prefabs[static_cast<size_t>(choice)]->GetEntity(), spot);
        if (!Chunks.empty() && Chunks[0]) piece.SetParent(&Chunks[0]->GetEntity(), true);
        Chunks.emplace_back(piece.Get<LumbermanChunk>());
        piece.SetActive(true);
    }
}

void Lumberman::FrameTick() {
    if (!Chunks.empty() && Chunks[0] && firstSpot) {
        auto& t = Chunks[0]->Transform();
        // Covers a share of the remaining distance, about a quarter at 60 frames per second; the
        // cap stops a long frame from overshooting the spot.
        float f = std::min(1.f, 15.f * GetTime().FrameTime());
        t.SetWorldPosition(glm::mix(t.WorldPosition(), firstSpot->Transform().WorldPosition(), f));
    }
    // Placed after the glide, so the trunk still settles once the game is over.
    if (hit) return;
    if (score > 0) timer -= GetTime().FrameTime();
    if (timer < 0.f) {
        timer = 0.f;
        ShowGameOver(true);
        return;
    }
    if (progressBar) {
        auto& t = progressBar->Transform();
        glm::vec3 s = t.LocalScale();
        t.SetLocalScale({timer / timerDelta, s.y, s.z});
    }

    Input& in = GetInput();
    if (in.KeyPressed(Key::Left)) {
        LeftPressed();
    } else if (in.KeyPressed(Key::Right)) {
        RightPressed();
    } else if (in.PointerPressed() && !PanelMenu::IsPointerOverUI(GetEngine())) {
        const int half = GetEngine().ScreenSize().x / 2;
        if (in.PointerPosition().x >= static_cast<float>(half))
            RightPressed();
        else
            LeftPressed();
    }
}

// Chops from the left: the piece flies right, and the sign of that direction also tells
// RemoveChunk which side was chosen. The work animation starts first so that a losing chop can
// replace it with the hit one. Taking abs before setting the sign makes repeated presses on one
// side harmless.
void Lumberman::LeftPressed() {
    PlayWoodcutter("LumbermanWork");
    RemoveChunk({2.f, 0.5f});
    if (Doruzozud) {
        auto& t = Doruzozud->Transform();
        glm::vec3 p = t.LocalPosition();
        t.SetLocalPosition({-std::abs(p.x), p.y, p.z});
        glm::vec3 s = t.LocalScale();
        t.SetLocalScale({std::abs(s.x), s.y, s.z});
    }
}

void Lumberman::RightPressed() {
    PlayWoodcutter("LumbermanWork");
    RemoveChunk({-2.f, 0.5f});
    if (Doruzozud) {
        auto& t = Doruzozud->Transform();
        glm::vec3 p = t.LocalPosition();
        t.SetLocalPosition({std::abs(p.x), p.y, p.z});
        glm::vec3 s = t.LocalScale();
        t.SetLocalScale({-std::abs(s.x), s.y, s.z});
    }
}

void Lumberman::RemoveChunk(glm::vec2 direction) {
    // Empty entries go first because the loops below use each piece without a check.
    std::erase_if(Chunks, [](const Ref<LumbermanChunk>& c) { return !c; });
    if (Chunks.empty()) return;
    // Finishes any glide still under way while the rest are still children, so quick chops do not
    // leave the trunk too high for the next spawn.
    if (firstSpot) Chunks[0]->Transform().SetWorldPosition(firstSpot->Transform().WorldPosition());
    // All pieces are detached, then hung on the second one, which becomes the new bottom;
    // otherwise the thrown piece would drag the trunk with it.
    for (auto& c : Chunks) c->GetEntity().SetParent(nullptr, true);
    if (Chunks.size() >= 2)
        for (size_t i = 2; i < Chunks.size(); ++i) Chunks[i]->GetEntity().SetParent(&Chunks[1]->GetEntity(), true);

    Entity& chopped = Chunks[0]->GetEntity();
    if (auto* body = chopped.Get<Rigidbody2D>()) {
        body->SetSimulated(true);
        body->AddForce(direction * 450.f, ForceMode2D::Force);
    }
    GetEngine().Destroy(chopped, 5.f);
    // Leaves the list at once, though the entity flies on for five seconds, so the spawn and the
    // branch test below see the new trunk.
    Chunks.erase(Chunks.begin());

    SpawnChunks(1);
    if (chopSound) chopSound->Play();

    if (!Chunks.empty()) {
        auto type = Chunks[0]->ChunkType;
        if ((direction.x > 0.f && type == LumbermanChunk::LumbermanChunkType::Left) ||
            (direction.x < 0.f && type == LumbermanChunk::LumbermanChunkType::Right)) {
            ShowGameOver(false);
            if (hitSound) hitSound->Play();
            // A losing chop returns before the score, the timer bonus and the treeChance step.
            return;
        }
    }
    ++score;
    if (scoreText) scoreText->SetText(std::to_string(score));
    timer = std::min(timer + 0.25f, timerDelta);
    // Fifteen scoring chops take it from 20 to 5, raising branches from 79 to 94 in 100 where one
    // is allowed.
    treeChance = std::max(treeChance - 1, minTreeChance);
}

void Lumberman::ShowGameOver(bool timeUp) {
    if (timeUp) {
        if (gameOverText) gameOverText->SetText("Time Up!");
    } else {
        PlayWoodcutter("LumbermanHit");
    }
    hit = true;
    ShowHighScore();
}

void Lumberman::ShowHighScore() {
    ShowGameEnd(GetPrefs(), {.score = score,
                             .bestKey = kHighScoreKey,
                             .scoreLine = gameOverScoreText.Get(),
                             .bestLine = gameOverHighScoreText.Get(),
                             .panelMenu = panelMenu.Get()});
}

void Lumberman::PlayWoodcutter(const char* state) {
    if (DoruzozudAnimator) DoruzozudAnimator->Play(state);
}

void Lumberman::DumpFields(FieldSink& out) const {
    out.Field("score", score);
    out.Field("timer", timer);
    out.Field("treeChance", treeChance);
    out.Field("hit", hit);
    out.Field("skip", skip);
    out.Field("chunks", static_cast<int>(Chunks.size()));
}

}  // namespace pel
