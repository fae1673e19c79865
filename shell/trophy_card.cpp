/*
 * Builds one card with both rows and refills it each time a trophy badge is pressed. AddTrophyCard
 * hangs the parts on the panel from ui::AddPanel and keeps Refs to them in TrophyCard. A press
 * reaches TrophyButton::OnButtonPressed, which hands its TrophyGame to Show; Show writes texts and
 * colours, switches the rows on or off, packs them from the top and sizes the card before turning
 * the panel on. The panel's active flag is the open state, and Close only clears it.
 */
#include "shell/trophy_card.h"

#include <string>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_rect.h"
#include "shell/game_record.h"
#include "shell/play_click_sound.h"
#include "shell/stored_values.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {
constexpr float kCardWidth = 820.f;  // as the settings panel: the ribbon clears the close button
constexpr float kFirstRow = 530.f;   // from the card's top edge to the first row's centre
constexpr float kRowPitch = 150.f;
constexpr float kBottomMargin = 100.f;
constexpr glm::vec2 kRowSize{600.f, 126.f};

// A row of the card: a soft pill with the caption on the left and the value on the right.
Entity& AddRow(SceneBuilder& scene, Entity& card, const std::string& name, const std::string& caption,
               const std::string& iconSvg, Ref<Label>& value) {
    auto& row = ui::AddAnchored(scene, card, name, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -kFirstRow}, kRowSize);
    row.Add<Image>([](Image& i) {
        i.shape = Image::Shape::RoundedRect;
        i.cornerRadius = kRowSize.y * 0.5f;
        i.color = palette::Rgb(0xf3f0ff);
        i.raycastTarget = false;
    });
    float textLeft = 50.f;
    if (!iconSvg.empty()) {
        auto& icon = ui::AddAnchored(scene, row, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {36.f, 0.f}, {72.f, 72.f});
        icon.Add<Image>([&](Image& i) {
            i.svg = iconSvg;
            i.color = palette::Yellow;
            i.preserveAspect = true;
            i.raycastTarget = false;
        });
        textLeft = 128.f;
    }
    auto& label = ui::AddAnchored(scene, row, "Caption", {0.f, 0.5f}, {0.f, 0.5f}, {textLeft, 0.f}, {300.f, 100.f});
    label.Add<Label>([&](Label& l) {
        l.text = caption;
        l.fontSize = 60.f;
        l.bold = true;
        l.color = palette::Ink;
        l.alignment = UiAlign::MiddleLeft;
        l.wrap = false;
    });
    auto& number = ui::AddAnchored(scene, row, "Value", {1.f, 0.5f}, {1.f, 0.5f}, {-50.f, 0.f}, {260.f, 110.f});
    value = number.Add<Label>([](Label& l) {
        l.fontSize = 84.f;
        l.bold = true;
        l.color = palette::Purple;
        l.alignment = UiAlign::MiddleRight;
        l.wrap = false;
        l.bestFit = true;
        l.minFontSize = 40.f;
    });
    return row;
}
}  // namespace

bool TrophyCard::IsOpen() const { return panel && panel->ActiveSelf(); }

void TrophyCard::Show(const TrophyGame& game) {
    const Prefs& prefs = GetPrefs();
    shownScene_ = game.sceneIndex;
    if (title) title->SetText(game.label);
    if (picture) picture->color = game.color;
    if (icon) icon->svg = game.icon;
    const bool hasBest = !game.bestKey.empty();
    const bool hasLevel = !game.levelKey.empty();
    // Counts the rows placed so far and so names the next free slot: the first row shown sits at
    // -530, the second at -680. A game with levels but no best gets its level in the first slot.
    int rows = 0;
    if (bestRow) {
        bestRow->SetActive(hasBest);
        if (hasBest) {
            if (bestValue) bestValue->SetText(std::to_string(ReadStoredCount(prefs, game.bestKey, 0)));
            bestRow->Get<UiRect>()->SetAnchoredPosition({0.f, -(kFirstRow + kRowPitch * rows++)});
        }
    }
    if (levelRow) {
        levelRow->SetActive(hasLevel);
        // The cast to int64_t comes before the 1 is added, so a stored count at the top of a
        // 32-bit range still goes up by one without overflow.
        if (hasLevel) {
            // Stored zero-based, shown as the game shows it.
            const int64_t level = static_cast<int64_t>(ReadStoredCount(prefs, game.levelKey, 0)) + 1;
            if (levelValue) levelValue->SetText(std::to_string(level));
            levelRow->Get<UiRect>()->SetAnchoredPosition({0.f, -(kFirstRow + kRowPitch * rows++)});
        }
    }
    // Two rows give 530 + 150 + 63 + 100 = 843 and one gives 693. With none the pitch term is -150
    // and the height 543, which still holds the picture, whose lower edge is 414 down.
    if (card) card->SetSize({kCardWidth, kFirstRow + kRowPitch * static_cast<float>(rows - 1) + kRowSize.y * 0.5f +
                                             kBottomMargin});
    if (panel) panel->SetActive(true);
    Log::Info("trophy card: {}", game.label);
}

