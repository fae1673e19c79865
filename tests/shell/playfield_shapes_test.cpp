// Every listed scene on the screens people have: phones from 9:16 to 9:21, a 3:4 tablet, and a
// phone on its side at 16:9 and 20:9. The scene's playfield is whole and centred on the screen,
// the entities it marks as playfield parts are wholly inside the screen by the `screenRect`
// its dump reports, and its interface (the heads-up view and each of its panels in turn) stays
// inside the screen with no two labels, buttons or controls of one canvas over each other.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/dump.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"
#include "shell/result_panel.h"
#include "shell/touch_control.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

const glm::ivec2 kShapes[] = {{1080, 1920}, {1080, 2400}, {1080, 2520}, {1536, 2048}, {1920, 1080}, {2400, 1080}};
constexpr float kSlack = 1.f;  // pixels

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool Empty() const { return x0 > x1; }
    void Add(const Box& b) {
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    std::string Text() const { return fmt::format("({:.0f},{:.0f})-({:.0f},{:.0f})", x0, y0, x1, y1); }
};

Box FromJson(const json& r) {
    const float x = r["x"], y = r["y"], w = r["width"], h = r["height"];
    return {x, y, x + w, y + h};
}
Box FromUi(const UiBox& b) { return {b.x, b.y, b.x + b.width, b.y + b.height}; }

bool Inside(const Box& b, glm::ivec2 screen) {
    return b.x0 >= -kSlack && b.y0 >= -kSlack && b.x1 <= screen.x + kSlack && b.y1 <= screen.y + kSlack;
}
bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 - kSlack && b.x0 < a.x1 - kSlack && a.y0 < b.y1 - kSlack && b.y0 < a.y1 - kSlack;
}

bool HasComponent(const json& e, const char* type) {
    for (const auto& c : e["components"])
        if (c == type) return true;
    return false;
}

// What an entity draws, its children included: the box round the `screenRect`s the dump gives
// its renderers (or its interface elements, for a board laid out in the interface).
void DrawnBounds(const json& e, Box& out) {
    if (!e["activeInHierarchy"]) return;
    if (e.contains("screenRect")) out.Add(FromJson(e["screenRect"]));
    if (e.contains("children"))
        for (const auto& c : e["children"]) DrawnBounds(c, out);
}

void PlayfieldParts(const json& list, std::vector<std::pair<std::string, Box>>& out) {
    for (const auto& e : list) {
        if (e["activeInHierarchy"] && HasComponent(e, "PlayfieldPart") && e["fields"]["PlayfieldPart"]["part"]) {
            Box b;
            DrawnBounds(e, b);
            out.emplace_back(e["name"], b);
        }
        if (e.contains("children")) PlayfieldParts(e["children"], out);
    }
}

