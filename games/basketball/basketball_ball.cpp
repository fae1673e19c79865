/*
 * Turns taps, collisions and frame time into the round's score and clock. A frame first refits the
 * hoops and borders, then stops while a panel is up or during the 1 s pause after a basket; past
 * that it runs the clock, asks for a hoop if the list is empty and takes throws. Physics callbacks
 * work beside it: contacts pick a sound, overlaps count baskets or wrap the ball. Hoops enter the
 * shared list through AddBoard and leave through RemoveBoard, so OnCreate has to set `Instance`
 * before a hoop is created.
 */
#include "games/basketball/basketball_ball.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "games/basketball/basketball_board.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/play_area.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "shell/game_kit.h"

namespace pel {

Ref<BasketballBall> BasketballBall::Instance;

namespace {
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(BasketballBall::Instance), true);
}  // namespace

const char* GameModeName(BasketballBall::GameMode mode) {
    return mode == BasketballBall::GameMode::arcade ? "arcade" : "standard";
}

Rigidbody2D* BasketballBall::Body() const { return GetEntity().Get<Rigidbody2D>(); }

// At the reference aspect (fit 1) this gives 4.825 - 1.95 = 2.875; at fit 0.75 it gives about
// 1.67. Below a fit of about 0.57 the minimum of 0.8 takes over, which keeps the rim off the
// middle, where the two sides would meet.
float BasketballBall::RimX(float fit) {
    return std::max(kMinRimX, kBoardEdge * fit - kBoardReach);
}

void BasketballBall::FitToPlayArea() {
    // The side borders stand at the play area's sides (the whole screen on a phone) and each
    // hoop's backboard keeps to its side's edge, wholly on screen; a resized window or a turned
    // phone moves them at once.
    const float fit = PlayArea(GetEngine()).Aspect() / (referenceWidth / referenceHeight);
    if (fit == x || fit <= 0.f) return;
    for (auto& board : boards)
        if (board && x > 0.f) {
            auto& t = board->Transform();
            glm::vec3 p = t.LocalPosition();
            p.x = std::copysign(RimX(fit), p.x);
            t.SetLocalPosition(p);
        }
    x = fit;
    if (borders) borders->Transform().SetLocalScale({x, 1.f, 1.f});
}

void BasketballBall::OnCreate() {
    // Zero differs from a usable fit, so the call below can't return early, as it would with the
    // default of 1 on a 3:4 screen, and the borders get their scale.
    x = 0.f;  // none placed yet
    FitToPlayArea();
    Instance = *this;

    if (standardButton) standardButton->AddListener([this] { StandardGameModeSelected(); });
    if (arcadeButton) arcadeButton->AddListener([this] { ArcadeGameModeSelected(); });
    if (!ballButtons.empty() && ballButtons[0]) ballButtons[0]->AddListener([this] { OnBall1Pressed(); });
    if (ballButtons.size() > 1 && ballButtons[1]) ballButtons[1]->AddListener([this] { OnBall2Pressed(); });

    timer = timerDelta;

    // Only 0 and 1 are ever written; anything else (a damaged or edited store) would index past
    // the looks.
    int look = GetPrefs().GetInt(kBallKey, 0);
    if (look < 0 || look >= static_cast<int>(ballSprites.size())) {
        Log::Info("Stored ball look {} is not one of the {} looks; showing look 0", look, ballSprites.size());
        look = 0;
    }
    SetBallSprite(look);

    // A restart skips the mode panel once: the flag is cleared right after, so the next create
    // without a restart offers it again.
    if (!PanelMenu::appRun.isRestart && panelMenu && panelMenu->panelMode) panelMenu->panelMode->SetActive(true);
    PanelMenu::appRun.isRestart = false;
}

void BasketballBall::SelectMode(GameMode mode) {
    gameMode = mode;
    if (!panelMenu) return;
    if (panelMenu->panelMode) panelMenu->panelMode->SetActive(false);
    if (panelMenu->panelTutorial) panelMenu->panelTutorial->SetActive(true);
}

void BasketballBall::StandardGameModeSelected() { SelectMode(GameMode::standard); }
void BasketballBall::ArcadeGameModeSelected() { SelectMode(GameMode::arcade); }

