/*
 * Hooks the click sound to the button on its own entity; the listener captures a bare this, so
 * OnDestroy has to remove it.
 */
#include "shell/play_click_sound.h"

#include "shell/sound_manager.h"

namespace pel {

void PlayClickSound::OnStart() {
    auto* button = GetEntity().Get<Button>();
    if (!button) return;
    button_ = *button;
    listener_ = button->AddListener([this] { PlaySound(); });
}

void PlayClickSound::OnDestroy() {
    if (button_) button_->RemoveListener(listener_);
}

void PlayClickSound::PlaySound() { PlayClick(); }

}  // namespace pel
