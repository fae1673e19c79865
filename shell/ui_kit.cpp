/*
 * Builds the shared interface pieces as small entity trees while a scene is being put together,
 * and keeps no state of its own. AddElement and AddAnchored create a child entity with its
 * rectangle, and the labels, images, buttons and panels are made on top of these. Both button
 * kinds go through AddFace, which puts the lip on the button's own entity and the face in a child
 * named Face, with the icon and text below that. ButtonText finds the text again by those child
 * names.
 */
#include "shell/ui_kit.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"

namespace pel::ui {

// Makes an EventSystem on each call, so a scene that calls this twice gets two of them.
Entity& AddCanvas(SceneBuilder& scene, const std::string& name, int sortOrder) {
    auto& canvas = scene.Create(name);
    canvas.Add<Canvas>().sortOrder = sortOrder;
    scene.Create("EventSystem").Add<EventSystem>();
    return canvas;
}

Entity& AddElement(SceneBuilder& scene, Entity& parent, const std::string& name, glm::vec2 size, glm::vec2 offset) {
    auto& e = scene.Create(name, &parent);
    e.Add<UiRect>().SetCentered(size, offset);
    return e;
}

// Anchor is a point of the parent, pivot the point of the element laid on it, and position the
// shift between them: {0, 0.5}, {0, 0.5} and {36, 0} put the left edge 36 units inside the
// parent's left edge, halfway up.
Entity& AddAnchored(SceneBuilder& scene, Entity& parent, const std::string& name, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& e = scene.Create(name, &parent);
    e.Add<UiRect>().SetAnchored(anchor, pivot, position, size);
    return e;
}

Label& AddLabel(SceneBuilder& scene, Entity& parent, const std::string& name, const std::string& text,
                float fontSize, glm::vec4 color, glm::vec2 size, glm::vec2 offset, bool bold) {
    auto& e = AddElement(scene, parent, name, size, offset);
    return e.Add<Label>([&](Label& l) {
        l.text = text;
        l.fontSize = fontSize;
        l.color = color;
        l.bold = bold;
        l.bestFit = true;
        l.minFontSize = fontSize * 0.5f;
    });
}

Image& AddImage(SceneBuilder& scene, Entity& parent, const std::string& name, glm::vec4 color, glm::vec2 size,
                glm::vec2 offset, const std::string& svg) {
    auto& e = AddElement(scene, parent, name, size, offset);
    return e.Add<Image>([&](Image& i) {
        i.color = color;
        i.svg = svg;
        // Follows the svg passed here: a flat shape fills its rectangle, and a caller that sets
        // svg later leaves this off unless it sets it too.
        i.preserveAspect = !svg.empty();
        // Takes no touches, so a picture laid over a button does not get in the way of the press.
        i.raycastTarget = false;
    });
}

namespace {
// The raised look: the lip fills the button's rectangle, the face sits on it, a little higher.
Image& AddFace(SceneBuilder& scene, Entity& button, const ButtonStyle& style, float lipHeight, Image::Shape shape,
               float radius) {
    button.Add<Image>([&](Image& lip) {
        lip.shape = shape;
        lip.cornerRadius = radius;
        lip.color = style.lip;
        // A fully transparent lip, as in styles::OverArt, casts no shadow either.
        lip.shadow = style.lip.a > 0.f;
        lip.shadowOffset = {0.f, -8.f};
        lip.shadowBlur = 14.f;
    });
    auto& face = scene.Create("Face", &button);
    // The order is left, bottom, right, top, so only the bottom is pulled in, and the lip shows
    // below the face.
    face.Add<UiRect>().SetStretch(0.f, lipHeight, 0.f, 0.f);
    return face.Add<Image>([&](Image& f) {
        f.shape = shape;
        f.cornerRadius = radius;
        f.color = style.face;
    });
}
}  // namespace

Button& AddButton(SceneBuilder& scene, Entity& parent, const std::string& name, const ButtonStyle& style,
                  const std::string& text, glm::vec2 size, glm::vec2 offset, const std::string& icon) {
    auto& e = AddElement(scene, parent, name, size, offset);
    // Nine percent of the height, kept within 6 to 14: a 150 high button gets 13.5, a 60 high one
    // 6 instead of 5.4.
    const float lip = std::clamp(size.y * 0.09f, 6.f, 14.f);
    Image& face = AddFace(scene, e, style, lip, Image::Shape::RoundedRect, (size.y - lip) * 0.5f);
    Entity& faceEntity = face.GetEntity();
    const float faceHeight = size.y - lip;
    float textLeft = faceHeight * 0.35f;
    if (!icon.empty()) {
        const float iconSize = faceHeight * 0.56f;
        auto& iconEntity = AddAnchored(scene, faceEntity, "Icon", {0.f, 0.5f}, {0.f, 0.5f},
                                       {faceHeight * 0.34f, 0.f}, {iconSize, iconSize});
        iconEntity.Add<Image>([&](Image& i) {
            i.svg = icon;
            i.color = style.text;
            i.preserveAspect = true;
            i.raycastTarget = false;
        });
        // With an icon the shares add up to one (0.34 + 0.56 + 0.1), so the text starts one face
        // height in: 136.5 units for a 150 high button.
        textLeft = faceHeight * 0.34f + iconSize + faceHeight * 0.1f;
    }
    // ButtonText looks this entity up by name; renaming it or Face makes that return nullptr.
    auto& textEntity = scene.Create("Text", &faceEntity);
    textEntity.Add<UiRect>().SetStretch(textLeft, 0.f, faceHeight * 0.35f, 0.f);
    textEntity.Add<Label>([&](Label& l) {
        l.text = text;
        l.fontSize = faceHeight * 0.46f;
        l.bold = true;
        l.color = style.text;
        l.bestFit = true;
        l.minFontSize = faceHeight * 0.25f;
        l.wrap = false;
    });
    auto& button = e.Add<Button>();
    button.targetGraphic = face;
    return button;
}

Button& AddRoundButton(SceneBuilder& scene, Entity& parent, const std::string& name, const ButtonStyle& style,
                       const std::string& icon, float diameter, glm::vec2 anchor, glm::vec2 position) {
    auto& e = AddAnchored(scene, parent, name, anchor, {0.5f, 0.5f}, position, {diameter, diameter});
    // A transparent lip gets no height, so the face fills the whole disc; otherwise a diameter of
    // 124 gives 8.68.
    const float lip = style.lip.a > 0.f ? std::clamp(diameter * 0.07f, 5.f, 12.f) : 0.f;
    Image& face = AddFace(scene, e, style, lip, Image::Shape::Circle, 0.f);
    const float iconSize = (diameter - lip) * 0.52f;
    auto& iconEntity = AddElement(scene, face.GetEntity(), "Icon", {iconSize, iconSize});
    iconEntity.Add<Image>([&](Image& i) {
        i.svg = icon;
        i.color = style.text;
        i.preserveAspect = true;
        i.raycastTarget = false;
    });
    auto& button = e.Add<Button>();
    button.targetGraphic = face;
    return button;
}

Label* ButtonText(Button& button) {
    Entity* text = button.GetEntity().FindDescendant("Face/Text");
    return text ? text->Get<Label>() : nullptr;
}

Panel AddPanel(SceneBuilder& scene, Entity& canvas, const std::string& name, const std::string& title,
               glm::vec4 accent, glm::vec2 cardSize) {
    Panel p;
    auto& panel = scene.Create(name, &canvas);
    panel.Add<UiRect>().SetStretch();
    panel.Add<Image>([](Image& dimmer) {
        dimmer.color = palette::Dimmer;
        dimmer.fillScreen = true;  // beside the play area too, and catches every touch there
    });
    // Starts switched off; the owner opens it with SetActive(true), as TrophyCard::Show does.
    panel.SetActive(false);
    p.panel = &panel;

    auto& card = AddElement(scene, panel, "Card", cardSize, {0.f, 0.f});
    card.Add<Image>([](Image& i) {
        i.shape = Image::Shape::RoundedRect;
        i.cornerRadius = 56.f;
        i.color = palette::Card;
        i.shadow = true;
        i.shadowOffset = {0.f, -18.f};
        i.shadowBlur = 30.f;
        i.shadowColor = palette::Rgb(0x000000, 0.35f);
    });
    p.card = &card;

    // Narrow enough that its round end clears a close button on the card's corner.
    auto& ribbon = AddAnchored(scene, card, "Ribbon", {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f},
                               {cardSize.x * 0.78f, 170.f});
    // Pivoted on its middle at the card's top edge, the ribbon stands 85 units above the card and
    // hangs 85 into it, which contents placed from the top have to clear.
    ribbon.Add<Image>([&](Image& i) {
        i.shape = Image::Shape::RoundedRect;
        i.cornerRadius = 85.f;
        i.color = accent;
        i.shadow = true;
        i.shadowOffset = {0.f, -8.f};
        i.shadowBlur = 12.f;
        i.raycastTarget = false;
    });
    p.title = &AddLabel(scene, ribbon, "Title", title, 92.f, palette::White, {cardSize.x * 0.70f, 150.f});
    p.title->shadow = true;
    p.title->shadowColor = palette::TextShadow;
    return p;
}

}  // namespace pel::ui
