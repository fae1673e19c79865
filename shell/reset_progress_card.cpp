/*
 * Builds the card that confirms a progress reset and moves it through its stages. Ask() opens it
 * with the question, Confirm() deletes the keys and shows the outcome, and Close() hides it. All
 * three go through ShowStage(), which keeps the panel, the message and the buttons in step with
 * stage_. AddResetProgressCard() creates the widgets and wires the buttons to these methods.
 */
#include "shell/reset_progress_card.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_rect.h"
#include "shell/play_click_sound.h"
#include "shell/progress_reset.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {
const char* StageName(ResetProgressCard::Stage s) {
    switch (s) {
        case ResetProgressCard::Stage::Closed: return "Closed";
        case ResetProgressCard::Stage::Asking: return "Asking";
        case ResetProgressCard::Stage::Done: return "Done";
        case ResetProgressCard::Stage::Failed: return "Failed";
    }
    return "Unknown";
}

void Show(const Ref<Button>& b, bool on) {
    if (b) b->GetEntity().SetActive(on);
}
}  // namespace

void ResetProgressCard::Ask() {
    ShowStage(Stage::Asking);
    Log::Info("reset progress: asking");
}

void ResetProgressCard::Confirm() {
    // A failed reset can be tried again from the same card, while a press after success, or once
    // the panel is off, does nothing.
    if (CurrentStage() != Stage::Asking && CurrentStage() != Stage::Failed) return;
    ShowStage(ResetProgress(GetPrefs(), keys) ? Stage::Done : Stage::Failed);
}

void ResetProgressCard::Close() {
    ShowStage(Stage::Closed);
    Log::Info("reset progress: card closed");
}

void ResetProgressCard::ShowStage(Stage stage) {
    stage_ = stage;
    if (panel) panel->SetActive(stage != Stage::Closed);
    if (message)
        message->SetText(stage == Stage::Done ? kDone : stage == Stage::Failed ? kFailed : kQuestion);
    // Failed keeps the cancel and reset buttons, so the player can retry or leave; only Done swaps
    // them for OK.
    const bool asking = stage == Stage::Asking || stage == Stage::Failed;
    Show(cancelButton, asking);
    Show(resetButton, asking);
    Show(okButton, stage == Stage::Done);
}

ResetProgressCard::Stage ResetProgressCard::CurrentStage() const {
    // The panel's own switch outranks stage_, which still holds the old stage when something other
    // than Close() turned the panel off.
    return panel && panel->ActiveSelf() ? stage_ : Stage::Closed;
}

void ResetProgressCard::DumpFields(FieldSink& out) const { out.Field("stage", StageName(CurrentStage())); }

ResetProgressCard& AddResetProgressCard(SceneBuilder& scene, Entity& canvas, std::vector<std::string> keys) {
    ui::Panel p = ui::AddPanel(scene, canvas, "ResetPanel", "Reset progress", palette::Red, {860.f, 820.f});
    Entity& card = *p.card;
    // The component sits on the entity it switches off, so Ask() has to be called from outside the
    // panel.
    ResetProgressCard& reset = p.panel->Add<ResetProgressCard>();
    reset.panel = *p.panel;
    reset.keys = std::move(keys);

    ui::AddImage(scene, card, "Icon", palette::Red, {150.f, 150.f}, {0.f, 230.f}, "shell/reset.svg");
    Label& message = ui::AddLabel(scene, card, "Message", ResetProgressCard::kQuestion, 52.f, palette::Ink,
                                  {700.f, 300.f}, {0.f, 0.f}, false);
    message.lineSpacing = 1.1f;
    reset.message = message;

    Ref<ResetProgressCard> self(reset);
    // The helper's own captures are by reference and last only for this function; the listener it
    // adds outlives it and so copies the Ref and the action.
    auto wire = [&](Button& b, void (ResetProgressCard::*action)()) {
        b.GetEntity().Add<PlayClickSound>();
        b.AddListener([self, action] {
            if (self) ((*self).*action)();
        });
        return Ref<Button>(b);
    };
    // Centres 370 apart and widths of 340 leave a gap of 30 between the cancel and reset buttons.
    reset.cancelButton = wire(ui::AddButton(scene, card, "CancelButton", ui::styles::Light(), "CANCEL",
                                            {340.f, 160.f}, {-185.f, -260.f}), &ResetProgressCard::Close);
    reset.resetButton = wire(ui::AddButton(scene, card, "ResetButton", ui::styles::Danger(), "RESET",
                                           {340.f, 160.f}, {185.f, -260.f}),
                             &ResetProgressCard::Confirm);
    reset.okButton = wire(ui::AddButton(scene, card, "OkButton", ui::styles::Primary(), "OK", {400.f, 160.f},
                                        {0.f, -260.f}, "shell/check.svg"),
                          &ResetProgressCard::Close);
    // OK shares the bottom row with the other two buttons, so it stays hidden until ShowStage()
    // reaches Done.
    reset.okButton->GetEntity().SetActive(false);
    return reset;
}

}  // namespace pel
