/*
 * Runs a modal consent dialog from the request to the user's answer. Begin takes the initial
 * toggle states, holds the game and builds a fresh entity tree; the button listeners then lead to
 * the Press methods, and those that change state call Refresh to bring the entities in line with
 * it. PressClose releases the hold and hands the toggle states to the caller. Build names the
 * entities and Refresh finds the toggles again by those names, so the two must change together.
 */
#include "platform/services/consent_dialog_presenter.h"

#include <algorithm>
#include <sstream>

#include <fmt/format.h>

#include "platform/render/render_device.h"
#include "platform/services/overlay_ui.h"
#include "platform/services/service_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"

namespace pel {

namespace {
const glm::vec4 kInk = Rgb(0x1B2136);
const glm::vec4 kMuted = Rgb(0x5B6278);
const glm::vec4 kAccent = Rgb(0x2F7DF6);
const glm::vec4 kOn = Rgb(0x34C46A);
const glm::vec4 kOff = Rgb(0xC4C8D4);

constexpr float kPanelWidth = 960.f;
constexpr float kPad = 60.f;
// 840 units: the panel's width less the padding on both sides.
constexpr float kInner = kPanelWidth - 2 * kPad;
constexpr float kToggleW = 150.f, kToggleH = 84.f, kKnob = 68.f;
}  // namespace

// A refused call leaves the running dialog and its callback untouched. The hold pushed here is
// matched by the single pop in PressClose.
bool ConsentDialogPresenter::Begin(ConsentDialog dialog, std::function<void(const std::vector<bool>&)> onClosed) {
    if (visible_) return false;
    dialog_ = std::move(dialog);
    toggles_.clear();
    for (const auto& s : dialog_.sections) toggles_.push_back(s.toggleInitiallyOn);
    onClosed_ = std::move(onClosed);
    visible_ = true;
    engine_.PushOverlayHold();
    if (root_) engine_.Destroy(*root_);  // built for the previous dialog's sections
    Build();
    // Build colours each toggle as on and leaves its knob unplaced, so Refresh must follow before
    // the real states show.
    Refresh();
    return true;
}

void ConsentDialogPresenter::PressToggle(size_t section) {
    if (!visible_ || section >= toggles_.size()) return;
    toggles_[section] = !toggles_[section];
    Refresh();
}

void ConsentDialogPresenter::PressLink(size_t link) {
    if (!visible_ || link >= dialog_.privacyPolicies.size()) return;
    ServiceRegistry::Of(engine_).Host().OpenUrl(dialog_.privacyPolicies[link]);
}

// Clearing visible_ first makes a second press do nothing, so the hold is popped once per Begin.
// The callback runs last, from locals: if it calls Begin for another dialog, that call is not
// refused, and the new toggles cannot alter the answers being delivered.
void ConsentDialogPresenter::PressClose() {
    if (!visible_) return;
    visible_ = false;
    auto closed = std::move(onClosed_);
    onClosed_ = {};
    auto toggles = toggles_;
    engine_.PopOverlayHold();
    Refresh();
    if (closed) closed(toggles);
}

// Breaks text greedily: a word joins the current line while the result still fits. Runs of
// whitespace, line breaks included, collapse to one space, and empty text gives no lines.
std::vector<std::string> ConsentDialogPresenter::Wrap(const std::string& text, float fontSize, float width) const {
    // Measured at the reference size: widths scale with the canvas, so the breaks hold at
    // every screen size.
    RenderDevice* device = engine_.GetBackend().Renderer();
    const int px = static_cast<int>(fontSize);
    auto measure = [&](const std::string& s) -> float {
        if (device) return static_cast<float>(device->MeasureText(s, px, false).x);
        // Without a renderer the width is estimated per byte: at size 40 a byte counts as 22
        // units, so 38 bytes (836) fit in 840 and 39 do not.
        return static_cast<float>(s.size()) * fontSize * 0.55f;
    };
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        std::string candidate = line.empty() ? word : line + " " + word;
        // The empty-line test lets a word wider than the limit stand on a line of its own instead
        // of pushing an empty line before it.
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

void ConsentDialogPresenter::Build() {
    Entity& root = CreateOverlayCanvas(engine_, "ConsentDialog", kDialogSortOrder);
    root_ = root;
    CreateShape(root, "Backdrop", Rgb(0x0B0E1A, 0.62f), Image::Shape::Rect).Get<UiRect>()->SetStretch();
    Entity& panel = CreateShape(root, "Panel", Rgb(0xFFFFFF), Image::Shape::RoundedRect, 44.f);
    Image& panelImage = *panel.Get<Image>();
    panelImage.shadow = true;
    panelImage.shadowBlur = 36.f;

    // Laid out top-down; y is the distance from the panel's top edge.
    float y = kPad;
    // Places one line of text at the current y and moves y down by 1.3 times the font size plus
    // the gap. The heading takes 83.2 + 34, so y goes from 60 to 177.2.
    auto text = [&](Entity& parent, const std::string& name, const std::string& s, float size, glm::vec4 color,
                    bool bold, float width, float gapAfter) -> Entity& {
        Entity& e = CreateText(parent, name, s, size, color, bold, UiAlign::MiddleLeft);
        e.Get<Label>()->wrap = false;
        const float h = size * 1.3f;
        Place(e, {0.f, 1.f}, {0.f, 1.f}, {kPad, -y}, {width, h});
        y += h + gapAfter;
        return e;
    };
    text(panel, "Heading", "Privacy settings", 64.f, kInk, true, kInner, 34.f);
    for (size_t i = 0; i < dialog_.sections.size(); ++i) {
        const ConsentSection& sec = dialog_.sections[i];
        Entity& group = CreateUiElement(panel, fmt::format("Section{}", i));
        const float top = y;
        Place(group, {0.f, 1.f}, {0.f, 1.f}, {0.f, -top}, {kPanelWidth, 1.f});
        // Within a group y counts from the group's own top, because the children are placed
        // relative to it. The panel's y is kept in `top` and restored at the end of the section.
        y = 0.f;
        // The title stops 30 units short of the toggle, which leaves it 660 units.
        text(group, "Title", sec.title, 52.f, kInk, true, kInner - kToggleW - 30.f, 18.f);
        Entity& toggle = CreateShape(group, "Toggle", kOn, Image::Shape::Circle);
        // Centres the toggle on the title's line. The line is 67.6 high and the toggle 84, so the
        // offset is +8.2 and the toggle reaches slightly above the group's top.
        Place(toggle, {1.f, 1.f}, {1.f, 1.f}, {-kPad, -(52.f * 1.3f - kToggleH) * 0.5f}, {kToggleW, kToggleH});
        toggle.Add<Button>().AddListener([this, i] { PressToggle(i); });
        Entity& knob = CreateShape(toggle, "Knob", Rgb(0xFFFFFF), Image::Shape::Circle);
        knob.Get<Image>()->shadow = true;
        knob.Get<Image>()->shadowBlur = 6.f;
        knob.Get<Image>()->shadowOffset = {0.f, -3.f};
        // The knob lies over the toggle, so it must let presses through to the toggle's button.
        knob.Get<Image>()->raycastTarget = false;
        const auto lines = Wrap(sec.description, 40.f, kInner);
        std::string joined;
        for (size_t l = 0; l < lines.size(); ++l) joined += (l ? "\n" : "") + lines[l];
        Entity& desc = CreateText(group, "Description", joined, 40.f, kMuted, false, UiAlign::UpperLeft);
        // The breaks are already in the text from Wrap; wrapping again could add lines that the
        // height below does not count.
        desc.Get<Label>()->wrap = false;
        desc.Get<Label>()->lineSpacing = 1.15f;
        // An empty description still gets the height of one line. Two lines give 2 * 46 + 12 =
        // 104.
        const float descH = static_cast<float>(std::max<size_t>(lines.size(), 1)) * 40.f * 1.15f + 12.f;
        Place(desc, {0.f, 1.f}, {0.f, 1.f}, {kPad, -y}, {kInner, descH});
        // Back to panel coordinates: the next section starts 34 units below this description.
        y = top + y + descH + 34.f;
    }
    if (!dialog_.privacyPolicies.empty()) {
        text(panel, "PoliciesHeading", "Privacy policies", 42.f, kInk, true, kInner, 10.f);
        for (size_t i = 0; i < dialog_.privacyPolicies.size(); ++i) {
            Entity& link = text(panel, fmt::format("Link{}", i), dialog_.privacyPolicies[i], 36.f, kAccent, false,
                                kInner, 10.f);
            // The label itself is the link's press target, as there is no shape behind it.
            link.Get<Label>()->raycastTarget = true;
            link.Get<Label>()->bestFit = true;
            link.Get<Label>()->minFontSize = 22.f;
            link.Add<Button>([](Button& b) { b.pressedScale = 1.f; }).AddListener([this, i] { PressLink(i); });
        }
    }
    y += 30.f;
    Entity& close = CreateShape(panel, "Close", kAccent, Image::Shape::Circle);
    const float closeH = 132.f;
    Place(close, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -y}, {440.f, closeH});
    close.Get<Image>()->shadow = true;
    close.Get<Image>()->shadowBlur = 0.f;
    close.Get<Image>()->shadowOffset = {0.f, -10.f};
    close.Get<Image>()->shadowColor = Rgb(0x1A4FA8);
    CreateText(close, "Text", "Close", 56.f, Rgb(0xFFFFFF), true).Get<UiRect>()->SetStretch();
    close.Add<Button>().AddListener([this] { PressClose(); });
    y += closeH + kPad;
    // The panel is sized last, since its height is known only once all the content has advanced y.
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {kPanelWidth, y});
}

// Applies visible_ and toggles_ to the entities. It does nothing before the first Build.
void ConsentDialogPresenter::Refresh() {
    Entity* root = root_.Get();
    if (!root) return;
    root->SetActive(visible_);
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Entity* toggle = root->FindDescendant(fmt::format("Panel/Section{}/Toggle", i));
        if (!toggle) continue;
        toggle->Get<Image>()->color = toggles_[i] ? kOn : kOff;
        if (Entity* knob = toggle->FindChild("Knob")) {
            // Half the height left over by the knob, (84 - 68) / 2 = 8, so the gap at the side
            // equals the gaps above and below. An on toggle has its knob 8 units from the right
            // edge, an off toggle 8 from the left.
            const float inset = (kToggleH - kKnob) * 0.5f;
            Place(*knob, {toggles_[i] ? 1.f : 0.f, 0.5f}, {toggles_[i] ? 1.f : 0.f, 0.5f},
                  {toggles_[i] ? -inset : inset, 0.f}, {kKnob, kKnob});
        }
    }
}

}  // namespace pel
