/*
 * Builds the settings panel in two passes. The first sums a list of row heights and gaps into the
 * card's height and each row's centre; the second adds the controls at those centres by index. The
 * row list and the order of the controls must therefore agree. The privacy hooks decide whether an
 * extra row is put in, which moves the reset row down and makes the card taller.
 */
#include "shell/settings_panel.h"

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui_rect.h"
#include "shell/audio_toggle.h"
#include "shell/button_settings_menu.h"
#include "shell/play_click_sound.h"
#include "shell/reset_progress_card.h"
#include "shell/shell_services.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {
// The widest row, 680 units, leaves 140 of the card's width to share between its two sides.
constexpr float kCardWidth = 820.f;
constexpr float kFirstRowTop = 170.f;  // below the title ribbon
constexpr float kBottomMargin = 90.f;
constexpr glm::vec2 kWideButton{620.f, 168.f};
constexpr glm::vec2 kListRow{680.f, 140.f};

// Rows from the card's top edge down; the card's size follows from them.
struct Row {
    enum class Kind { Switch, Button, ListRow } kind;
    float height;
    float gapAbove;
};

// The label and its toggle share the centre height y, with the label on the left and the button on
// the right.
void AddSwitch(SceneBuilder& scene, Entity& card, float y, const char* name, const char* label, AudioToggle::Kind kind,
               const char* on, const char* off) {
    auto& text = ui::AddLabel(scene, card, std::string(label) + "Label", label, 70.f, palette::Ink, {340.f, 120.f},
                              {-170.f, y});
    text.alignment = UiAlign::MiddleLeft;
    Button& toggle = ui::AddButton(scene, card, name, ui::styles::Primary(), "ON", {300.f, 150.f}, {180.f, y}, on);
    // The child names must match those ui::AddButton gives its parts, as the lookups of Face, Icon
    // and Text are not checked. The button is made in its on state, and the toggle gets both icons
    // and the text so that it can show either state.
    Entity& face = *toggle.GetEntity().FindChild("Face");
    toggle.GetEntity().Add<AudioToggle>([&](AudioToggle& t) {
        t.kind = kind;
        t.face = face.Get<Image>();
        t.icon = face.FindChild("Icon")->Get<Image>();
        t.stateText = face.FindChild("Text")->Get<Label>();
        t.onIcon = on;
        t.offIcon = off;
    });
    toggle.GetEntity().Add<PlayClickSound>();
}

// A quiet full-width row that opens something: an icon, its name and a chevron.
Button& AddListRow(SceneBuilder& scene, Entity& card, float y, const std::string& name, const std::string& text,
                   const std::string& icon, glm::vec4 iconColor) {
    const ui::ButtonStyle style{palette::Rgb(0xf3f0ff), palette::Rgb(0xd0bfff), palette::Ink};
    Button& row = ui::AddButton(scene, card, name, style, text, kListRow, {0.f, y}, icon);
    Entity& face = *row.GetEntity().FindChild("Face");
    // The Icon child must exist, but an icon without an Image just goes untinted.
    if (Image* i = face.FindChild("Icon")->Get<Image>()) i->color = iconColor;
    if (Label* l = ui::ButtonText(row)) {
        l->alignment = UiAlign::MiddleLeft;
        l->fontSize = 52.f;
        // After the icon, clear of the chevron.
        l->GetEntity().Get<UiRect>()->SetStretch(130.f, 0.f, 100.f, 0.f);
    }
    // Set 40 units in from the right edge and 56 wide, the chevron ends 96 units in, inside the
    // 100 that the label leaves free.
    auto& chevron = ui::AddAnchored(scene, face, "Chevron", {1.f, 0.5f}, {1.f, 0.5f}, {-40.f, 0.f}, {56.f, 56.f});
    chevron.Add<Image>([](Image& i) {
        i.svg = "shell/chevron.svg";
        i.color = palette::InkSoft;
        i.preserveAspect = true;
        // Lets a press on the chevron go through to the row's button.
        i.raycastTarget = false;
    });
    row.GetEntity().Add<PlayClickSound>();
    return row;
}
}  // namespace