void BasketballBall::OnBall1Pressed() {
    GetPrefs().SetInt(kBallKey, 0);
    SetBallSprite(0);
}

void BasketballBall::OnBall2Pressed() {
    GetPrefs().SetInt(kBallKey, 1);
    SetBallSprite(1);
}

void BasketballBall::SetBallSprite(int index) {
    if (index >= 0 && index < static_cast<int>(ballSprites.size()))
        if (auto* r = GetEntity().Get<SpriteRenderer>()) r->SetSprite(ballSprites[static_cast<size_t>(index)]);
    for (auto& b : ballButtons)
        if (b) b->GetEntity().SetActive(false);
    if (ballButtons.empty()) return;
    // Button i applies look i, so the button after the current look is shown, wrapping at the end:
    // with two, look 0 shows button 1 and look 1 shows button 0.
    const size_t shown = static_cast<size_t>(index + 1) % ballButtons.size();
    if (ballButtons[shown]) ballButtons[shown]->GetEntity().SetActive(true);
}

bool BasketballBall::PanelShown() const {
    if (!panelMenu) return false;
    return PanelMenu::IsShown(panelMenu->panelMenu) || PanelMenu::IsShown(panelMenu->panelMode) ||
           PanelMenu::IsShown(panelMenu->panelGameOver) || PanelMenu::IsShown(panelMenu->panelTutorial);
}

void BasketballBall::FrameTick() {
    FitToPlayArea();
    if (PanelShown()) return;
    const float dt = GetTime().FrameTime();
    if (pauseTime > 0.f) {
        pauseTime -= dt;
        return;
    }

    if (gameMode == GameMode::standard) {
        timer -= dt;
        if (timer < 0.f) {
            // Back to 0 because this frame still draws the bar below, which would otherwise get a
            // negative scale.
            timer = 0.f;
            GameOver();
        }
    }

    // With 4 s left the bar has 0.4 of its width; in arcade mode the timer isn't counted down and
    // the bar stays full.
    if (progressBar) {
        auto& t = progressBar->Transform();
        const glm::vec3 s = t.LocalScale();
        t.SetLocalScale({timer / timerDelta, s.y, s.z});
    }

    // The clone joins `boards` through AddBoard, which ends this condition. After a basket the old
    // hoop stays listed until it is removed 1.5 s later, so the next one appears about half a
    // second after the 1 s pause, with the clock already running.
    if (boards.empty() && boardPrefab) GetEngine().Clone(boardPrefab->GetEntity());

    Input& in = GetInput();
    if (in.PointerPressed() && !PanelMenu::IsPointerOverUI(GetEngine())) {
        const int half = GetEngine().ScreenSize().x / 2;
        // On a screen 1080 pixels wide half is 540, and a press at exactly 540 counts as left.
        const float side = in.PointerPosition().x > static_cast<float>(half) ? 1.f : -1.f;
        if (auto* body = Body()) body->AddForce({51.f * side, 150.f}, ForceMode2D::Force);
        if (throwSound) throwSound->Play();
    }

    if (dragContainer) dragContainer->SetActive(false);
    if (dragCenter) {
        if (Camera* cam = Camera::Main(GetEngine())) {
            const glm::vec2 p = in.PointerPosition();
            glm::vec3 world = cam->ScreenToWorldPoint({p.x, p.y, 10.f});
            world.z = 0.f;
            dragCenter->Transform().SetWorldPosition(world);
        }
    }
}

void BasketballBall::GameOver() {
    ShowGameEnd(GetPrefs(), {.score = score,
                             .bestKey = kHighScoreKey,
                             .scoreLine = gameOverScoreText.Get(),
                             .bestLine = gameOverHighScoreText.Get(),
                             .panelMenu = panelMenu.Get(),
                             .newBestColor = highScoreNewRecordColor});
}

