/*
 * Runs a result panel's entrance from one clock, elapsed_: Begin resets it, LateTick advances it,
 * Finish jumps it forward, and Place turns its value into the dimmer's alpha, the card's position
 * and the badge's scale. Because Place runs every frame, one-shot flags keep the sound, the log
 * line and the celebration from repeating. AddResultEntrance attaches the component to a built
 * panel and fills in the references these methods read.
 */
#include "shell/result_panel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/sound_library.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/ui_rect.h"
#include "shell/confetti_burst.h"
#include "shell/palette.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

float Smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}

// Overshoots a little and settles: the card lands with a small bounce.
float EaseOutBack(float x) {
    // The clamp holds the card at its start before its time comes, when x is negative. The curve
    // gives 0 at x = 0 and 1 at x = 1, with a peak of about 1.07 near x = 0.61.
    x = std::clamp(x, 0.f, 1.f);
    constexpr float c1 = 1.4f, c3 = c1 + 1.f;
    const float u = x - 1.f;
    return 1.f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

// ResultPanel --------------------------------------------------------------------------------

void ResultPanel::OnCreate() {
    // A panel without a handler still plays its entrance; it just cannot be cut short by a press.
    if (auto* handler = GetEntity().Get<PointerDownHandler>())
        handler->onPointerDown = [this](const PointerEventData&) { Finish(); };
    Begin();
}

void ResultPanel::Begin() {
    elapsed_ = 0.f;
    lastFrame_ = GetTime().FrameCount();
    soundPlayed_ = false;
    celebrated_ = false;
    // A request counts only on a panel that has a badge, and it is used up here either way, so it
    // never carries over to a later showing.
    newBest_ = celebrateNext_ && badge;
    celebrateNext_ = false;
    if (badge) badge->SetActive(false);
    inPlaceLogged_ = false;
    Log::Info("{}: shown", GetEntity().Name());
    // Poses the card below the screen at once, so it does not show at an old position first.
    Place();
}

void ResultPanel::Finish() {
    // Does nothing once the card is in place, so a late press cannot turn the clock back. Place
    // then passes every threshold in one call: a press before kCardStart still plays the end
    // sound.
    if (elapsed_ < kCardInPlace) {
        elapsed_ = kCardInPlace;
        Place();
    }
}

void ResultPanel::LateTick() {
    // A gap in frame numbers is the only sign of a re-show. If this last ran at frame 100, frame
    // 101 adds time, while frame 102 or later starts over. On the same frame as Begin no time is
    // added.
    const uint64_t frame = GetTime().FrameCount();
    // Switched off and on again since the last frame: a new entrance.
    if (frame > lastFrame_ + 1) Begin();
    else if (frame != lastFrame_) elapsed_ += GetTime().UnscaledFrameTime();
    lastFrame_ = frame;
    Place();
}

void ResultPanel::Place() {
    if (dimmer) dimmer->color.a = dimmerAlpha * Smooth(elapsed_ / kDimSeconds);
    if (card)
        if (auto* rect = card->Get<UiRect>()) {
            // At elapsed 0.4, t is 0.5 and the ease gives 1.05, so the card is 120 units above its
            // home on the way to settling. From kCardInPlace on, y is exactly 0, free of rounding.
            const float t = (elapsed_ - kCardStart) / (kCardInPlace - kCardStart);
            const float y = elapsed_ >= kCardInPlace ? 0.f : -kBelowScreen * (1.f - EaseOutBack(t));
            rect->SetAnchoredPosition(cardHome + glm::vec2{0.f, y});
        }
    if (!soundPlayed_ && elapsed_ >= kCardStart) {
        soundPlayed_ = true;
        if (endSound) endSound->Play();
    }
    if (!inPlaceLogged_ && elapsed_ >= kCardInPlace) {
        inPlaceLogged_ = true;
        Log::Info("{}: card in place{}", GetEntity().Name(), newBest_ ? ", NEW BEST" : "");
    }
    // Has to come before the scaling below: the badge switched on here then gets its starting
    // scale in the same call.
    if (newBest_ && !celebrated_ && elapsed_ >= kCardInPlace) Celebrate();
    if (!celebrated_) return;
    // The badge pops in and then breathes.
    const float t = std::max(0.f, elapsed_ - kCardInPlace);
    if (badge) {
        // Both halves meet at scale 1 when t is 0.25, as the sine starts from 0 there. After that
        // the badge swings by 4 percent either way, about once every 1.26 seconds.
        const float pop = t < 0.25f ? EaseOutBack(t / 0.25f) : 1.f + 0.04f * std::sin((t - 0.25f) * 5.f);
        badge->Transform().SetLocalScale({pop, pop, 1.f});
    }
}

void ResultPanel::Celebrate() {
    celebrated_ = true;
    if (badge) badge->SetActive(true);
    if (burst) burst->Fire();
    if (bestSound) bestSound->Play();
}

void ResultPanel::DumpFields(FieldSink& out) const {
    out.Field("elapsed", elapsed_);
    out.Field("entering", Entering());
    out.Field("newBest", newBest_);
}

ResultPanel& AddResultEntrance(SceneBuilder& scene, const ui::Panel& panel, const std::string& endSound,
                               bool withBest) {
    // Both pointers must be set, and the card must carry a UiRect; neither is checked here.
    Entity& p = *panel.panel;
    Entity& card = *panel.card;
    ResultPanel& r = p.Add<ResultPanel>();
    p.Add<PointerDownHandler>();
    r.card = card;
    if (auto* image = p.Get<Image>()) {
        // The panel's own image is the dimmer, and its styled alpha becomes the level the fade
        // ends at.
        r.dimmer = *image;
        r.dimmerAlpha = image->color.a;
    }
    // Read while the card is still where the layout put it; Place later moves it relative to this
    // point.
    r.cardHome = card.Get<UiRect>()->AnchoredPosition();
    if (!endSound.empty()) {
        r.endSound = scene.Create("EndSound", &p).Add<AudioSource>([&](AudioSource& a) {
            a.clip = SoundLibrary::Get(endSound);
            a.volume = 0.8f;
        });
    }
    if (withBest) {
        // The badge sits on the card's top-right corner like a sticker, over the ribbon's end.
        Entity& badge = ui::AddAnchored(scene, card, "NewBestBadge", {1.f, 1.f}, {0.5f, 0.5f}, {-95.f, 96.f},
                                        {330.f, 112.f});
        badge.Add<Image>([](Image& i) {
            i.shape = Image::Shape::RoundedRect;
            i.cornerRadius = 56.f;
            i.color = palette::Yellow;
            i.borderWidth = 7.f;
            i.borderColor = palette::White;
            i.shadow = true;
            i.shadowOffset = {0.f, -8.f};
            i.shadowBlur = 12.f;
            i.raycastTarget = false;
        });
        ui::AddImage(scene, badge, "Star", palette::White, {64.f, 64.f}, {-118.f, 2.f}, "shell/star.svg").raycastTarget =
            false;
        Label& text = ui::AddLabel(scene, badge, "Text", "NEW BEST", 58.f, palette::Ink, {220.f, 80.f}, {32.f, 0.f});
        text.raycastTarget = false;
        badge.Transform().SetLocalRotation(glm::angleAxis(glm::radians(8.f), glm::vec3{0.f, 0.f, 1.f}));
        badge.SetActive(false);
        r.badge = badge;
        r.bestSound = scene.Create("BestSound", &p).Add<AudioSource>([](AudioSource& a) {
            a.clip = SoundLibrary::Get("best");
            a.volume = 0.9f;
        });
        // The burst comes out from behind the badge.
        r.burst = AddConfettiBurst(scene, card, "Burst", {1.f, 1.f}, {-95.f, 96.f});
    }
    return r;
}

}  // namespace pel
