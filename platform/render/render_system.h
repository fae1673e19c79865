#pragma once
// World drawing: clears with the main camera's background colour and draws the renderers
// through the main camera. Later systems draw on top by their Order (the interface, then
// overlays), and the present step shows the frame after all of them.

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_batch.h"
#include "platform/render/render_assets.h"

namespace pel {

class Camera;
class Renderer;
class MeshRenderer;
struct MeshFace;

// Render() order of the drawing systems: the world first, then the interface (UiSystem, 500),
// the service overlays (900s), and the present step last.
namespace RenderOrder {
constexpr int World = 100;
constexpr int Present = 1000000;
}  // namespace RenderOrder

class RenderSystem : public EngineSystem {
public:
    // Cleared to this when no camera is live.
    static constexpr glm::vec4 kNoCameraColor{0.05f, 0.05f, 0.07f, 1.f};

    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    int Order() const override { return RenderOrder::World; }
    void Render() override;
    void AfterSceneLoad() override;
    // Starts the plan's art at its sizes (RenderAssets::Prepare), unless a load is already due in
    // this frame.
    void PrepareScene(int index, const ScenePlan& plan) override;

    RenderAssets& Assets() { return assets_; }
    Camera* MainCamera() const;
    // The device of this run (nullptr when the backend has none).
    RenderDevice* Device() const { return engine_.GetBackend().Renderer(); }

    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    void AddRenderer(Renderer& r);
    void RemoveRenderer(Renderer& r);

    // Triangles handed to the device in the last drawn frame.
    size_t LastFrameTriangles() const { return lastTriangles_; }
    // The renderers in the order the last frame drew them (tests).
    const std::vector<Renderer*>& LastDrawOrder() const { return drawn_; }

private:
    Engine& engine_;
    RenderAssets assets_;
    DrawBatch batch_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Renderer*> back_, front_, drawn_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<MeshFace> faces_;
    uint64_t nextOrder_ = 0;
    size_t lastTriangles_ = 0;
    int lastScene_ = -1;  // the scene of the last load
    std::vector<PlannedArt> learned_;
};

// Shows the frame once every system has drawn.
class PresentSystem : public EngineSystem {
public:
    explicit PresentSystem(Engine& engine) : engine_(engine) {}
    int Order() const override { return RenderOrder::Present; }
    void Render() override;

private:
    Engine& engine_;
};

}  // namespace pel
