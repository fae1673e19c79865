#pragma once
// Small helpers for scene builders: a canvas root, and child elements that already carry their
// UiRect (and graphic). A child of a template is a template itself, so the same calls build
// templates.
//
//     Entity& root = CreateCanvas(scene.GetEngine(), "Hud", 10);
//     Entity& score = CreateLabel(root, "Score", "0", 96.f);
//     score.Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -60.f}, {600.f, 140.f});

#include <string>

#include <glm/glm.hpp>

#include "platform/core/entity.h"

namespace pel {

class Engine;

// A root entity with a Canvas (and a UiRect covering the screen).
Entity& CreateCanvas(Engine& engine, std::string name, int sortOrder = 0);
// A child with a UiRect (centred, 100 x 100 until you place it).
Entity& CreateUiElement(Entity& parent, std::string name);
// A child with a UiRect and an Image of that colour.
Entity& CreateImage(Entity& parent, std::string name, glm::vec4 color);
// A child with a UiRect and a Label.
Entity& CreateLabel(Entity& parent, std::string name, std::string text, float fontSize,
                    glm::vec4 color = {1.f, 1.f, 1.f, 1.f});

}  // namespace pel
