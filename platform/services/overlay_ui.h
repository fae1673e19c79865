#pragma once
// Building blocks of the service overlays (advert, banner, consent dialog): canvases that
// survive scene loads and are drawn above every game canvas, and placed shapes and texts.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/image.h"
#include "platform/ui/ui_align.h"

namespace pel {

class Engine;
class Entity;
class Label;

// Above any game interface; the consent dialog above an advert, an advert above the banner.
inline constexpr int kBannerSortOrder = 29000;
inline constexpr int kAdvertSortOrder = 30000;
inline constexpr int kDialogSortOrder = 31000;

glm::vec4 Rgb(uint32_t rgb, float alpha = 1.f);

// The look of the overlays, so that an advert and the consent dialog read as part of the
// product they show up in. The product sets its own (ServiceRegistry::SetOverlayTheme); the
// defaults are a plain dark-and-white look.
struct OverlayButtonColors {
    glm::vec4 face;
    glm::vec4 lip;   // the darker edge under the face that makes it look raised
    glm::vec4 text;
};
struct OverlayTheme {
    glm::vec4 backdrop = Rgb(0x141A2E);  // behind an advert: opaque, nothing of the game shows
    std::string backdropSvg;             // a picture over it (asset path), the whole screen
    glm::vec4 caption = Rgb(0xC9CEE0);   // "Advertisement" on the backdrop
    glm::vec4 dimmer = Rgb(0x0B0E1A, 0.62f);  // behind the dialog
    glm::vec4 card = Rgb(0xFFFFFF);
    glm::vec4 cardLip = Rgb(0xD5D9E6);
    glm::vec4 ink = Rgb(0x1B2136);       // text on cards
    glm::vec4 inkSoft = Rgb(0x5B6278);   // secondary text on cards
    glm::vec4 link = Rgb(0x2F7DF6);
    glm::vec4 heading = Rgb(0x2F7DF6);   // the dialog's title ribbon
    OverlayButtonColors primary{Rgb(0x2F7DF6), Rgb(0x1A4FA8), Rgb(0xFFFFFF)};  // Close, Play
    glm::vec4 toggleOn = Rgb(0x34C46A);
    glm::vec4 toggleOff = Rgb(0xC4C8D4);
};

// A root canvas that lives through scene loads.
Entity& CreateOverlayCanvas(Engine& engine, const std::string& name, int sortOrder);
// Sets anchor, pivot, anchored position and size of an element (reference units).
void Place(Entity& e, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
Entity& CreateShape(Entity& parent, const std::string& name, glm::vec4 color, Image::Shape shape,
                    float cornerRadius = 24.f);
Entity& CreateText(Entity& parent, const std::string& name, const std::string& text, float fontSize,
                   glm::vec4 color, bool bold = false, UiAlign alignment = UiAlign::MiddleCenter);
// A raised pill button: the lip fills the rectangle, the face ("Face") sits on it a little
// higher, the caption ("Face/Text") on the face. Add a Button to the returned entity (its
// target graphic the face) to make it press; without one a press goes to what it lies on.
Entity& CreateRaisedButton(Entity& parent, const std::string& name, const OverlayButtonColors& colors,
                           const std::string& text, glm::vec2 size);

}  // namespace pel
