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

// A root canvas that lives through scene loads.
Entity& CreateOverlayCanvas(Engine& engine, const std::string& name, int sortOrder);
// Sets anchor, pivot, anchored position and size of an element (reference units).
void Place(Entity& e, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
Entity& CreateShape(Entity& parent, const std::string& name, glm::vec4 color, Image::Shape shape,
                    float cornerRadius = 24.f);
Entity& CreateText(Entity& parent, const std::string& name, const std::string& text, float fontSize,
                   glm::vec4 color, bool bold = false, UiAlign alignment = UiAlign::MiddleCenter);

}  // namespace pel
