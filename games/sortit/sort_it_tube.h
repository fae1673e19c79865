#pragma once
// A Vado Vo tube: up to four balls, bottom first. Presses on the tube (or on a ball in it)
// select it, deselect it, or move the top run of the selected tube onto it; the top ball of the
// selected tube glides up to the entry point above its mouth, and back into its slot once the
// tube is no longer selected.
//
// The move rule (press on tube T while tube A is selected): the balls leave A from the top, as
// long as T has room (at most 3 balls before each one) and, once T holds a ball, each has the
// reference colour: T's top colour in standard mode (A's top colour when T is empty), A's top
// colour in arcade mode (`SortIt::AnyTube`), where the run may land on any colour. The balls fly
// 0.05 s apart, top ball first, each into the next free slot of T; an undo snapshot is taken
// before the first one changes lists. Every press on another tube ends the selection.

#include <array>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"

namespace pel {

class SortItBall;

class SortItTube : public Component {
public:
    static constexpr int kCapacity = 4;

    // Set by the template: the four slots (0 the bottom), direct children of the tube, and the
    // entry point above the mouth.
    std::array<Ref<UiRect>, kCapacity> positions;
    Ref<UiRect> tubeEntryPos;
    Ref<AudioSource> returnBallSound;

    // The balls held, index 0 at the bottom; the last one is the top ball.
    std::vector<Ref<SortItBall>> balls;

    // The selected tube; a tube whose scene has gone reads as none.
    static Ref<SortItTube> ActiveTube;

    // Hooks the press handler on the tube's PointerDownHandler.
    void OnCreate() override;
    // The lift glide of the top ball.
    void FrameTick() override;

    // A press on the tube's area: selection and the move rule.
    void OnPointerDown();

    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
