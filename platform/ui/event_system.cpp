/*
 * Answers pointer queries by forwarding them to the engine's UiSystem, which holds the state
 * behind the answers. An event system registers there when created and unregisters when destroyed,
 * and `Current` asks the same system which one counts. Without a UiSystem the queries answer
 * nullptr or false.
 */
#include "platform/ui/event_system.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace pel {

EventSystem* EventSystem::Current(Engine& engine) {
    UiSystem* ui = engine.FindSystem<UiSystem>();
    return ui ? ui->CurrentEventSystem() : nullptr;
}

bool EventSystem::IsPointerOverElement(int pointerId) const {
    UiSystem* ui = GetEngine().FindSystem<UiSystem>();
    return ui && ui->IsPointerOverElement(pointerId);
}

bool EventSystem::IsFirstTouchOverElement(Engine& engine) {
    // Every touch counts, the ones the interface took included: they are the ones over it.
    const std::vector<Touch>& touches = engine.GetInput().InterfaceTouches();
    if (touches.empty()) return false;
    const int finger = touches.front().fingerId;
    EventSystem* current = Current(engine);
    return current && current->IsPointerOverElement(finger);
}

void EventSystem::OnCreate() { GetEngine().System<UiSystem>().Register(*this); }

void EventSystem::OnDestroy() {
    // With no interface system there is no registration left to undo.
    if (auto* ui = GetEngine().FindSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace pel