void BasketballBall::ContactBegin(const Contact& contact) {
    const Component* touched = contact.otherCollider.Get();
    const std::vector<Ref<SoundFx>>* chosen = nullptr;
    for (auto& board : boards) {
        if (!board) continue;
        const auto& colliders = board->boardColliders;
        if (std::any_of(colliders.begin(), colliders.end(),
                        [&](const Ref<Collider2D>& c) { return c && c.Get() == touched; })) {
            chosen = &boardHitSounds;
            break;
        }
    }
    PlaySoundFx(chosen ? *chosen : hitSounds);
}

void BasketballBall::PlaySoundFx(const std::vector<Ref<SoundFx>>& templates) {
    if (templates.empty()) return;
    const auto& pick = templates[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(templates.size())))];
    if (!pick) return;
    // The templates are switched off and so are their clones, which is why the clone has to be
    // switched on to be heard. A clone per hit lets sounds overlap.
    Entity& sound = GetEngine().Clone(pick->GetEntity());
    sound.SetActive(true);
}

void BasketballBall::OverlapBegin(const Overlap& overlap) {
    if (panelMenu && PanelMenu::IsShown(panelMenu->panelGameOver)) return;
    const Component* c = overlap.otherCollider.Get();
    if (!c) return;
    auto* body = Body();
    const glm::vec2 velocity = body ? body->Velocity() : glm::vec2(0.f);
    const float y = Transform().WorldPosition().y;
    const double clock = GetTime().GameClock();

    for (auto& board : boards) {
        if (!board || !board->netCollider || board->netCollider.Get() != c) continue;
        // If the ball rose into the net at 20 s, a fall at 22 s doesn't count and one at 23 s
        // does. Returning here also leaves skipTime alone, so the wait isn't extended.
        if (clock - skipTime < 3.0) return;  // entered a net from below less than 3 s ago
        if (board->Scored()) continue;
        const float netY = board->netCollider->Transform().WorldPosition().y;
        // Both tests are needed: the ball has to move down and have its center above the
        // trigger's, so one that drops in from the side below that height doesn't score.
        if (velocity.y < 0.f && y > netY) {
            Log::Info("Hit!");
            if (netSound) netSound->Play();
            board->OnScore();
            if (scoreSound) scoreSound->Play();
            ++score;
            if (scoreText) scoreText->SetText("SCORE: " + std::to_string(score));
            timer = timerDelta;
            pauseTime = 1.f;
            return;
        }
        if (velocity.y > 0.f && y < netY) {
            skipTime = clock;
            return;
        }
    }

    const Ref<Entity>* target = nullptr;
    // The left border leads to the right entry point and the other way round. Just x is taken from
    // that point, so height and z carry over.
    if (borderLeft && c == borderLeft.Get()) target = &teleportPosRight;
    else if (borderRight && c == borderRight.Get()) target = &teleportPosLeft;
    if (!target || !*target) return;
    const glm::vec3 here = Transform().WorldPosition();
    const float toX = (*target)->Transform().WorldPosition().x;
    Transform().SetWorldPosition({toX, here.y, here.z});
    if (body) {
        // The body gets the same position as the transform so the two agree, and the velocity read
        // on entry, so the flight goes on unbroken.
        body->SetPosition({toX, here.y});
        body->SetVelocity(velocity);
    }
}

void BasketballBall::AddBoard(BasketballBoard& board) {
    boards.emplace_back(board);
    auto& t = board.Transform();
    glm::vec3 p = t.LocalPosition();
    p.x = std::copysign(RimX(x), p.x);
    t.SetLocalPosition(p);
}

void BasketballBall::RemoveBoard(BasketballBoard& board) {
    // Empty references are dropped along with this hoop. FrameTick clones the next hoop once the
    // list is empty, so a dead entry left here would hold it back.
    std::erase_if(boards, [&](const Ref<BasketballBoard>& b) { return !b || b.Get() == &board; });
    GetEngine().Destroy(board.GetEntity());
}

void BasketballBall::DumpFields(FieldSink& out) const {
    out.Field("score", score);
    out.Field("gameMode", GameModeName(gameMode));
    out.Field("timer", timer);
    out.Field("pauseTime", pauseTime);
    out.Field("skipTime", skipTime);
    out.Field("boardDirection", boardDirection);
    out.Field("boards", static_cast<int>(boards.size()));
    out.Field("x", x);
}

}  // namespace pel
