/*
 * Holds no copy of the switch: IsOn reads the stored setting, Toggle writes its opposite, and Show
 * repaints from the store, so the look follows what was saved.
 */
#include "shell/audio_toggle.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "shell/audio_settings.h"
#include "shell/palette.h"

namespace pel {

void AudioToggle::OnStart() {
    if (auto* button = GetEntity().Get<Button>()) {
        Ref<AudioToggle> self(*this);
        // The listener captures a Ref, so a click after this component is destroyed is ignored.
        button->AddListener([self] {
            if (self) self->Toggle();
        });
    }
    // Paints the stored state even when the entity has no Button.
    Show();
}

bool AudioToggle::IsOn() const {
    return kind == Kind::Sound ? AudioSettings::SoundOn(GetPrefs()) : AudioSettings::MusicOn(GetPrefs());
}

void AudioToggle::Toggle() {
    const bool on = !IsOn();
    if (kind == Kind::Sound)
        AudioSettings::SetSoundOn(GetEngine(), on);
    else
        AudioSettings::SetMusicOn(GetEngine(), on);
    Show();
}

void AudioToggle::Show() {
    const bool on = IsOn();
    if (face) face->color = on ? palette::Green : palette::Grey;
    if (icon) icon->svg = on ? onIcon : offIcon;
    if (stateText) stateText->SetText(on ? "ON" : "OFF");
}

void AudioToggle::DumpFields(FieldSink& out) const {
    out.Field("kind", kind == Kind::Sound ? "Sound" : "Music");
    out.Field("on", IsOn());
}

}  // namespace pel
