#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/play_area.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"

namespace pel {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    renderers_.reserve(512);
    back_.reserve(128);
    front_.reserve(512);
    drawn_.reserve(512);
    faces_.reserve(1024);
}

RenderSystem::~RenderSystem() {
    if (RenderDevice* d = Device()) assets_.Release(*d);
}

// The first active main camera in registration order wins; null when there is none.
Camera* RenderSystem::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->isMain && c->Alive() && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

void RenderSystem::AddCamera(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderSystem::RemoveCamera(Camera& c) { std::erase(cameras_, &c); }

void RenderSystem::AddRenderer(Renderer& r) {
    if (std::find(renderers_.begin(), renderers_.end(), &r) != renderers_.end()) return;
    // Numbers are not reused: a renderer removed and added again draws after others of equal
    // sortingOrder.
    r.creationOrder_ = nextOrder_++;
    renderers_.push_back(&r);
}

void RenderSystem::RemoveRenderer(Renderer& r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), &r);
    if (it == renderers_.end()) return;
    *it = renderers_.back();  // the draw order comes from sorting, not from this list
    renderers_.pop_back();
}

void RenderSystem::AfterSceneLoad() {
    const int scene = engine_.ActiveSceneIndex();
    if (RenderDevice* d = Device()) assets_.Sweep(*d, scene == lastScene_, scene);
    lastScene_ = scene;
}

void RenderSystem::PrepareScene(int index, const ScenePlan& plan) {
    // A load asked for in this frame draws the scene's first frame right after it is built, and
    // frees the large art of the scene left behind first: started now, the two would be held at
    // once for nothing gained.
    if (engine_.SceneLoadPending()) return;
    if (RenderDevice* d = Device(); d && !plan.art.empty()) assets_.Prepare(*d, plan.art, index);
}

void RenderSystem::Render() {
    RenderDevice* device = Device();
    if (!device) return;
    assets_.BeginFrame(*device);
    const glm::ivec2 out = device->OutputSize();
    if (assets_.TakeLearned(learned_)) engine_.Plans().LearnArt(lastScene_, engine_.ActiveSceneName(), out, std::move(learned_));
    Camera* camera = MainCamera();
    device->BeginFrame(camera ? camera->backgroundColor : kNoCameraColor);
    drawn_.clear();
    lastTriangles_ = 0;
    if (!camera) return;

    back_.clear();
    front_.clear();
    meshes_.clear();
    for (Renderer* r : renderers_) {
        if (!r->Alive() || !r->IsActiveAndEnabled()) continue;
        if (r->IsMesh()) meshes_.push_back(static_cast<MeshRenderer*>(r));
        else (r->sortingOrder < 0 ? back_ : front_).push_back(r);
    }
    auto byOrder = [](const Renderer* a, const Renderer* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->creationOrder_ < b->creationOrder_;
    };
    std::sort(back_.begin(), back_.end(), byOrder);
    std::sort(front_.begin(), front_.end(), byOrder);
    std::sort(meshes_.begin(), meshes_.end(), byOrder);

    batch_.Begin(*device);
    batch_.ResetCount();
    RenderContext ctx{*device, assets_, batch_, camera->View(glm::vec2(out))};
    // A camera with a playfield shows the world over the whole screen; the backdrop layers
    // that span the playfield are carried on to the screen's edges. Without one, a screen wider
    // than the play area shows the backdrop over the whole screen and the game inside the play
    // area only (what lies beyond it stays hidden).
    const bool playfield = camera->HasPlayfield();
    const bool column = !playfield && PlayAreaNarrowerThanScreen(out);
    const ScreenArea area = PlayArea(out);
    if ((column || playfield) && ctx.view.orthographic && out.x > 0) {
        // In the camera's view plane: x from the camera's axis.
        const float halfW = ctx.view.HalfExtents(0.f).x;
        const float perPixel = 2.f * halfW / static_cast<float>(out.x);
        ctx.extendBackdrop = true;
        ctx.perPixel = perPixel;
        ctx.screenX = {-halfW, halfW};
        if (playfield) ctx.playAreaX = {-camera->playfield.x * 0.5f, camera->playfield.x * 0.5f};
        else ctx.playAreaX = {-halfW + area.x * perPixel, -halfW + (area.x + area.width) * perPixel};
    }
    for (Renderer* r : back_) {
        r->Draw(ctx);
        drawn_.push_back(r);
    }
    const ClipRect playClip{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                            static_cast<int>(area.height)};
    bool clipped = false;
    auto clipTo = [&](bool toPlayArea) {
        if (!column || clipped == toPlayArea) return;
        batch_.Flush();
        if (toPlayArea) device->SetClip(playClip);
        else device->SetClip(std::nullopt);
        clipped = toPlayArea;
    };
    clipTo(true);
    if (!meshes_.empty()) {
        faces_.clear();
        for (MeshRenderer* m : meshes_) {
            m->CollectFaces(ctx.view, faces_);
            drawn_.push_back(m);
        }
        // Painter's order: farthest first.
        std::sort(faces_.begin(), faces_.end(), [](const MeshFace& a, const MeshFace& b) {
            return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
        });
        for (const MeshFace& f : faces_) batch_.Triangle(0, f.p[0], f.p[1], f.p[2], f.color);
    }
    for (Renderer* r : front_) {
        clipTo(!r->beyondPlayArea);
        r->Draw(ctx);
        drawn_.push_back(r);
    }
    batch_.Flush();
    clipTo(false);
    lastTriangles_ = batch_.TrianglesSubmitted();
}

void PresentSystem::Render() {
    RenderDevice* d = engine_.GetBackend().Renderer();
    if (!d) return;
    d->Present();
    // Every system has drawn: the pictures this frame did not draw may go.
    if (RenderSystem* r = engine_.FindSystem<RenderSystem>()) r->Assets().EndFrame(*d);
}

}  // namespace pel
