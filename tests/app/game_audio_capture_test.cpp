// A minute of scripted play in three games through the real SDL_mixer device, captured by SDL's
// disk audio driver: music and sound effects together peak below -1 dBFS and never clip, and
// each game plays its own theme, which does not repeat within 30 s.
//
// The driver is made to take sound about three times as fast as a speaker would
// (SDL_DISKAUDIODELAY), and the game waits for it frame by frame, so a minute of play and of
// sound takes some twenty seconds. While nothing is to be heard the mixer rests and writes
// nothing, and the game goes on without waiting.
#include <filesystem>
#include <functional>

#include <SDL.h>

#include "games/basketball/basketball_ball.h"
#include "games/bricks/bricks_ball.h"
#include "games/bricks/bricks_spawner.h"
#include "games/lumberman/lumberman.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/music_themes.h"
#include "platform/backend/sdl_audio.h"
#include "platform/render/camera.h"
#include "shell/music_start.h"
#include "shell/panel_menu.h"
#include "tests/support/audio_analysis.h"
#include "tests/support/audio_capture.h"
#include "tests/support/headless.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

constexpr double kPlaySeconds = 60.0;
constexpr double kBytesPerSecond = 44100.0 * 4.0;

// A finger for the scripts: a press, moves and a release, one call a frame.
class Finger {
public:
    virtual ~Finger() = default;
    virtual void Down(float x, float y) = 0;
    virtual void To(float x, float y) = 0;
    virtual void Up(float x, float y) = 0;
};

struct GameCase {
    const char* name;
    int scene;
    const char* theme;
    // Called before every frame with the seconds played so far.
    std::function<void(Finger&, Engine&, double)> play;
};

class GameAudioCapture : public Headless, public Finger, public ::testing::WithParamInterface<GameCase> {
public:
    void Down(float x, float y) override { Press(x, y); }
    void To(float x, float y) override { Move(x, y); }
    void Up(float x, float y) override { Release(x, y); }

protected:
    double Captured() const {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file, ec);
        return ec ? 0.0 : static_cast<double>(bytes) / kBytesPerSecond;
    }
    std::string file;
};

// Restarts a game whose game-over panel has been up for a second.
void RestartAfterGameOver(Engine& engine, double t, double& overSince) {
    PanelMenu* panels = engine.FindComponent<PanelMenu>();
    if (!panels || !PanelMenu::IsShown(panels->panelGameOver)) {
        overSince = -1.0;
        return;
    }
    if (overSince < 0.0) overSince = t;
    if (t - overSince > 1.0) panels->RestartPressed();
}

GameCase LumbermanPlay() {
    return {"Lumberman", 1, "music_lumberman",
            [over = -1.0, n = 0, down = false, x = 0.f](Finger& f, Engine& e, double t) mutable {
                const glm::ivec2 size = e.ScreenSize();
                if (down) {
                    f.Up(x, size.y * 0.3f);
                    down = false;
                } else if (auto* g = e.FindComponent<Lumberman>()) {
                    if (g->panelMenu && g->panelMenu->panelTutorial) g->panelMenu->panelTutorial->SetActive(false);
                    // A chop every quarter second from the side the next branch cannot hit,
                    // and now and then from the other one.
                    if (!g->hit && static_cast<int>(t * 4.0) > n) {
                        n = static_cast<int>(t * 4.0);
                        const bool branchLeft =
                            g->Chunks.size() > 1 && g->Chunks[1]->ChunkType == LumbermanChunk::LumbermanChunkType::Left;
                        const bool left = n % 11 == 0 ? branchLeft : !branchLeft;
                        x = left ? size.x * 0.2f : size.x * 0.8f;
                        f.Down(x, size.y * 0.3f);
                        down = true;
                    }
                }
                RestartAfterGameOver(e, t, over);
            }};
}

GameCase BricksPlay() {
    return {"Bricks", 4, "music_bricks", [over = -1.0](Finger& f, Engine& e, double t) mutable {
                using bricks::BricksSpawner;
                BricksSpawner* s = BricksSpawner::Instance.Get();
                if (s && s->board) {
                    // Follow the first ball with the racket; launch it when it rides.
                    float x = s->board->Transform().WorldPosition().x;
                    for (auto& b : s->balls)
                        if (b) {
                            x = b->Transform().WorldPosition().x;
                            break;
                        }
                    const glm::vec3 at = Camera::Main(e)->WorldToScreenPoint({x, 0.f, 0.f});
                    const int phase = static_cast<int>(t * 60.0) % 90;
                    if (phase == 0) f.Down(at.x, 100.f);
                    else if (phase == 89) f.Up(at.x, 100.f);
                    else f.To(at.x, 100.f);
                }
                RestartAfterGameOver(e, t, over);
            }};
}

