#pragma once
// Draws and runs the consent kit's modal dialog: a card with a title ribbon, each section's
// title, toggle and description, the privacy-policy links (by their captions, underlined) and
// a close button, in the product's look (ServiceRegistry::Theme()). They are interface
// entities on a canvas that survives scene loads, above every other canvas (scene dumps and
// screenshots show it).
//
// A system dialog takes the focus from the game, so while it is up the game is held as in the
// background (no game ticks, PauseChange sent); the interface keeps dispatching presses to the
// dialog's buttons, and a backdrop catches every press meant for the game.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/consent_kit.h"

namespace pel {

class ConsentDialogPresenter : public EngineSystem {
public:
    explicit ConsentDialogPresenter(Engine& engine) : engine_(engine) {}
    // The dialog sits above an advert, so it hears the back button first.
    int Order() const override { return -20; }
    // The back button (Escape) closes the dialog as its close button does; the game beneath
    // never hears it.
    void SystemTick(double realSeconds) override;

    // Shows the dialog; false when one is up already. `onClosed` gets the toggles' states.
    bool Begin(ConsentDialog dialog, std::function<void(const std::vector<bool>&)> onClosed);
    bool Visible() const { return visible_; }
    const ConsentDialog& Dialog() const { return dialog_; }
    bool Toggle(size_t section) const { return section < toggles_.size() && toggles_[section]; }

    // What the dialog's buttons do.
    void PressToggle(size_t section);
    void PressLink(size_t link);
    void PressClose();

    // The dialog's root entity (null until first shown). Its parts: "Panel/Ribbon/Heading",
    // "Panel/Section0/Toggle", "Panel/Link0", "Panel/Close", ...
    Entity* Root() const { return root_.Get(); }

private:
    void Build();
    void Refresh();
    std::vector<std::string> Wrap(const std::string& text, float fontSize, float width) const;
    // Width of a line at the reference size (widths scale with the canvas).
    float Measure(const std::string& text, float fontSize, bool bold) const;

    Engine& engine_;
    ConsentDialog dialog_;
    std::vector<bool> toggles_;
    std::function<void(const std::vector<bool>&)> onClosed_;
    bool visible_ = false;
    Ref<Entity> root_;
};

}  // namespace pel
