#pragma once
// The interface system: every frame it lays out the active canvases, hands the frame's touches
// (with their finger ids; a mouse button is a touch too) to the elements, and after the world
// has been drawn it draws the canvases in sortOrder.
//
// Pointer rules: the element under a pointer is the topmost active raycast-target graphic
// (highest canvas sortOrder first, then the later in hierarchy order). A press goes to the
// nearest entity from that element up to its canvas that has a Button or PointerDownHandler;
// the nearest Button is the one a release over it again clicks. A press that lands on any
// element (a button, a panel, its dimmer, an overlay's backdrop) is taken from the game
// (Input::TakeTouch): the game sees nothing of it, its moves or its release. While an overlay
// holds the game (an advert) the interface still receives input, so the overlay's own buttons
// work.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/render/render_device.h"
#include "platform/ui/shape_textures.h"

namespace pel {

class Button;
class Canvas;
class EventSystem;
class Graphic;
class LayoutGroup;
class UiPainter;
class UiRect;

class UiSystem : public EngineSystem {
public:
    friend class UiPainter;
    // Draws above the world pass (RenderOrder::World, 100) and below the service overlays
    // (900s) and the final present.
    static constexpr int kOrder = 500;

    explicit UiSystem(Engine& engine) : engine_(engine) {}
    ~UiSystem() override;

    int Order() const override { return kOrder; }
    void AfterInput() override;
    void SystemTick(double realSeconds) override;
    void Render() override;
    void BackgroundChange(bool background) override;
    void AfterSceneLoad() override;

    // Canvases and event systems register themselves when they come to life.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(EventSystem& eventSystem);
    void Unregister(EventSystem& eventSystem);
    EventSystem* CurrentEventSystem() const;

    // Places every active canvas and its elements (done before dispatch and before drawing).
    void UpdateLayout();
    // The topmost raycast target at a screen point (pixels), or nullptr.
    Graphic* Raycast(glm::vec2 screenPoint);
    // See EventSystem::IsPointerOverElement.
    bool IsPointerOverElement(int pointerId);

    // For graphics while they draw.
    ShapeTextures& Shapes() { return shapes_; }
    // Output pixels per reference unit of the canvas being drawn.
    float CanvasPixelsPerUnit() const { return canvasPpu_; }

private:
    struct PointerState {
        int id = 0;
        glm::vec2 position{0.f};
        bool down = false;
        bool seen = false;
        Ref<Graphic> hit;       // the element under it at this frame's dispatch
        Ref<Button> pressed;    // the button its press started on
        bool pressedOver = false;
    };
    struct Element {
        Graphic* graphic;
        Canvas* canvas;
    };
    // What the interface needs of an entity, read again only when its components change (so a
    // steady frame does no type tests).
    struct Node {
        Ref<Entity> entity;
        size_t components = 0;
        Ref<Canvas> canvas;
        Ref<UiRect> rect;
        Ref<Button> button;
        bool hadCanvas = false, hadRect = false, hadButton = false;
        std::vector<Ref<Graphic>> graphics;
        std::vector<Ref<LayoutGroup>> layouts;
    };
    struct TargetTint {
        Graphic* graphic;
        glm::vec4 tint;
    };

    void Dispatch();
    void CollectElements();
    Node& NodeOf(Entity& e);
    void UpdateTree(Entity& e);
    void Collect(Entity& e, Canvas& canvas);
    void DrawTree(Entity& e, UiPainter& painter, float pressScale, glm::vec2 pressOffset, glm::vec4 tint,
                  float saturation);
    PointerState& State(int id);
    void Press(PointerState& s, glm::vec2 p);
    void Move(PointerState& s, glm::vec2 p);
    void Release(PointerState& s, glm::vec2 p, bool cancelled);
    void SetPressedOver(PointerState& s, bool over);
    Button* ClickTarget(Graphic* hit) const;
    void ApplySortedCanvases();

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::unordered_map<const Entity*, std::unique_ptr<Node>> nodes_;
    std::vector<Element> elements_;
    bool elementsStale_ = true;
    std::vector<PointerState> pointers_;
    std::vector<Touch> touchScratch_;
    std::vector<TargetTint> targetTints_;
    int64_t dispatchedFrame_ = -1;
    ShapeTextures shapes_;
    RenderDevice* device_ = nullptr;
    float canvasPpu_ = 1.f;
    glm::vec2 lastOutput_{0.f};
    std::vector<Vertex> vertexScratch_;
    std::vector<int> indexScratch_;
};

}  // namespace pel