bool Below(const Entity& e, const Entity& ancestor) {
    for (const Entity* p = e.Parent(); p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

const Canvas* CanvasOf(const Entity& e) {
    for (const Entity* p = &e; p; p = p->Parent())
        if (const Canvas* c = p->Get<Canvas>()) return c;
    return nullptr;
}

class PlayfieldShapes : public Headless, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    glm::ivec2 Screen() const { return GetParam(); }

    // The camera's playfield on screen: whole and centred.
    void ExpectPlayfieldWholeAndCentred() {
        Camera* cam = Camera::Main(*engine);
        if (!cam || !cam->HasPlayfield()) return;
        const glm::vec3 at = cam->Transform().WorldPosition();
        const glm::vec3 right = cam->Transform().WorldRotation() * glm::vec3(1.f, 0.f, 0.f);
        const glm::vec3 up = cam->Transform().WorldRotation() * glm::vec3(0.f, 1.f, 0.f);
        const glm::vec3 forward = cam->Transform().WorldRotation() * glm::vec3(0.f, 0.f, 1.f);
        const glm::vec3 centre = at + forward * (cam->Orthographic() ? 10.f : cam->playfieldDepth);
        const glm::vec2 half = cam->playfield * 0.5f;
        Box box;
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) {
                const glm::vec3 p = cam->WorldToScreenPoint(centre + right * (sx * half.x) + up * (sy * half.y));
                box.Add({p.x, p.y, p.x, p.y});
            }
        EXPECT_TRUE(Inside(box, Screen())) << "playfield " << box.Text();
        EXPECT_NEAR((box.x0 + box.x1) * 0.5f, Screen().x * 0.5f, 1.f) << "centred across";
        EXPECT_NEAR((box.y0 + box.y1) * 0.5f, Screen().y * 0.5f, 1.f) << "centred up and down";
        // Fitted, not merely inside: one side of the playfield meets the screen's edges.
        const bool byWidth = std::abs(box.x1 - box.x0 - Screen().x) < 2.f;
        const bool byHeight = std::abs(box.y1 - box.y0 - Screen().y) < 2.f;
        EXPECT_TRUE(byWidth || byHeight) << "playfield " << box.Text();
    }

    int ExpectPartsOnScreen() {
        const json dump = json::parse(DumpSceneJson(*engine));
        std::vector<std::pair<std::string, Box>> parts;
        PlayfieldParts(dump["entities"], parts);
        for (const auto& [name, box] : parts) {
            EXPECT_FALSE(box.Empty()) << name << " draws nothing";
            EXPECT_TRUE(Inside(box, Screen())) << name << " at " << box.Text();
        }
        return static_cast<int>(parts.size());
    }

    // The interface under `root` (the whole scene when null, less what lies in `skip`).
    void ExpectInterfaceClear(const std::string& state, const Entity* root, const std::vector<const Entity*>& skip) {
        struct Element {
            const Entity* entity;
            Box box;
        };
        std::vector<Element> apart;
        for (UiRect* rect : engine->FindComponents<UiRect>()) {
            const Entity& e = rect->GetEntity();
            if (!e.ActiveInHierarchy() || (root && !Below(e, *root) && &e != root)) continue;
            bool skipped = false;
            for (const Entity* s : skip) skipped |= s && (Below(e, *s) || &e == s);
            if (skipped) continue;
            const auto* label = e.Get<Label>();
            const auto* image = e.Get<Image>();
            const bool control = e.Get<Button>() || e.Get<TouchControl>() || (label && !label->text.empty());
            const bool solid = image && image->raycastTarget && !image->fillScreen && !image->fillScreenWidth;
            if (!control && !solid) continue;
            const Box box = FromUi(rect->ScreenRect());
            EXPECT_TRUE(Inside(box, Screen())) << state << ": " << e.Name() << " at " << box.Text();
            if (control) apart.push_back({&e, box});
        }
        for (size_t i = 0; i < apart.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const Entity &a = *apart[i].entity, &b = *apart[j].entity;
                if (Below(a, b) || Below(b, a) || CanvasOf(a) != CanvasOf(b)) continue;
                EXPECT_FALSE(Overlap(apart[i].box, apart[j].box))
                    << state << ": " << a.Name() << " " << apart[i].box.Text() << " over " << b.Name() << " "
                    << apart[j].box.Text();
            }
    }

    FakeServices services;
};

TEST_P(PlayfieldShapes, EverySceneShowsItsPlayfieldWholeAndItsInterfaceClear) {
    backend.SetScreenSize(Screen());
    Start(0);
    std::vector<std::pair<int, std::string>> scenes;
    for (const SceneInfo* s : engine->Scenes().Listed()) scenes.emplace_back(s->index, s->name);
    ASSERT_GE(scenes.size(), 13u);
    for (const auto& [index, name] : scenes) {
        SCOPED_TRACE(name);
        Start(index);
        Step(3);
        ASSERT_EQ(engine->ScreenSize(), Screen());
        ExpectPlayfieldWholeAndCentred();
        PanelMenu* panels = engine->FindComponent<PanelMenu>();
        std::vector<Entity*> shown;
        if (panels)
            for (const Ref<Entity>& p : {panels->panelMenu, panels->panelGameOver, panels->panelTutorial,
                                         panels->panelYouWin, panels->panelMode})
                if (p) shown.push_back(p.Get());
        // Play: every panel put away, a second for things to come in (a hoop slides in).
        for (Entity* p : shown) p->SetActive(false);
        Step(60);
        const int parts = ExpectPartsOnScreen();
        if (index != 0) EXPECT_GT(parts, 0) << "a game marks its playfield";
        ExpectInterfaceClear("play", nullptr, {shown.begin(), shown.end()});
        // Each panel on its own.
        for (Entity* p : shown) {
            for (Entity* q : shown) q->SetActive(q == p);
            Step(2);
            // A result card moves in first (result_panel.h): look at it once it is in place.
            if (auto* entrance = p->Get<ResultPanel>())
                while (entrance->Entering()) Step();
            ExpectInterfaceClear(p->Name(), p, {});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayfieldShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace pel::test
