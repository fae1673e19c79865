/*
 * Builds the small functions through which animation tracks write to components. Each looks its
 * component up again on every application and keeps no entity, which is what lets clones share a
 * clip. They run on each sampled frame, so the two whose writes cost more, the sprite swap and the
 * active switch, first check whether anything changes.
 */
#include "platform/anim/anim_targets.h"

#include "platform/core/entity.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace pel {

// Writes all four channels, so an alpha track on the same target is overwritten if this one is
// applied after it.
ColorSetter GraphicColor() {
    return [](Entity& e, glm::vec4 c) {
        if (auto* g = e.Get<Graphic>()) g->color = c;
    };
}

FloatSetter GraphicAlpha() {
    return [](Entity& e, float a) {
        if (auto* g = e.Get<Graphic>()) g->color.a = a;
    };
}

SpriteSetter ImageSvg() {
    return [](Entity& e, const std::string& svg) {
        if (auto* i = e.Get<Image>()) i->svg = svg;
    };
}

Vec2Setter UiAnchoredPosition() {
    return [](Entity& e, glm::vec2 p) {
        if (auto* r = e.Get<UiRect>()) r->SetAnchoredPosition(p);
    };
}

ColorSetter SpriteColor() {
    return [](Entity& e, glm::vec4 c) {
        if (auto* r = e.Get<SpriteRenderer>()) r->color = c;
    };
}

FloatSetter SpriteAlpha() {
    return [](Entity& e, float a) {
        if (auto* r = e.Get<SpriteRenderer>()) r->color.a = a;
    };
}

SpriteSetter SpriteSwap(float pixelsPerUnit) {
    return [pixelsPerUnit](Entity& e, const std::string& path) {
        auto* r = e.Get<SpriteRenderer>();
        // Only the path is compared: a sprite already showing the same path keeps its current
        // pixels per unit.
        if (!r || r->sprite.Path() == path) return;  // a step track applies every frame
        r->SetSprite(Sprite::Load(r->GetEngine(), path, pixelsPerUnit));
    };
}

// On the animator's own entity, switching off also halts that animator, because Advance waits
// while inactive; the track can't switch it back on.
FloatSetter ActiveSwitch() {
    return [](Entity& e, float v) {
        bool on = v >= 0.5f;
        if (e.ActiveSelf() != on) e.SetActive(on);
    };
}

}  // namespace pel
