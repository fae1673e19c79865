#pragma once
// The product's colours: one bright, flat palette shared by the menu and every game's panels,
// so the bundle reads as one app. Games may add their own colours for their art.

#include <glm/glm.hpp>

namespace pel::palette {

constexpr glm::vec4 Rgb(int hex, float alpha = 1.f) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.f, static_cast<float>((hex >> 8) & 0xff) / 255.f,
            static_cast<float>(hex & 0xff) / 255.f, alpha};
}

// Buttons and accents.
constexpr glm::vec4 Green = Rgb(0x40c057);
constexpr glm::vec4 GreenDark = Rgb(0x2b8a3e);
constexpr glm::vec4 Blue = Rgb(0x339af0);
constexpr glm::vec4 BlueDark = Rgb(0x1864ab);
constexpr glm::vec4 Orange = Rgb(0xfd7e14);
constexpr glm::vec4 OrangeDark = Rgb(0xd9480f);
constexpr glm::vec4 Yellow = Rgb(0xfcc419);
constexpr glm::vec4 Red = Rgb(0xfa5252);
constexpr glm::vec4 RedDark = Rgb(0xc92a2a);
constexpr glm::vec4 Purple = Rgb(0x7950f2);
constexpr glm::vec4 PurpleDark = Rgb(0x5f3dc4);
constexpr glm::vec4 Teal = Rgb(0x20c997);
constexpr glm::vec4 Pink = Rgb(0xf06595);

// Surfaces and text.
constexpr glm::vec4 White = Rgb(0xffffff);
constexpr glm::vec4 Card = Rgb(0xfffdf7);
constexpr glm::vec4 CardLine = Rgb(0xe9ecef);
constexpr glm::vec4 Ink = Rgb(0x343a40);       // main text on light surfaces
constexpr glm::vec4 InkSoft = Rgb(0x868e96);   // secondary text
constexpr glm::vec4 Grey = Rgb(0xadb5bd);      // switched-off controls
constexpr glm::vec4 Dimmer = Rgb(0x10131a, 0.62f);  // behind a panel card
constexpr glm::vec4 Shade = Rgb(0x000000, 0.28f);   // round buttons over game art
constexpr glm::vec4 TextShadow = Rgb(0x000000, 0.35f);

}  // namespace pel::palette