SettingsPanel AddSettingsPanel(SceneBuilder& scene, Entity& canvas, const std::vector<std::string>& progressKeys) {
    Engine& engine = scene.GetEngine();
    const ShellServiceHooks& hooks = ShellServices();
    // Both hooks must be filled before the question is asked, so the row never appears with
    // nothing to open. The answer is taken once, while building: a later change does not add or
    // remove the row.
    const bool privacy = hooks.privacyChoicesOffered && hooks.openPrivacyChoices && hooks.privacyChoicesOffered(engine);

    // Heights and gaps, top down: the two switches, the two store buttons, then the list rows.
    std::vector<Row> rows = {{Row::Kind::Switch, 150.f, 0.f},
                             {Row::Kind::Switch, 150.f, 25.f},
                             {Row::Kind::Button, kWideButton.y, 40.f},
                             {Row::Kind::Button, kWideButton.y, 27.f}};
    if (privacy) rows.push_back({Row::Kind::ListRow, kListRow.y, 60.f});
    // The first list row gets the wide gap of 60 that sets the group apart from the buttons. When
    // the privacy row takes that place, the reset row follows it at 24.
    rows.push_back({Row::Kind::ListRow, kListRow.y, privacy ? 24.f : 60.f});
    std::vector<float> fromTop;  // each row's centre
    // Here y is the running bottom edge, measured down from the card's top. The first switch has
    // its centre at 170 + 75 = 245 and ends at 320; the second starts 25 lower and has its centre
    // at 420.
    float y = kFirstRowTop;
    for (const Row& r : rows) {
        y += r.gapAbove;
        fromTop.push_back(y + r.height * 0.5f);
        y += r.height;
    }
    // Without the privacy row the rows end at 1098 and the card is 1188 high, which puts the first
    // switch at 594 - 245 = 349 above the centre. With it the card is 1352 high.
    const float cardHeight = y + kBottomMargin;
    // Offsets from the card's centre.
    auto at = [&](size_t i) { return cardHeight * 0.5f - fromTop[i]; };

    // Can only be made now, since the card's height depends on the rows.
    ui::Panel p = ui::AddPanel(scene, canvas, "SettingsPanel", "Settings", palette::Purple, {kCardWidth, cardHeight});
    Entity& card = *p.card;
    AddSwitch(scene, card, at(0), "SoundToggle", "Sound", AudioToggle::Kind::Sound, "shell/sound_on.svg",
              "shell/sound_off.svg");
    AddSwitch(scene, card, at(1), "MusicToggle", "Music", AudioToggle::Kind::Music, "shell/music_on.svg",
              "shell/music_off.svg");

    // The three buttons share one component class and differ only by the type set here; each also
    // gets the panel to act on.
    auto settingsButton = [&](Button& b, ButtonSettingsMenu::SettingsMenuButtonType type) {
        b.GetEntity().Add<ButtonSettingsMenu>([&](ButtonSettingsMenu& s) {
            s.settingsMenuButtonType = type;
            s.button = b;
            s.panel = *p.panel;
        });
        b.GetEntity().Add<PlayClickSound>();
    };
    using T = ButtonSettingsMenu::SettingsMenuButtonType;
    settingsButton(ui::AddButton(scene, card, "RateUsButton", ui::styles::Accent(), "RATE US", kWideButton, {0.f, at(2)},
                                 "shell/star.svg"),
                   T::RateUs);
    settingsButton(ui::AddButton(scene, card, "MoreGamesButton", ui::styles::Secondary(), "MORE GAMES", kWideButton,
                                 {0.f, at(3)}, "shell/grid.svg"),
                   T::MoreGames);
    settingsButton(ui::AddRoundButton(scene, card, "BackButton", {palette::Red, palette::RedDark, palette::White},
                                      "shell/close.svg", 124.f, {1.f, 1.f}, {-18.f, -18.f}),
                   T::Back);

    // Indices 0 to 3 are the fixed rows above. The list rows take the following ones in the order
    // they were pushed, so the reset row is 4 or 5.
    size_t next = 4;
    if (privacy) {
        Button& row = AddListRow(scene, card, at(next++), "PrivacyRow", "Privacy", "services/privacy.svg", palette::Purple);
        // The hook is looked up again at each press, so one replaced or emptied since the panel
        // was built is respected. The engine is held by reference and must outlive this listener.
        row.AddListener([&engine] {
            if (auto& open = ShellServices().openPrivacyChoices) open(engine);
        });
    }
    Button& resetRow = AddListRow(scene, card, at(next++), "ResetProgressRow", "Reset progress", "shell/reset.svg",
                                  palette::Red);
    SettingsPanel result;
    result.panel = p.panel;
    result.resetCard = &AddResetProgressCard(scene, canvas, progressKeys);
    // Holds a Ref and tests it, so a press does nothing when the reset card is gone.
    resetRow.AddListener([card = Ref<ResetProgressCard>(*result.resetCard)] {
        if (card) card->Ask();
    });
    return result;
}

}  // namespace pel
