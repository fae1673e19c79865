#pragma once
// Draws and runs the consent kit's modal dialog: a heading, each section's title, toggle and
// description, the privacy-policy links and a close button. A system dialog takes the focus
// from the game, so while it is up the game is held as in the background (no game ticks,
// PauseChange sent); the dialog takes its input in SystemTick (a press counts as a click).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/ad_presenter.h"
#include "platform/services/consent_kit.h"

namespace pel {

struct ConsentDialogLayout {
    struct TextLine {
        std::string text;
        PixelRect rect;
        float pixelHeight;
        bool bold;
    };
    struct Section {
        TextLine title;
        PixelRect toggle;
        std::vector<TextLine> description;
    };
    PixelRect screen, panel, close;
    TextLine heading, policiesHeading;
    std::vector<Section> sections;
    std::vector<TextLine> links;
    float scale = 1.f;
};

class ConsentDialogPresenter : public EngineSystem {
public:
    explicit ConsentDialogPresenter(Engine& engine) : engine_(engine) {}
    int Order() const override { return 910; }

    // Shows the dialog; false when one is up already. `onClosed` gets the toggles' states.
    bool Begin(ConsentDialog dialog, std::function<void(const std::vector<bool>&)> onClosed);
    bool Visible() const { return visible_; }
    const ConsentDialog& Dialog() const { return dialog_; }
    bool Toggle(size_t section) const { return section < toggles_.size() && toggles_[section]; }

    // What the player's presses do.
    void PressToggle(size_t section);
    void PressLink(size_t link);
    void PressClose();

    ConsentDialogLayout Layout() const;
    void SystemTick(double realSeconds) override;

    std::function<void()> onChanged;

private:
    void Changed() {
        if (onChanged) onChanged();
    }
    std::vector<std::string> Wrap(const std::string& text, int pixelHeight, float width) const;

    Engine& engine_;
    ConsentDialog dialog_;
    std::vector<bool> toggles_;
    std::function<void(const std::vector<bool>&)> onClosed_;
    bool visible_ = false;
};

}  // namespace pel
