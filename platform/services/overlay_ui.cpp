/*
 * Composes the overlay parts from the general interface builders: each helper creates an entity,
 * then adjusts the component it carries. Entities come back by reference so that callers can place
 * them or nest more inside. The raised button nests its caption in a face and the face in a lip,
 * with the proportions taken from the requested height.
 */
#include "platform/services/overlay_ui.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"

namespace pel {

// Splits 0xRRGGBB into channels from 0 to 1: 0x2F7DF6 gives 47, 125 and 246 over 255. Bits above
// the low 24 are ignored, so opacity comes only from `alpha`.
glm::vec4 Rgb(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, alpha};
}

Entity& CreateOverlayCanvas(Engine& engine, const std::string& name, int sortOrder) {
    Entity& root = CreateCanvas(engine, name, sortOrder);
    root.Get<Canvas>()->fullScreen = true;  // an advert or a dialog covers the whole screen
    root.Get<Canvas>()->Apply();
    root.SurviveSceneLoads();
    return root;
}

void Place(Entity& e, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    // An entity without a UiRect is left unchanged.
    if (auto* r = e.Get<UiRect>()) r->SetAnchored(anchor, pivot, position, size);
}

Entity& CreateShape(Entity& parent, const std::string& name, glm::vec4 color, Image::Shape shape, float cornerRadius) {
    Entity& e = CreateImage(parent, name, color);
    Image& image = *e.Get<Image>();
    image.shape = shape;
    image.cornerRadius = cornerRadius;
    return e;
}

Entity& CreateText(Entity& parent, const std::string& name, const std::string& text, float fontSize, glm::vec4 color,
                   bool bold, UiAlign alignment) {
    Entity& e = CreateLabel(parent, name, text, fontSize, color);
    Label& label = *e.Get<Label>();
    label.bold = bold;
    label.alignment = alignment;
    return e;
}

Entity& CreateRaisedButton(Entity& parent, const std::string& name, const OverlayButtonColors& colors,
                           const std::string& text, glm::vec2 size) {
    // The lip is 9% of the height, held between 6 and 14: height 100 gives 9, 40 gives 6, 200
    // gives 14.
    const float lip = std::clamp(size.y * 0.09f, 6.f, 14.f);
    // Half the face height rounds its ends fully: height 100 with lip 9 gives 45.5.
    const float radius = (size.y - lip) * 0.5f;
    Entity& e = CreateShape(parent, name, colors.lip, Image::Shape::RoundedRect, radius);
    Image& lipImage = *e.Get<Image>();
    lipImage.shadow = true;
    lipImage.shadowOffset = {0.f, -8.f};
    lipImage.shadowBlur = 14.f;
    Place(e, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size);
    Entity& face = CreateShape(e, "Face", colors.face, Image::Shape::RoundedRect, radius);
    // The inset by the lip leaves a strip of the lip colour showing under the face.
    face.Get<UiRect>()->SetStretch(0.f, lip, 0.f, 0.f);
    Entity& caption = CreateText(face, "Text", text, (size.y - lip) * 0.46f, colors.text, true);
    // The side insets keep the caption clear of the rounded ends.
    caption.Get<UiRect>()->SetStretch(radius * 0.7f, 0.f, radius * 0.7f, 0.f);
    Label& label = *caption.Get<Label>();
    label.wrap = false;
    label.bestFit = true;
    // For a face 91 high, the caption's nominal size is about 41.9 and its minimum 22.75.
    label.minFontSize = (size.y - lip) * 0.25f;
    return e;
}

}  // namespace pel
