#include "platform/services/consent_dialog_presenter.h"

#include <algorithm>
#include <sstream>

#include "platform/render/render_device.h"
#include "platform/services/service_registry.h"

namespace pel {

bool ConsentDialogPresenter::Begin(ConsentDialog dialog, std::function<void(const std::vector<bool>&)> onClosed) {
    if (visible_) return false;
    dialog_ = std::move(dialog);
    toggles_.clear();
    for (const auto& s : dialog_.sections) toggles_.push_back(s.toggleInitiallyOn);
    onClosed_ = std::move(onClosed);
    visible_ = true;
    engine_.PushOverlayHold();
    Changed();
    return true;
}

void ConsentDialogPresenter::PressToggle(size_t section) {
    if (!visible_ || section >= toggles_.size()) return;
    toggles_[section] = !toggles_[section];
    Changed();
}

void ConsentDialogPresenter::PressLink(size_t link) {
    if (!visible_ || link >= dialog_.privacyPolicies.size()) return;
    ServiceRegistry::Of(engine_).Host().OpenUrl(dialog_.privacyPolicies[link]);
}

void ConsentDialogPresenter::PressClose() {
    if (!visible_) return;
    visible_ = false;
    auto closed = std::move(onClosed_);
    onClosed_ = {};
    auto toggles = toggles_;
    engine_.PopOverlayHold();
    Changed();
    if (closed) closed(toggles);
}

std::vector<std::string> ConsentDialogPresenter::Wrap(const std::string& text, int px, float width) const {
    RenderDevice* device = engine_.GetBackend().Renderer();
    auto measure = [&](const std::string& s) -> float {
        if (device) return static_cast<float>(device->MeasureText(s, px, false).x);
        return static_cast<float>(s.size()) * px * 0.55f;
    };
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && measure(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

ConsentDialogLayout ConsentDialogPresenter::Layout() const {
    const glm::ivec2 size = engine_.ScreenSize();
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    const float s = std::min(w / 1080.f, h / 1920.f);
    ConsentDialogLayout l;
    l.scale = s;
    l.screen = {0, 0, w, h};
    const float panelW = std::min(w - 60.f * s, 960.f * s);
    const float pad = 56.f * s;
    const float innerW = panelW - 2 * pad;
    const float panelX = (w - panelW) * 0.5f;
    // Laid out top-down from y = 0, then moved so the panel sits in the middle.
    float y = 0;
    auto line = [&](std::string text, float px, bool bold, float gapAfter, float x, float width) {
        ConsentDialogLayout::TextLine t{std::move(text), {x, 0, width, px * 1.3f}, px, bold};
        t.rect.y = -(y + px * 1.3f);
        y += px * 1.3f + gapAfter;
        return t;
    };
    y += pad;
    l.heading = line("Privacy settings", 64.f * s, true, 36.f * s, panelX + pad, innerW);
    const float toggleW = 150.f * s, toggleH = 84.f * s;
    for (const auto& sec : dialog_.sections) {
        ConsentDialogLayout::Section out;
        const float titleTop = y;
        out.title = line(sec.title, 50.f * s, true, 20.f * s, panelX + pad, innerW - toggleW - 20.f * s);
        out.toggle = {panelX + panelW - pad - toggleW, -(titleTop + toggleH) + 8.f * s, toggleW, toggleH};
        for (auto& text : Wrap(sec.description, static_cast<int>(38.f * s), innerW))
            out.description.push_back(line(text, 38.f * s, false, 6.f * s, panelX + pad, innerW));
        y += 30.f * s;
        l.sections.push_back(std::move(out));
    }
    if (!dialog_.privacyPolicies.empty()) {
        l.policiesHeading = line("Privacy policies", 40.f * s, true, 12.f * s, panelX + pad, innerW);
        for (const auto& link : dialog_.privacyPolicies)
            l.links.push_back(line(link, 34.f * s, false, 14.f * s, panelX + pad, innerW));
    }
    y += 24.f * s;
    const float closeW = 420.f * s, closeH = 128.f * s;
    l.close = {panelX + (panelW - closeW) * 0.5f, -(y + closeH), closeW, closeH};
    y += closeH + pad;
    const float panelH = y;
    const float top = (h + panelH) * 0.5f;  // panel's top edge on screen
    auto place = [&](PixelRect& r) { r.y += top; };
    l.panel = {panelX, top - panelH, panelW, panelH};
    place(l.heading.rect);
    place(l.policiesHeading.rect);
    for (auto& sec : l.sections) {
        place(sec.title.rect);
        place(sec.toggle);
        for (auto& d : sec.description) place(d.rect);
    }
    for (auto& link : l.links) place(link.rect);
    place(l.close);
    return l;
}

void ConsentDialogPresenter::SystemTick(double) {
    if (!visible_) return;
    const Input& in = engine_.GetInput();
    if (!in.PointerPressed()) return;
    const glm::vec2 p = in.PointerPosition();
    const ConsentDialogLayout l = Layout();
    if (l.close.Contains(p)) return PressClose();
    for (size_t i = 0; i < l.sections.size(); ++i) {
        const auto& sec = l.sections[i];
        PixelRect row{l.panel.x, sec.title.rect.y, l.panel.width, sec.title.rect.height};
        if (sec.toggle.Contains(p) || row.Contains(p)) return PressToggle(i);
    }
    for (size_t i = 0; i < l.links.size(); ++i)
        if (l.links[i].rect.Contains(p)) return PressLink(i);
}

}  // namespace pel
