/*
 * Animates a fixed set of interface pieces from a single clock, time_: negative means idle, zero
 * or more means flying. Fire restarts the clock, LateTick advances it, and Place works out every
 * piece from its index and the time alone, so no piece keeps motion state of its own.
 * AddConfettiBurst builds the pieces hidden, in the order that gives them their index.
 */
#include "shell/confetti_burst.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/dump.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "shell/palette.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

const glm::vec4 kColors[] = {palette::Yellow, palette::Orange, palette::Green, palette::Blue, palette::Purple,
                             palette::Red};

// Where piece i flies (reference units a second): spread over the top half like a fan, fixed
// per piece so every burst looks the same.
glm::vec2 Velocity(int i) {
    // Golden-ratio steps spread any number of pieces evenly over the fan.
    const float f = static_cast<float>(i) * 0.618034f;
    // Radians from 0.35 up to 2.8, about 20 to 160 degrees. Piece 1 has the fraction 0.618 and
    // flies at about 1.86, just left of straight up.
    const float a = 0.35f + 2.45f * (f - std::floor(f));
    // Four speeds in turn: 900, 1320, 1740 and 2160.
    const float speed = 900.f + 420.f * static_cast<float>((i * 5) % 4);
    return {std::cos(a) * speed, std::sin(a) * speed + 350.f};
}

}  // namespace

void ConfettiBurst::Fire() {
    time_ = 0.f;
    for (auto& piece : pieces)
        if (piece) piece->SetActive(true);
    // Placed at once, so a repeated burst does not show its pieces where the last one left them.
    Place();
}

void ConfettiBurst::LateTick() {
    if (time_ < 0.f) return;
    // Unscaled time keeps the confetti moving while game time is slowed or stopped.
    time_ += GetTime().UnscaledFrameTime();
    Place();
}

void ConfettiBurst::Place() {
    const int count = static_cast<int>(pieces.size());
    for (int i = 0; i < count; ++i) {
        Entity* piece = pieces[static_cast<size_t>(i)].Get();
        if (!piece) continue;
        if (time_ >= kSeconds) {
            piece->SetActive(false);
            continue;
        }
        const float t = time_;
        // Launch velocity plus a constant downward pull of 1800. Piece 0 starts at about (845,
        // 659), so after 0.5 s it is near (423, 104) with spread 1.
        const glm::vec2 at = (Velocity(i) * t + glm::vec2{0.f, -1800.f} * (0.5f * t * t)) * spread;
        if (auto* rect = piece->Get<UiRect>()) rect->SetAnchoredPosition(at);
        // Odd and even pieces turn opposite ways, at 4 to 6 radians a second.
        const float spin = static_cast<float>(i % 2 ? 1 : -1) * (4.f + static_cast<float>(i % 3)) * t;
        piece->Transform().SetLocalRotation(glm::angleAxis(spin, glm::vec3{0.f, 0.f, 1.f}));
        // Opaque for the first 0.6 s, then a linear fade: at 0.95 s alpha is 0.5.
        if (auto* image = piece->Get<Image>())
            image->color.a = 1.f - std::clamp((t - 0.6f) / (kSeconds - 0.6f), 0.f, 1.f);
    }
    // Cleared after the loop, so every piece has been hidden before the clock goes idle.
    if (time_ >= kSeconds) time_ = -1.f;
}

void ConfettiBurst::DumpFields(FieldSink& out) const { out.Field("flying", Flying()); }

ConfettiBurst& AddConfettiBurst(SceneBuilder& scene, Entity& parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, int count) {
    Entity& burst = ui::AddAnchored(scene, parent, name, anchor, {0.5f, 0.5f}, position, {10.f, 10.f});
    burst.Get<UiRect>()->ignoreLayout = true;  // a card's layout leaves it where it was put
    ConfettiBurst& b = burst.Add<ConfettiBurst>();
    for (int i = 0; i < count; ++i) {
        Entity& piece = ui::AddElement(scene, burst, "Confetti" + std::to_string(i),
                                       i % 3 ? glm::vec2{22.f, 40.f} : glm::vec2{30.f, 30.f});
        piece.Add<Image>([&](Image& img) {
            img.shape = i % 3 ? Image::Shape::Rect : Image::Shape::Circle;
            img.color = kColors[static_cast<size_t>(i) % std::size(kColors)];
            // Pieces fly over other elements and must not catch their clicks.
            img.raycastTarget = false;
        });
        piece.SetActive(false);
        b.pieces.emplace_back(piece);
    }
    return b;
}

}  // namespace pel
