#pragma once
// Ready-made setters for animation tracks that reach components other than the transform.
// Each finds its component on the track's target entity when the track applies, so one clip
// serves every clone; a target without the component is left alone.
//
//     clip.Color("Badge", {{0.f, white}, {0.3f, gold}}, GraphicColor())
//         .Vec2("Badge", {{0.f, {0, -200}, Ease::EaseOut}, {0.3f, {0, 0}}}, UiAnchoredPosition());

#include "platform/anim/animation_clip.h"

namespace pel {

// Interface elements: the colour of an Image or Label (Graphic), its alpha alone, an Image's
// SVG picture, and a UiRect's anchored position (reference units).
ColorSetter GraphicColor();
FloatSetter GraphicAlpha();
SpriteSetter ImageSvg();
Vec2Setter UiAnchoredPosition();

// The target entity's own active switch: on at values of 0.5 and above.
FloatSetter ActiveSwitch();

}  // namespace pel