void TrophyCard::Close() {
    if (panel) panel->SetActive(false);
    Log::Info("trophy card closed");
}

void TrophyCard::DumpFields(FieldSink& out) const {
    out.Field("open", IsOpen());
    // Close leaves shownScene_ alone, so this is the last game shown, or -1 before the first Show.
    out.Field("sceneIndex", shownScene_);
}

void TrophyButton::OnCreate() {
    if (!button) return;
    // The listener keeps a Ref and tests it at each press instead of holding a bare this, so it
    // does not call into a component that is gone.
    button->AddListener([self = Ref<TrophyButton>(*this)] {
        if (self) self->OnButtonPressed();
    });
}

void TrophyButton::OnButtonPressed() {
    if (card) card->Show(game);
}

// The braces fill TrophyGame by position, so this order must follow its declaration. Label and
// icon, or the two keys, could change places and still compile.
TrophyGame TrophyButton::GameOf(const GameRecord& record) {
    return {record.sceneIndex, record.tile.label, record.tile.icon, record.tile.color, record.bestKey, record.levelKey};
}

TrophyCard& AddTrophyCard(SceneBuilder& scene, Entity& canvas) {
    // The 800 height and the empty title are placeholders until Show; the width counts already,
    // because AddPanel sizes the ribbon and the title from it.
    ui::Panel p = ui::AddPanel(scene, canvas, "TrophyCard", "", palette::Orange, {kCardWidth, 800.f});
    Entity& card = *p.card;
    TrophyCard& trophy = p.panel->Add<TrophyCard>();
    trophy.panel = *p.panel;
    trophy.card = card.Get<UiRect>();
    trophy.title = p.title;
    p.title->wrap = false;  // a long name gets smaller, on one line

    auto& picture = ui::AddAnchored(scene, card, "Picture", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -130.f}, {300.f, 284.f});
    trophy.picture = picture.Add<Image>([](Image& i) {
        i.shape = Image::Shape::RoundedRect;
        i.cornerRadius = 40.f;
        i.raycastTarget = false;
    });
    trophy.icon = ui::AddImage(scene, picture, "Icon", palette::White, {250.f, 250.f});

    Ref<Label> best, level;
    trophy.bestRow = AddRow(scene, card, "Best", "Best", "shell/trophy.svg", best);
    trophy.levelRow = AddRow(scene, card, "Level", "Level", "", level);
    trophy.bestValue = best;
    trophy.levelValue = level;

    // AddRoundButton places by the centre, so the button's centre is 392 units right of the card's
    // middle and its left edge at 330. The ribbon ends at 319.8 (half of 820 * 0.78), which leaves
    // about 10 units between them.
    Button& close = ui::AddRoundButton(scene, card, "CloseButton", {palette::Red, palette::Rgb(0xc92a2a), palette::White},
                                       "shell/close.svg", 124.f, {1.f, 1.f}, {-18.f, -18.f});
    close.GetEntity().Add<PlayClickSound>();
    close.AddListener([self = Ref<TrophyCard>(trophy)] {
        if (self) self->Close();
    });
    trophy.closeButton = close;
    return trophy;
}

}  // namespace pel
