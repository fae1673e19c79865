/*
 * Builds interface entities: a root goes through the engine, a child through its parent's engine,
 * and image and label children start as plain elements. Each call returns the new entity, to be
 * placed through its UiRect.
 */
#include "platform/ui/ui_build.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"

namespace pel {

Entity& CreateCanvas(Engine& engine, std::string name, int sortOrder) {
    Entity& e = engine.CreateEntity(std::move(name));
    // The Canvas goes on first, so a sync of the UiRect finds it.
    e.Add<Canvas>().sortOrder = sortOrder;
    e.Add<UiRect>();
    return e;
}

Entity& CreateUiElement(Entity& parent, std::string name) {
    Entity& e = parent.GetEngine().CreateEntity(std::move(name), &parent);
    e.Add<UiRect>();
    return e;
}

Entity& CreateImage(Entity& parent, std::string name, glm::vec4 color) {
    Entity& e = CreateUiElement(parent, std::move(name));
    e.Add<Image>().color = color;
    return e;
}

Entity& CreateLabel(Entity& parent, std::string name, std::string text, float fontSize, glm::vec4 color) {
    Entity& e = CreateUiElement(parent, std::move(name));
    Label& l = e.Add<Label>();
    l.text = std::move(text);
    l.fontSize = fontSize;
    l.color = color;
    return e;
}

}  // namespace pel
