/*
 * Makes a disc on the screen act as a held key by registering its rectangle with the input as a
 * touch zone. LateTick registers the zone anew each frame, so it follows the layout, and withdraws
 * it while a panel is shown.
 */
#include "shell/touch_control.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {
int NextZoneId() {
    // Ids start at 1001 and are not reused, so each control has its own zone.
    static int next = 1000;
    return ++next;
}
}  // namespace

void TouchControl::OnCreate() { zone_ = NextZoneId(); }

// The live_ test makes a control read as let go as soon as its zone is withdrawn.
bool TouchControl::Held() const { return live_ && GetInput().TouchZoneHeld(zone_); }

void TouchControl::LateTick() {
    auto* rect = GetEntity().Get<UiRect>();
    live_ = rect && !(panelMenu && panelMenu->AnyPanelShown());
    if (live_) {
        // The slack in pixels: reference units through the canvas's scale.
        const glm::vec3 scale = Transform().LossyScale();
        // A slack of 20 at a scale of 1.5 widens the zone by 30 pixels on every side; the x scale
        // serves both axes.
        const float pad = slack * scale.x;
        const UiBox box = rect->ScreenRect();
        GetInput().SetTouchZone(zone_, key, {box.x - pad, box.y - pad}, {box.Max().x + pad, box.Max().y + pad});
    } else {
        GetInput().RemoveTouchZone(zone_);
    }
    // Read after the zone is updated, so a panel that opens during a press also lets go of the
    // key.
    const bool held = Held();
    if (held != wasHeld_) Log::Info("touch control: {} {}", GetEntity().Name(), held ? "held" : "let go");
    wasHeld_ = held;
    if (face) face->color = held ? heldColor : idleColor;
}

// Without this the input would keep a zone whose control no longer exists.
void TouchControl::OnDestroy() { GetInput().RemoveTouchZone(zone_); }

void TouchControl::DumpFields(FieldSink& out) const {
    out.Field("key", KeyName(key));
    out.Field("held", Held());
}

TouchControl& AddTouchControl(SceneBuilder& scene, Entity& parent, const std::string& name, Key key,
                              const std::string& icon, glm::vec2 anchor, glm::vec2 position, float diameter) {
    Entity& e = ui::AddAnchored(scene, parent, name, anchor, anchor, position, {diameter, diameter});
    auto& disc = e.Add<Image>([](Image& i) {
        i.shape = Image::Shape::Circle;
        i.borderWidth = 6.f;
        i.borderColor = {1.f, 1.f, 1.f, 0.75f};
    });
    ui::AddImage(scene, e, "Icon", palette::White, glm::vec2(diameter * 0.5f), {0.f, 0.f}, icon).raycastTarget = false;
    return e.Add<TouchControl>([&](TouchControl& c) {
        c.key = key;
        c.face = disc;
        // Gives the disc its idle colour before the first LateTick.
        disc.color = c.idleColor;
    });
}

}  // namespace pel
