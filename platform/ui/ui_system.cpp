/*
 * Runs the interface for each frame: it lays out canvases, turns touches into presses and clicks,
 * and draws the elements. Dispatch and Render both start with UpdateLayout, which sorts the active
 * canvases into sorted_ and brings rectangles up to date from parent to child. Dispatch then
 * flattens the trees into elements_, in drawing order, and Raycast searches that list from the
 * back, so what is drawn last is hit first. Presses live in pointers_ from touch down to release,
 * and a click needs both ends on the same button. The tree walks share the nodes_ cache of each
 * entity's components, so new kinds of component have to be added in NodeOf.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_rect.h"

namespace pel {

// Render sets device_, so when nothing was ever drawn there are no textures to free. Otherwise the
// device has to outlive this object, because the shape textures are released on it here.
UiSystem::~UiSystem() {
    if (!device_) return;
    shapes_.Release(*device_);
}

// Registration ------------------------------------------------------------------------------

void UiSystem::Register(Canvas& canvas) {
    for (auto& c : canvases_)
        if (c.Get() == &canvas) return;
    // The hit list was built without this canvas, so the next Raycast has to rebuild it.
    canvases_.emplace_back(canvas);
    elementsStale_ = true;
}

void UiSystem::Unregister(Canvas& canvas) {
    // References whose canvas is already gone are dropped in the same pass.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.Empty() || c.Get() == &canvas; });
    elementsStale_ = true;
}

void UiSystem::Register(EventSystem& es) {
    for (auto& e : eventSystems_)
        if (e.Get() == &es) return;
    eventSystems_.emplace_back(es);
}

void UiSystem::Unregister(EventSystem& es) {
    std::erase_if(eventSystems_, [&](const Ref<EventSystem>& e) { return e.Empty() || e.Get() == &es; });
}

// The first registered event system that is active and enabled wins; null when there is none.
EventSystem* UiSystem::CurrentEventSystem() const {
    for (auto& e : eventSystems_)
        if (e && e->IsActiveAndEnabled()) return e.Get();
    return nullptr;
}

// Layout ------------------------------------------------------------------------------------

void UiSystem::ApplySortedCanvases() {
    // Dead references go first because the loop below dereferences the rest unchecked. The sort
    // swaps only on a strictly greater sortOrder, so equal canvases stay in registration order:
    // orders 10, 0, 10 become 0, then the first 10, then the second.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c.Empty(); });
    sorted_.clear();
    for (auto& c : canvases_)
        if (c->IsActiveAndEnabled()) sorted_.push_back(c.Get());
    // Insertion sort: stable, allocation-free, and there are only a few canvases.
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j - 1]->sortOrder > sorted_[j]->sortOrder; --j)
            std::swap(sorted_[j - 1], sorted_[j]);
}

// Returns the cached components of an entity, looking them up again when they may have changed.
// Nodes are held by pointer, so a Node& stays good while recursion adds entries to the map.
UiSystem::Node& UiSystem::NodeOf(Entity& e) {
    std::unique_ptr<Node>& slot = nodes_[&e];
    if (slot) {
        Node& n = *slot;
        // The map is keyed by address, which a new entity can reuse, so the node's own reference
        // must still lead to this entity. The component count alone misses one removed and another
        // added; the had flags and the graphics and layouts checks catch that, since the removed
        // one's reference is then empty.
        bool fresh = n.entity.Get() == &e && n.components == e.Components().size() &&
                     n.hadCanvas == static_cast<bool>(n.canvas) && n.hadRect == static_cast<bool>(n.rect) &&
                     n.hadButton == static_cast<bool>(n.button);
        for (auto& g : n.graphics) fresh = fresh && g;
        for (auto& l : n.layouts) fresh = fresh && l;
        if (fresh) return n;
    } else {
        slot = std::make_unique<Node>();
    }
    Node& n = *slot;
    n.entity = e;
    n.components = e.Components().size();
    n.canvas.Reset();
    n.rect.Reset();
    n.button.Reset();
    n.graphics.clear();
    n.layouts.clear();
    for (auto& comp : e.Components()) {
        Component* c = comp.get();
        if (!c->Alive()) continue;
        // The first UiRect and the first Button count, while graphics and layouts are all kept in
        // component order, which is also the order graphics draw in.
        if (auto* cv = dynamic_cast<Canvas*>(c)) n.canvas = cv;
        else if (auto* r = dynamic_cast<UiRect*>(c); r && n.rect.Empty()) n.rect = r;
        else if (auto* b = dynamic_cast<Button*>(c); b && n.button.Empty()) n.button = b;
        else if (auto* g = dynamic_cast<Graphic*>(c)) n.graphics.emplace_back(g);
        else if (auto* l = dynamic_cast<LayoutGroup*>(c)) n.layouts.emplace_back(l);
    }
    n.hadCanvas = static_cast<bool>(n.canvas);
    n.hadRect = static_cast<bool>(n.rect);
    n.hadButton = static_cast<bool>(n.button);
    return n;
}

void UiSystem::AfterSceneLoad() {
    // Forget the entities of the old scene.
    std::erase_if(nodes_, [](const auto& kv) { return kv.second->entity.Empty(); });
    shapes_.SceneLoaded(engine_.ActiveSceneIndex());
}

// SyncFromParent trusts the parent to be current, so the order is fixed: this rectangle, then its
// layout groups, then the children. Unlike Collect and DrawTree, the walk also enters children
// that have a canvas of their own.
void UiSystem::UpdateTree(Entity& e) {
    Node& n = NodeOf(e);
    if (n.rect) n.rect->SyncFromParent();
    for (size_t i = 0; i < n.layouts.size(); ++i)
        if (LayoutGroup* l = n.layouts[i].Get()) l->RebuildIfChanged();
    // Children may add nodes (and move the map's entries, not the nodes).
    const auto& children = e.Children();
    for (size_t i = 0; i < children.size(); ++i)
        if (Entity* c = children[i]; c->Alive() && c->ActiveSelf()) UpdateTree(*c);
}

void UiSystem::UpdateLayout() {
    ApplySortedCanvases();
    for (Canvas* c : sorted_) {
        c->Apply();
        UpdateTree(c->GetEntity());
    }
    // Entities destroyed during a scene leave their nodes behind; a large table is swept of them
    // here.
    if (nodes_.size() > 4096) AfterSceneLoad();
}

void UiSystem::Collect(Entity& e, Canvas& canvas) {
    Node& n = NodeOf(e);
    for (auto& g : n.graphics)
        if (g) elements_.push_back({g.Get(), &canvas});
    // A nested canvas is left out because it has its own place in sorted_; collecting it here too
    // would list its graphics twice and ignore its sortOrder. If it is disabled, its subtree is
    // not listed at all.
    for (Entity* child : e.Children())
        if (child->Alive() && child->ActiveSelf() && !NodeOf(*child).hadCanvas) Collect(*child, canvas);
}

void UiSystem::CollectElements() {
    elements_.clear();
    for (Canvas* c : sorted_)
        if (c->Alive() && c->GetEntity().ActiveInHierarchy()) Collect(c->GetEntity(), *c);
    elementsStale_ = false;
}

Graphic* UiSystem::Raycast(glm::vec2 p) {
    // Game code run by a click or a pointer-down may have changed the trees since the list was
    // built.
    if (elementsStale_) {
        ApplySortedCanvases();
        CollectElements();
    }
    for (size_t i = elements_.size(); i-- > 0;) {
        const Element& el = elements_[i];
        Graphic* g = el.graphic;
        // Elements can be switched off after the list was built, so their state is tested again at
        // the time of the hit.
        if (!g->Alive() || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (!el.canvas->Alive() || !el.canvas->IsActiveAndEnabled()) continue;
        if (g->HitTest(p)) return g;
    }
    return nullptr;
}

// Pointer dispatch --------------------------------------------------------------------------

UiSystem::PointerState& UiSystem::State(int id) {
    for (auto& s : pointers_)
        if (s.id == id) return s;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

// Finds the button a hit belongs to, going up no further than the nearest canvas, whose own entity
// is still tested. A disabled component is passed over, but a button with interactable false is
// returned, so it shields any button above it; callers test interactable themselves.
Button* UiSystem::ClickTarget(Graphic* hit) const {
    if (!hit) return nullptr;
    for (Entity* e = &hit->GetEntity(); e; e = e->Parent()) {
        if (auto* b = e->Get<Button>(); b && b->IsActiveAndEnabled()) return b;
        if (e->Get<Canvas>()) break;
    }
    return nullptr;
}

// pressedBy_ counts the pointers holding a button down while over it: two fingers make 2, and one
// sliding off leaves 1. The count changes only when `over` does, so each increment is matched by
// one decrement.
void UiSystem::SetPressedOver(PointerState& s, bool over) {
    if (!s.pressed || s.pressedOver == over) {
        s.pressedOver = over;
        return;
    }
    s.pressed->pressedBy_.value += over ? 1 : -1;
    s.pressedOver = over;
}

void UiSystem::Press(PointerState& s, glm::vec2 p) {
    s.down = true;
    s.position = p;
    Graphic* hit = Raycast(p);
    s.hit = hit;
    // This must come before the reset, as the old button's count is reached through s.pressed.
    SetPressedOver(s, false);
    s.pressed.Reset();
    if (!hit) return;
    // A press on the interface is the interface's alone: the game never sees it.
    engine_.GetInput().TakeTouch(s.id);
    if (Button* b = ClickTarget(hit); b && b->interactable) {
        s.pressed = b;
        SetPressedOver(s, true);
        if (b->pressListener_.value) {
            auto fn = b->pressListener_.value;  // the callback may replace itself
            fn();
        }
    }
    // Pointer-down goes to the nearest entity that handles presses at all.
    PointerEventData data{s.id, p, Ref<Entity>(hit->GetEntity())};
    for (Entity* e = &hit->GetEntity(); e; e = e->Parent()) {
        bool handles = false;
        for (auto& comp : e->Components()) {
            if (!comp->Alive() || !comp->IsActiveAndEnabled()) continue;
            // Any active button ends the walk, even one with interactable false, so handlers
            // further up do not get this press.
            if (dynamic_cast<Button*>(comp.get())) handles = true;
            if (auto* h = dynamic_cast<PointerDownHandler*>(comp.get())) {
                handles = true;
                h->Dispatch(data);
                elementsStale_ = true;
            }
        }
        if (handles || e->Get<Canvas>()) break;
    }
}

void UiSystem::Move(PointerState& s, glm::vec2 p) {
    s.position = p;
    // Sliding off the button lifts its pressed state and sliding back restores it; the press
    // itself stays with the button until release.
    if (s.pressed) SetPressedOver(s, ClickTarget(Raycast(p)) == s.pressed.Get());
}

void UiSystem::Release(PointerState& s, glm::vec2 p, bool cancelled) {
    s.down = false;
    s.position = p;
    // The button is remembered and let go before Click runs, so the callback finds the pointer
    // already released.
    Ref<Button> pressed = s.pressed;
    SetPressedOver(s, false);
    s.pressed.Reset();
    if (cancelled) return;
    Graphic* hit = Raycast(p);
    s.hit = hit;
    // Pressing one button and releasing over another clicks neither. interactable is read again
    // because it may have changed during the hold.
    if (pressed && ClickTarget(hit) == pressed.Get() && pressed->interactable) {
        pressed->Click();
        elementsStale_ = true;
    }
}

void UiSystem::Dispatch() {
    // AfterInput and SystemTick can both get here in one frame; only the first call does the work,
    // so a touch is not handled twice.
    if (dispatchedFrame_ == engine_.FrameIndex()) return;
    dispatchedFrame_ = engine_.FrameIndex();
    const Input& in = engine_.GetInput();
    if (canvases_.empty() && pointers_.empty()) return;
    UpdateLayout();
    CollectElements();
    for (auto& s : pointers_) s.seen = false;

    // Touches, in the order they began (a mouse button is one of them). State() may grow
    // pointers_, so look states up again after every call that can run game code; presses
    // taken here change the input's lists, so walk a copy.
    touchScratch_.assign(in.InterfaceTouches().begin(), in.InterfaceTouches().end());
    for (const Touch& t : touchScratch_) {
        const int id = t.fingerId;
        bool known = false;
        for (auto& s : pointers_) known |= s.id == id;
        if (!known) {
            State(id).position = t.position;
            // A touch first met as Ended came and went since the last dispatch, so it gets a press
            // and a release at once. One first met as Moved or Stationary is tracked without
            // pressing anything.
            if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) Press(State(id), t.position);
            if (t.phase == TouchPhase::Ended) Release(State(id), t.position, false);
        } else {
            PointerState& s = State(id);
            // A touch that began and ended within this frame (a quick tap) is a new press even
            // when the finger id was seen before.
            if (!s.down && (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended)) Press(s, t.position);
            else if (s.position != t.position) Move(State(id), t.position);
            if (t.phase == TouchPhase::Ended && State(id).down) Release(State(id), t.position, false);
        }
        PointerState& s = State(id);
        s.seen = true;
        // Refreshed even when nothing is pressed, so IsPointerOverElement follows a finger or an
        // element that moves.
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) s.hit = Raycast(t.position);
    }

    // Pointers that went away without a release (the app went to the background) let go.
    for (auto& s : pointers_)
        if (!s.seen && s.down) Release(s, s.position, true);
    // A pointer that ended this frame was still seen, so it stays until the next dispatch and
    // IsPointerOverElement can answer for it during the frame of its release.
    std::erase_if(pointers_, [](const PointerState& s) { return !s.seen; });
}

void UiSystem::AfterInput() { Dispatch(); }

void UiSystem::SystemTick(double) {
    // While an overlay holds the game the usual dispatch does not run; overlays still need it.
    if (engine_.InBackground() && !engine_.AppInBackground()) Dispatch();
}

void UiSystem::BackgroundChange(bool background) {
    if (!background) return;
    // Cancelled releases lift the pressed state without clicking.
    for (auto& s : pointers_)
        if (s.down) Release(s, s.position, true);
}

bool UiSystem::IsPointerOverElement(int pointerId) {
    for (auto& s : pointers_)
        if (s.id == pointerId) return static_cast<bool>(s.hit);
    // Not dispatched yet (asked before the first frame ran): look now.
    for (const Touch& t : engine_.GetInput().InterfaceTouches())
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    return false;
}

// Drawing -----------------------------------------------------------------------------------

void UiSystem::DrawTree(Entity& e, UiPainter& painter, float pressScale, glm::vec2 pressOffset, glm::vec4 tint,
                        float saturation) {
    // Pressed tints added below this mark apply only within this subtree; the resize at the end
    // removes them.
    const size_t tintMark = targetTints_.size();
    Node& n = NodeOf(e);
    if (Button* b = n.button.Get(); b && b->IsActiveAndEnabled()) {
        if (!b->interactable) {
            // The disabled look passes down to the children through the arguments, while a pressed
            // tint goes only to the target graphic, wherever it sits in the subtree.
            tint *= b->disabledTint;
            saturation *= b->disabledSaturation;
        } else if (b->IsPressed()) {
            if (Graphic* g = b->TargetGraphic()) targetTints_.push_back({g, b->pressedTint});
            if (UiRect* r = n.rect.Get()) {
                // Shrink about the button's centre as it is drawn now.
                const glm::vec2 c = r->ScreenRect().Center() * pressScale + pressOffset;
                const float k = b->pressedScale;
                pressScale *= k;
                // Adds a shrink about c to the one inherited, keeping the form p * scale + offset.
                // With no earlier shrink, k = 0.9 and c = 200 give an offset of 20: the centre
                // stays at 200 and a point at 300 moves to 290.
                pressOffset = pressOffset * k + c * (1.f - k);
            }
        }
    }
    bool matrixSet = false;
    for (size_t i = 0; i < n.graphics.size(); ++i) {
        Graphic* g = n.graphics[i].Get();
        // Enabled() is enough here, since the walk enters only active entities.
        if (!g || !g->Enabled()) continue;
        if (!matrixSet) {
            painter.SetPress(pressScale, pressOffset);
            painter.SetMatrix(e.Transform().LocalToWorld());
            matrixSet = true;
        }
        glm::vec4 t = tint;
        for (auto& tt : targetTints_)
            if (tt.graphic == g) t *= tt.tint;
        painter.SetTint(t, saturation);
        g->Draw(painter);
    }
    for (Entity* child : e.Children())
        if (child->Alive() && child->ActiveSelf() && !NodeOf(*child).hadCanvas)
            DrawTree(*child, painter, pressScale, pressOffset, tint, saturation);
    targetTints_.resize(tintMark);
}

void UiSystem::Render() {
    RenderDevice* device = engine_.GetBackend().Renderer();
    if (!device) return;
    device_ = device;
    // Laid out again, because game code may have moved or resized elements since the dispatch.
    UpdateLayout();
    const glm::vec2 screen(engine_.ScreenSize());
    const glm::vec2 out(device->OutputSize());
    if (out != lastOutput_) {
        // A resized window or a turned phone: shapes come out at other pixel sizes from now on,
        // so the textures of the old ones go (a window dragged through many sizes would
        // otherwise keep a texture for every one of them).
        if (lastOutput_ != glm::vec2(0.f)) shapes_.Release(*device);
        lastOutput_ = out;
    }
    shapes_.BeginFrame(*device);
    // Output pixels per screen pixel: a 400 x 800 screen on an 800 x 1600 output gives 2. An empty
    // screen size falls back to 1 instead of dividing by zero.
    const glm::vec2 ratio = screen.x > 0.f && screen.y > 0.f ? out / screen : glm::vec2(1.f);
    UiPainter painter(*device, *this, ratio);
    for (Canvas* c : sorted_) {
        if (!c->Alive() || !c->GetEntity().ActiveInHierarchy()) continue;
        canvasPpu_ = c->ScaleFactor() * ratio.y;
        DrawTree(c->GetEntity(), painter, 1.f, {0.f, 0.f}, glm::vec4(1.f), 1.f);
    }
}

}  // namespace pel
