#pragma once
// A headless engine on a one-scene build list whose builder the test gives, with helpers to
// drive fingers and the mouse and to place elements.

#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/support/headless.h"

namespace pel::test {

class UiFixture : public Headless {
protected:
    Engine& StartScene(std::function<void(SceneBuilder&)> build, glm::ivec2 screen = {1080, 1920}) {
        backend.SetScreenSize(screen);
        BuildList list;
        list.Add({0, "UiTest", "scenes/UiTest", std::move(build)});
        return Start(std::move(list), 0);
    }

    void Finger(AppEvent::Type type, int finger, float x, float y) {
        AppEvent e;
        e.type = type;
        e.fingerId = finger;
        e.position = {x, y};
        backend.Queue(e);
    }
    void FingerDown(int f, float x, float y) {
        WaitForPresses();
        Finger(AppEvent::Type::TouchDown, f, x, y);
    }
    void FingerUp(int f, float x, float y) { Finger(AppEvent::Type::TouchUp, f, x, y); }
    void MouseDown(float x, float y) {
        WaitForPresses();
        Finger(AppEvent::Type::MouseDown, 0, x, y);
    }
    void MouseMove(float x, float y) { Finger(AppEvent::Type::MouseMove, 0, x, y); }
    void MouseUp(float x, float y) { Finger(AppEvent::Type::MouseUp, 0, x, y); }
    void MouseClick(float x, float y) {
        MouseDown(x, y);
        Step();
        MouseUp(x, y);
        Step();
    }

    UiRect& RectOf(std::string_view name) {
        Entity* e = Find(name);
        EXPECT_NE(e, nullptr) << name;
        return *e->Get<UiRect>();
    }
    NullRenderDevice& Device() { return backend.Device(); }
};

// An image of `size` (reference units) centred on `center` (reference units from the canvas's
// bottom-left, which at 1080 x 1920 are screen pixels).
inline Entity& PlaceImage(Entity& parent, std::string name, glm::vec2 center, glm::vec2 size) {
    Entity& e = CreateImage(parent, std::move(name), {1.f, 1.f, 1.f, 1.f});
    e.Get<UiRect>()->SetAnchored({0.f, 0.f}, {0.5f, 0.5f}, center, size);
    return e;
}

}  // namespace pel::test
