#pragma once
// The beat at the end of a game. A result panel (game over, you win, ship lost) is shown by
// the game at the moment its rules say, by switching it on; this component on the panel then
// lets the player see what happened: the scene stays visible under a dimmer that fades in over
// kDimSeconds, the card waits below the screen and moves in from kCardStart to kCardInPlace,
// and the panel's end sound plays as it starts to move. The buttons work all along (they move
// with the card), and a press anywhere else on the panel brings the card in at once.
//
// A beaten best is celebrated: when the end of the game (ShowGameEnd, shell/game_kit.h) found
// the stored best beaten, the card shows its "NEW BEST" badge with a burst of confetti and
// `bestSound` as it lands. The game's own texts stay as they are.
//
// The log says when a panel is shown and when its card is in place ("GameOverPanel: card in
// place, NEW BEST"). Timing runs on unscaled time, so a game's pace (Rirov Evo runs at up to twice the speed) or
// a time scale of 0 does not change the entrance.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "shell/confetti_burst.h"

namespace pel {

namespace ui {
struct Panel;
}

class ResultPanel : public Component {
public:
    static constexpr float kDimSeconds = 0.45f;
    static constexpr float kCardStart = 0.25f;
    static constexpr float kCardInPlace = 0.55f;
    static constexpr float kBelowScreen = 2400.f;  // reference units the card starts below its place

    // Set by the builder.
    Ref<Entity> card;
    Ref<Image> dimmer;
    Ref<AudioSource> endSound;   // when the card starts to move (may be empty)
    Ref<Entity> badge;           // "NEW BEST", hidden until a best is beaten (none: no best here)
    Ref<AudioSource> bestSound;
    Ref<ConfettiBurst> burst;
    glm::vec2 cardHome{0.f};     // the card's anchored position when in place
    float dimmerAlpha = 1.f;

    void OnCreate() override;
    void LateTick() override;
    void DumpFields(FieldSink& out) const override;

    // Seconds since the panel was shown.
    float Elapsed() const { return elapsed_; }
    bool Entering() const { return elapsed_ < kCardInPlace; }
    bool NewBest() const { return newBest_; }
    // Brings the card in at once (a press on the panel during the entrance).
    void Finish();
    // The next showing of the panel celebrates a beaten best (called just before it is shown).
    void CelebrateNewBest() { celebrateNext_ = true; }

private:
    void Begin();
    void Place();
    void Celebrate();

    float elapsed_ = 0.f;
    uint64_t lastFrame_ = 0;
    bool soundPlayed_ = false;
    bool newBest_ = false;
    bool celebrateNext_ = false;
    bool celebrated_ = false;
    bool inPlaceLogged_ = false;
};

// Gives a panel made by ui::AddPanel its entrance (and, with `withBest`, its NEW BEST badge
// and burst). `endSound` is a sound library name ("" for none).
ResultPanel& AddResultEntrance(SceneBuilder& scene, const ui::Panel& panel, const std::string& endSound,
                               bool withBest = false);

}  // namespace pel
