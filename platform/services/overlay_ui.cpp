/*
 * Wraps the general canvas, image and label builders with the settings that service overlays need,
 * returning the new entity so callers can position it with Place.
 */
#include "platform/services/overlay_ui.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"

namespace pel {

// Unpacks 0xRRGGBB into channels from 0 to 1: 0xFF8000 gives 1, about 0.502 and 0. Bits above the
// low 24 are ignored, so alpha comes only from the parameter.
glm::vec4 Rgb(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, alpha};
}

Entity& CreateOverlayCanvas(Engine& engine, const std::string& name, int sortOrder) {
    Entity& root = CreateCanvas(engine, name, sortOrder);
    root.Get<Canvas>()->fullScreen = true;  // an advert or a dialog covers the whole screen
    // Apply follows the fullScreen change so that it works from the new value.
    root.Get<Canvas>()->Apply();
    root.SurviveSceneLoads();
    return root;
}

void Place(Entity& e, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    // An entity without a UiRect is left as it is.
    if (auto* r = e.Get<UiRect>()) r->SetAnchored(anchor, pivot, position, size);
}

Entity& CreateShape(Entity& parent, const std::string& name, glm::vec4 color, Image::Shape shape, float cornerRadius) {
    Entity& e = CreateImage(parent, name, color);
    // Dereferenced unchecked: this relies on CreateImage having attached an Image.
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

}  // namespace pel
