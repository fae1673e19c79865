#pragma once
// A settings switch for sound or music: a click flips the stored setting, and the button shows
// the state (its icon, "ON" / "OFF" and its colour).

#include <string>

#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace pel {

class AudioToggle : public Component {
public:
    enum class Kind { Sound, Music };

    Kind kind = Kind::Sound;     // set by the scene
    Ref<Image> face;             // coloured by state
    Ref<Image> icon;             // swapped by state
    Ref<Label> stateText;        // "ON" / "OFF"
    std::string onIcon, offIcon;

    void OnStart() override;
    void Toggle();
    bool IsOn() const;
    void DumpFields(FieldSink& out) const override;

private:
    void Show();
};

}  // namespace pel
