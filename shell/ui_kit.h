#pragma once
// Building blocks for the menu and every game's interface, in one look: a canvas with its
// event system, labels, pressable pill and round buttons, and panels (a dimmed screen with a
// card and a coloured title ribbon). All sizes are reference units of the 1080 x 1920 canvas.
//
//     Entity& canvas = ui::AddCanvas(scene);
//     Button& play = ui::AddButton(scene, canvas, "Play", ui::styles::Primary(), "PLAY",
//                                  {560, 150}, {0, -300}, "shell/play.svg");
//     Label& title = ui::AddLabel(scene, canvas, "Title", "Lumberman", 120, palette::White,
//                                 {900, 160}, {0, 700});

#include <string>

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shell/palette.h"

namespace pel::ui {

struct ButtonStyle {
    glm::vec4 face = palette::Green;
    glm::vec4 lip = palette::GreenDark;  // the darker edge under the face that makes it look raised
    glm::vec4 text = palette::White;
};

namespace styles {
inline ButtonStyle Primary() { return {palette::Green, palette::GreenDark, palette::White}; }
inline ButtonStyle Secondary() { return {palette::Blue, palette::BlueDark, palette::White}; }
inline ButtonStyle Accent() { return {palette::Orange, palette::OrangeDark, palette::White}; }
inline ButtonStyle Fun() { return {palette::Purple, palette::PurpleDark, palette::White}; }
inline ButtonStyle Light() { return {palette::White, palette::CardLine, palette::Ink}; }
// What cannot be taken back (resetting progress).
inline ButtonStyle Danger() { return {palette::Red, palette::RedDark, palette::White}; }
// A translucent dark disc for icon buttons over game art (pause).
inline ButtonStyle OverArt() { return {palette::Shade, palette::Rgb(0x000000, 0.f), palette::White}; }
}  // namespace styles

// The scene's canvas (scaled from 1080 x 1920) and, beside it, the scene's event system.
Entity& AddCanvas(SceneBuilder& scene, const std::string& name = "Canvas", int sortOrder = 0);

// An interface entity under `parent` with its rectangle centred on the parent's centre plus
// `offset`.
Entity& AddElement(SceneBuilder& scene, Entity& parent, const std::string& name, glm::vec2 size,
                   glm::vec2 offset = {0.f, 0.f});
// The same, placed by anchor and pivot (0..1 of the parent / of itself).
Entity& AddAnchored(SceneBuilder& scene, Entity& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size);

Label& AddLabel(SceneBuilder& scene, Entity& parent, const std::string& name, const std::string& text,
                float fontSize, glm::vec4 color, glm::vec2 size, glm::vec2 offset = {0.f, 0.f}, bool bold = true);
// A flat or rounded coloured shape, or an SVG picture when `svg` is set.
Image& AddImage(SceneBuilder& scene, Entity& parent, const std::string& name, glm::vec4 color, glm::vec2 size,
                glm::vec2 offset = {0.f, 0.f}, const std::string& svg = "");

// A raised pill button with a text and an optional SVG icon left of it. The Button sits on the
// returned entity; its face is the child "Face", its text the child "Face/Text".
Button& AddButton(SceneBuilder& scene, Entity& parent, const std::string& name, const ButtonStyle& style,
                  const std::string& text, glm::vec2 size, glm::vec2 offset = {0.f, 0.f},
                  const std::string& icon = "");
// A round button showing an icon, placed by anchor (0..1 of the parent) and position.
Button& AddRoundButton(SceneBuilder& scene, Entity& parent, const std::string& name, const ButtonStyle& style,
                       const std::string& icon, float diameter, glm::vec2 anchor = {0.5f, 0.5f},
                       glm::vec2 position = {0.f, 0.f});
// The text label of a button made by AddButton (nullptr for round buttons).
Label* ButtonText(Button& button);

// A panel: an inactive full-screen dimmer that catches every touch, holding a card with a
// coloured title ribbon. Add the panel's contents to `card`.
struct Panel {
    Entity* panel = nullptr;   // switch this on and off
    Entity* card = nullptr;
    Label* title = nullptr;
};
Panel AddPanel(SceneBuilder& scene, Entity& canvas, const std::string& name, const std::string& title,
               glm::vec4 accent, glm::vec2 cardSize);

}  // namespace pel::ui
