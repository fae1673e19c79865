#pragma once
// The confirmation card of the settings panel's "Reset progress" row: it asks first, and only
// its reset button clears every best score and level (shell/progress_reset.h), then says so.
// Cancel, the close of the done card, or the back key close it with nothing changed.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace pel {

class ResetProgressCard : public Component {
public:
    enum class Stage { Closed, Asking, Done, Failed };

    static constexpr const char* kQuestion =
        "Every best score and level of every game will be cleared. Sound, music and privacy choices stay as they are.";
    static constexpr const char* kDone = "All progress is cleared. Every game starts again from the beginning.";
    static constexpr const char* kFailed = "Progress could not be cleared. Nothing was changed; please try again.";

    std::vector<std::string> keys;  // what a reset clears (ProgressKeys of the games)
    Ref<Entity> panel;            // the dimmed card
    Ref<Label> message;
    Ref<Button> cancelButton, resetButton, okButton;

    void Ask();       // opens the card with the question
    void Confirm();   // the reset button: clears, then tells how it went
    void Close();
    // Closed also when the back key switched the card off.
    Stage CurrentStage() const;

    void DumpFields(FieldSink& out) const override;

private:
    void ShowStage(Stage stage);
    Stage stage_ = Stage::Closed;
};

// The card, closed, on the menu canvas (after the settings panel, so it lies above it).
ResetProgressCard& AddResetProgressCard(SceneBuilder& scene, Entity& canvas, std::vector<std::string> keys);

}  // namespace pel