GameCase BasketballPlay() {
    return {"Basketball", 5, "music_basketball", [n = 0, down = false, x = 0.f](Finger& f, Engine& e, double t) mutable {
                const glm::ivec2 size = e.ScreenSize();
                if (down) {
                    f.Up(x, size.y * 0.4f);
                    down = false;
                    return;
                }
                auto* ball = e.FindComponent<BasketballBall>();
                if (!ball || !ball->panelMenu) return;
                PanelMenu& pm = *ball->panelMenu;
                if (PanelMenu::IsShown(pm.panelMode) && ball->arcadeButton) ball->arcadeButton->Click();  // never ends
                if (PanelMenu::IsShown(pm.panelTutorial)) pm.panelTutorial->SetActive(false);
                // A throw every 0.35 s, to the sides in turn.
                if (static_cast<int>(t / 0.35) > n) {
                    n = static_cast<int>(t / 0.35);
                    x = n % 2 ? size.x * 0.3f : size.x * 0.7f;
                    f.Down(x, size.y * 0.4f);
                    down = true;
                }
            }};
}

TEST_P(GameAudioCapture, AMinuteOfPlayPeaksBelowMinusOneDbfsWithTheGamesOwnTheme) {
    const GameCase& c = GetParam();
    TempDir capture;
    file = capture.Path() + "/out.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
    ScopedEnv pace("SDL_DISKAUDIODELAY", "7");  // ms per 23 ms buffer: about three times as fast
    Start(0);
    auto device = OpenSdlAudio();
    if (!device || device->Name().find("disk") == std::string::npos) GTEST_SKIP() << "no disk audio driver";
    const AudioDevice* mixer = device.get();
    engine->System<AudioSystem>().SetDevice(std::move(device));
    engine->LoadScene(c.scene);
    Step();
    // The theme is made on the worker pool, which a loaded machine can keep busy for longer than
    // the minute takes: the minute starts once the theme has come in.
    ASSERT_TRUE(StepUntil([&] {
        const MusicStart* m = engine->FindComponent<MusicStart>();
        return m && !m->Waiting();
    }, 120.0)) << "the theme was made";
    const double start = Captured();
    double t = 0.0;
    double rested = 0.0;  // game time while nothing was to be heard and the mixer wrote nothing
    for (int frame = 0; t < kPlaySeconds; ++frame) {
        c.play(*this, *engine, t);
        Step();
        t = (frame + 1) * kDt;
        if (mixer->Asleep()) {
            rested += kDt;
            continue;
        }
        // Keep the game with the sound: wait while the device is behind.
        const Uint32 waitStart = SDL_GetTicks();
        while (!mixer->Asleep() && Captured() - start < t - rested - 0.05 && SDL_GetTicks() - waitStart < 2000) SDL_Delay(1);
    }
    // The game's own theme played, and it does not come round again within 30 s.
    MusicStart* music = engine->FindComponent<MusicStart>();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->clipName, c.theme);
    AudioSource* source = music->GetEntity().Get<AudioSource>();
    ASSERT_TRUE(source && source->clip) << "the theme was made and started; on " << music->GetEntity().Name()
                                        << (music->Waiting() ? ", still waiting" : "");
    EXPECT_TRUE(source->IsPlaying());
    std::vector<float> theme(source->clip->FrameCount());
    for (size_t i = 0; i < theme.size(); ++i) theme[i] = source->clip->Samples()[i] / 32768.f;
    const MusicTheme* style = FindMusicTheme(c.theme);
    ASSERT_TRUE(style);
    EXPECT_FALSE(ShortestRepeat(theme, source->clip->SampleRate(), 60.0 / style->style.bpm, 30.0));
    Stop();

    std::vector<int16_t> out = ReadCapture(file);
    const size_t skip = static_cast<size_t>(start * 44100.0) * 2;
    ASSERT_GT(out.size(), skip);
    out.erase(out.begin(), out.begin() + static_cast<long>(skip));
    EXPECT_GE(out.size() / 2, static_cast<size_t>((kPlaySeconds - rested) * 44100.0 * 0.95))
        << "a minute of sound, less " << rested << " s with nothing to be heard";
    const double peak = PeakDbfs(out);
    EXPECT_LT(peak, -1.0) << c.name;
    EXPECT_EQ(ClippedFrames(out), 0);
    EXPECT_GT(RmsDbfs(out), -35.0) << "music and sounds were heard";
    // The limiter holds peaks now and then; a balanced mix stays under it nearly all the time.
    size_t held = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        held += std::max(std::abs(static_cast<int>(out[i])), std::abs(static_cast<int>(out[i + 1]))) > 0.85 * 32767;
    const double heldShare = static_cast<double>(held) / static_cast<double>(out.size() / 2);
    EXPECT_LT(heldShare, 0.002) << "frames within 0.3 dB of the limiter's ceiling";
    std::printf("[ capture  ] %s: %.1f s of sound, peak %.2f dBFS, rms %.1f dBFS, %.4f %% of frames at the ceiling\n",
                c.name, static_cast<double>(out.size()) / 2.0 / 44100.0, peak, RmsDbfs(out), 100.0 * heldShare);
}

INSTANTIATE_TEST_SUITE_P(Games, GameAudioCapture, ::testing::Values(LumbermanPlay(), BricksPlay(), BasketballPlay()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pel::test
