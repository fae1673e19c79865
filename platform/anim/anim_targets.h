#pragma once
// Ready-made setters for animation tracks that reach components other than the transform.
// Each finds its component on the track's target entity when the track applies, so one clip
// serves every clone; a target without the component is left alone.
//
//     clip.Color("Body", {{0.f, white}, {0.3f, red}}, SpriteColor())
//         .Sprite("Body", {{0.f, "bird/up.svg"}, {0.1f, "bird/down.svg"}}, SpriteSwap())
//         .Color("Badge", {{0.f, white}, {0.3f, gold}}, GraphicColor())
//         .Vec2("Badge", {{0.f, {0, -200}, Ease::EaseOut}, {0.3f, {0, 0}}}, UiAnchoredPosition());

#include "platform/anim/animation_clip.h"

namespace pel {

// Interface elements: the colour of an Image or Label (Graphic), its alpha alone, an Image's
// SVG picture, and a UiRect's anchored position (reference units).
ColorSetter GraphicColor();
FloatSetter GraphicAlpha();
SpriteSetter ImageSvg();
Vec2Setter UiAnchoredPosition();

// World sprites: a SpriteRenderer's tint, its alpha alone, and a sprite swap (an SVG under
// assets/, loaded when the key changes).
ColorSetter SpriteColor();
FloatSetter SpriteAlpha();
SpriteSetter SpriteSwap(float pixelsPerUnit = 100.f);

// The target entity's own active switch: on at values of 0.5 and above.
FloatSetter ActiveSwitch();

}  // namespace pel
