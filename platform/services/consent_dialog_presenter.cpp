/*
 * Runs one consent dialog at a time, from request to answer. Begin stores the request, holds the
 * game, builds the entity tree and has Refresh paint it. From then on toggles_ holds the answers:
 * button listeners change it by section index, and Refresh copies it back onto entities found by
 * their path names. Closing by button or by Escape goes through PressClose, which hides the tree,
 * releases the hold and passes the answers on. The hidden tree stays until the next Begin destroys
 * it and builds one for the new sections.
 */
#include "platform/services/consent_dialog_presenter.h"

#include <algorithm>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/services/overlay_ui.h"
#include "platform/services/service_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"

namespace pel {

namespace {
constexpr float kPanelWidth = 940.f;
constexpr float kPad = 70.f;
// 940 - 2 * 70 = 800 units: descriptions are broken at this width and the links share it.
constexpr float kInner = kPanelWidth - 2 * kPad;
constexpr float kRibbonHeight = 170.f;
constexpr glm::vec2 kToggleSize{250.f, 130.f};
constexpr float kTitleSize = 62.f, kDescriptionSize = 46.f, kLinkSize = 50.f;

const OverlayTheme& ThemeOf(Engine& engine) { return ServiceRegistry::Of(engine).Theme(); }
// A raised button's face: pressed looks and state colours go there.
Image* FaceOf(Entity* button) {
    // The name "Face" ties this to what CreateRaisedButton builds. Build dereferences the result,
    // so a raised button has to have that child with an Image on it.
    Entity* face = button ? button->FindChild("Face") : nullptr;
    return face ? face->Get<Image>() : nullptr;
}
}  // namespace

bool ConsentDialogPresenter::Begin(ConsentDialog dialog, std::function<void(const std::vector<bool>&)> onClosed) {
    // A refused request leaves the running dialog untouched, and its `onClosed` is never called.
    if (visible_) return false;
    dialog_ = std::move(dialog);
    toggles_.clear();
    // One flag per section in the same order, so an index means the same section in toggles_, in
    // dialog_.sections and in the entity names.
    for (const auto& s : dialog_.sections) toggles_.push_back(s.toggleInitiallyOn);
    onClosed_ = std::move(onClosed);
    visible_ = true;
    // Paired with the one PopOverlayHold in PressClose; visible_ keeps the two balanced.
    engine_.PushOverlayHold();
    if (root_) engine_.Destroy(*root_);  // built for the previous dialog's sections
    // Build reads dialog_, and Refresh reads visible_ and toggles_, so all are set by now. Build
    // draws each toggle as ON; Refresh corrects those that start off.
    Build();
    Refresh();
    Log::Info("consent dialog shown");
    return true;
}

void ConsentDialogPresenter::PressToggle(size_t section) {
    if (!visible_ || section >= toggles_.size()) return;
    toggles_[section] = !toggles_[section];
    Refresh();
    Log::Info("consent dialog: {} {}", dialog_.sections[section].id, toggles_[section] ? "on" : "off");
}

void ConsentDialogPresenter::PressLink(size_t link) {
    if (!visible_ || link >= dialog_.privacyPolicies.size()) return;
    ServiceRegistry::Of(engine_).Host().OpenUrl(dialog_.privacyPolicies[link]);
}

void ConsentDialogPresenter::PressClose() {
    if (!visible_) return;
    // Cleared first, so a second press finds nothing to close and Refresh below hides the tree.
    visible_ = false;
    auto closed = std::move(onClosed_);
    onClosed_ = {};
    // A copy, because the callback may call Begin, which refills toggles_ while the callback still
    // reads its argument.
    auto toggles = toggles_;
    engine_.PopOverlayHold();
    Refresh();
    Log::Info("consent dialog closed");
    // Last, once the hold is released and the dialog no longer counts as visible, so Begin accepts
    // a follow-up dialog from here.
    if (closed) closed(toggles);
}

void ConsentDialogPresenter::SystemTick(double) {
    // visible_ is tested first, so the key press is left for others when no dialog is up.
    if (visible_ && engine_.GetInput().TakeKeyPress(Key::Escape)) PressClose();
}

std::vector<std::string> ConsentDialogPresenter::Wrap(const std::string& text, float fontSize, float width) const {
    // Measured at the reference size: widths scale with the canvas, so the breaks hold at
    // every screen size.
    auto measure = [&](const std::string& s) { return Measure(s, fontSize, false); };
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    // Greedy filling: words split at any whitespace, so line breaks and repeated spaces in the
    // text become single spaces. Empty text gives no lines.
    while (words >> word) {
        std::string candidate = line.empty() ? word : line + " " + word;
        // A word wider than `width` still gets a line of its own; the empty test keeps a blank
        // line from being pushed before it. With width 800, a 760 line that would grow to 830 is
        // pushed and the word starts the next one.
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

float ConsentDialogPresenter::Measure(const std::string& text, float fontSize, bool bold) const {
    RenderDevice* device = engine_.GetBackend().Renderer();
    // Without a renderer the width is estimated from the byte count: 10 bytes at size 50 in bold
    // give 10 * 50 * 0.62 = 310. Characters of several bytes count several times.
    if (device) return static_cast<float>(device->MeasureText(text, static_cast<int>(fontSize), bold).x);
    return static_cast<float>(text.size()) * fontSize * (bold ? 0.62f : 0.55f);
}

void ConsentDialogPresenter::Build() {
    const OverlayTheme& theme = ThemeOf(engine_);
    Entity& root = CreateOverlayCanvas(engine_, "ConsentDialog", kDialogSortOrder);
    root_ = root;
    CreateShape(root, "Backdrop", theme.dimmer, Image::Shape::Rect).Get<UiRect>()->SetStretch();
    Entity& panel = CreateShape(root, "Panel", theme.card, Image::Shape::RoundedRect, 56.f);
    Image& panelImage = *panel.Get<Image>();
    panelImage.shadow = true;
    panelImage.shadowBlur = 30.f;
    panelImage.shadowOffset = {0.f, -18.f};
    panelImage.shadowColor = Rgb(0x000000, 0.35f);

    // The title ribbon across the card's top edge, as on every panel of the product.
    Entity& ribbon = CreateShape(panel, "Ribbon", theme.heading, Image::Shape::RoundedRect, kRibbonHeight * 0.5f);
    Place(ribbon, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {kPanelWidth * 0.82f, kRibbonHeight});
    ribbon.Get<Image>()->shadow = true;
    ribbon.Get<Image>()->shadowOffset = {0.f, -8.f};
    ribbon.Get<Image>()->shadowBlur = 12.f;
    ribbon.Get<Image>()->raycastTarget = false;
    Entity& heading = CreateText(ribbon, "Heading", "Privacy settings", 84.f, Rgb(0xFFFFFF), true);
    heading.Get<UiRect>()->SetStretch(40.f, 8.f, 40.f, 8.f);
    heading.Get<Label>()->wrap = false;
    heading.Get<Label>()->bestFit = true;
    heading.Get<Label>()->minFontSize = 44.f;
    heading.Get<Label>()->shadow = true;

    // Laid out top-down; y is the distance from the panel's top edge.
    float y = kRibbonHeight * 0.5f + 60.f;
    // y starts at 145: 85 for the half of the ribbon that hangs into the panel and 60 of space.
    // The panel's height is known only at the end, so its children are placed from its top edge.
    for (size_t i = 0; i < dialog_.sections.size(); ++i) {
        const ConsentSection& sec = dialog_.sections[i];
        // Refresh finds the toggles by this name and "Toggle" below; change them together.
        Entity& group = CreateUiElement(panel, fmt::format("Section{}", i));
        // Only an origin for the section's parts, which hang below it; its height of 1 is not the
        // section's height.
        Place(group, {0.f, 1.f}, {0.f, 1.f}, {0.f, -y}, {kPanelWidth, 1.f});
        Entity& title = CreateText(group, "Title", sec.title, kTitleSize, theme.ink, true, UiAlign::MiddleLeft);
        title.Get<Label>()->wrap = false;
        title.Get<Label>()->bestFit = true;
        title.Get<Label>()->minFontSize = 40.f;
        // 800 - 250 - 30 = 520 wide, centred on the toggle's height; longer titles shrink rather
        // than run under the toggle.
        Place(title, {0.f, 1.f}, {0.f, 0.5f}, {kPad, -kToggleSize.y * 0.5f}, {kInner - kToggleSize.x - 30.f, kToggleSize.y});
        Entity& toggle = CreateRaisedButton(group, "Toggle", {theme.toggleOn, theme.toggleOn, Rgb(0xFFFFFF)}, "ON",
                                            kToggleSize);
        Place(toggle, {1.f, 1.f}, {1.f, 1.f}, {-kPad, 0.f}, kToggleSize);
        toggle.Add<Button>([&](Button& b) { b.targetGraphic = *FaceOf(&toggle); }).AddListener([this, i] {
            PressToggle(i);
        });
        // Broken here rather than by the label, because the line count is needed for the height
        // below. The label's own wrapping is therefore off.
        const auto lines = Wrap(sec.description, kDescriptionSize, kInner);
        std::string joined;
        for (size_t l = 0; l < lines.size(); ++l) joined += (l ? "\n" : "") + lines[l];
        Entity& desc = CreateText(group, "Description", joined, kDescriptionSize, theme.inkSoft, false, UiAlign::UpperLeft);
        desc.Get<Label>()->wrap = false;
        desc.Get<Label>()->lineSpacing = 1.15f;
        // 1.15 has to match the label's lineSpacing. Three lines give 3 * 46 * 1.15 + 12 = 170.7,
        // and y then moves on by 130 + 30 + 170.7 + 40 = 370.7. An empty description still takes
        // one line.
        const float descH = static_cast<float>(std::max<size_t>(lines.size(), 1)) * kDescriptionSize * 1.15f + 12.f;
        Place(desc, {0.f, 1.f}, {0.f, 1.f}, {kPad, -(kToggleSize.y + 30.f)}, {kInner, descH});
        y += kToggleSize.y + 30.f + descH + 40.f;
    }
    if (!dialog_.privacyPolicies.empty()) {
        // A hairline, then the links side by side, each underlined as a link is.
        Entity& rule = CreateShape(panel, "Rule", theme.cardLip, Image::Shape::Rect);
        Place(rule, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -y}, {kInner, 4.f});
        rule.Get<Image>()->raycastTarget = false;
        y += 34.f;
        const size_t n = dialog_.privacyPolicies.size();
        const float slot = kInner / static_cast<float>(n);
        const float rowH = kLinkSize * 1.9f;
        for (size_t i = 0; i < n; ++i) {
            // Both lists are public and can differ in length, so the index is checked before the
            // caption is read.
            const std::string caption = i < dialog_.policyCaptions.size() && !dialog_.policyCaptions[i].empty()
                                            ? dialog_.policyCaptions[i]
                                            : dialog_.privacyPolicies[i];
            Entity& link = CreateText(panel, fmt::format("Link{}", i), caption, kLinkSize, theme.link, true);
            Label& label = *link.Get<Label>();
            label.wrap = false;
            label.bestFit = true;
            label.minFontSize = 26.f;
            // The text itself has to catch the press: a link has no button face, and its underline
            // ignores presses.
            label.raycastTarget = true;
            Place(link, {0.f, 1.f}, {0.f, 1.f}, {kPad + slot * static_cast<float>(i), -y}, {slot, rowH});
            // As wide as the caption at full size, but at most the slot less 20: with two links
            // 400 - 20 = 380.
            const float width = std::min(Measure(caption, kLinkSize, true), slot - 20.f);
            Entity& underline = CreateShape(link, "Underline", theme.link, Image::Shape::RoundedRect, 2.5f);
            Place(underline, {0.5f, 0.5f}, {0.5f, 1.f}, {0.f, -kLinkSize * 0.58f}, {width, 5.f});
            underline.Get<Image>()->raycastTarget = false;
            link.Add<Button>([](Button& b) { b.pressedScale = 0.97f; }).AddListener([this, i] { PressLink(i); });
        }
        y += rowH + 30.f;
    } else {
        y += 20.f;
    }
    const glm::vec2 closeSize{480.f, 160.f};
    Entity& close = CreateRaisedButton(panel, "Close", theme.primary, "Close", closeSize);
    Place(close, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -y}, closeSize);
    close.Add<Button>([&](Button& b) { b.targetGraphic = *FaceOf(&close); }).AddListener([this] { PressClose(); });
    y += closeSize.y + kPad;
    // y is now the full height. The ribbon sticks out 85 above the panel, so moving the panel down
    // by 42.5 centres the two together.
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -kRibbonHeight * 0.25f}, {kPanelWidth, y});
}

void ConsentDialogPresenter::Refresh() {
    Entity* root = root_.Get();
    if (!root) return;
    root->SetActive(visible_);
    const OverlayTheme& theme = ThemeOf(engine_);
    for (size_t i = 0; i < toggles_.size(); ++i) {
        // The path follows the names given in Build; a toggle that is not found is skipped and
        // keeps its old look.
        Entity* toggle = root->FindDescendant(fmt::format("Panel/Section{}/Toggle", i));
        if (!toggle) continue;
        const bool on = toggles_[i];
        if (Image* face = FaceOf(toggle)) face->color = on ? theme.toggleOn : theme.toggleOff;
        // The lip: the same colour a shade darker.
        const glm::vec4 c = on ? theme.toggleOn : theme.toggleOff;
        // The toggle entity's own image is the lip; the face is its child.
        toggle->Get<Image>()->color = {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
        if (Entity* text = toggle->FindDescendant("Face/Text")) text->Get<Label>()->text = on ? "ON" : "OFF";
    }
}

}  // namespace pel
