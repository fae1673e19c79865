/*
 * Plays the game by chance, as a stream of small gestures laid out on a timeline of operations.
 * BeforeFrame is called once per frame: when the timeline is empty and the last gesture's time is
 * over, Plan lays out another one, either a step towards the target scene or play on the scene at
 * hand. Operations that are due then go to Apply, which queues input on the backend or calls the
 * engine. Gesture times count from base_, the frame of planning, while end_ holds the frame that
 * must pass before the next plan. Buttons to press are looked up when applied, not when planned.
 */
#include "tools/soak_player.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "tools/soak_backend.h"
#include "tools/soak_buttons.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"

namespace pel {

namespace {

// Gesture weights while playing a scene (out of their sum).
enum Gesture { Idle, Tap, Hold, Drag, Multi, Mash, MouseDrag, KeyPress, Escape, AnyButton, PanelButton,
               Background, TimeSpell, Pause, GestureCount };
// In the order of the enum, as are the names below; a new gesture needs an entry at the same place
// in both. The weights add up to 101, so a tap comes up about 18 times in 100, and a weight of 0
// would switch a gesture off.
constexpr int kWeights[GestureCount] = {8, 18, 8, 12, 8, 5, 5, 10, 3, 12, 3, 3, 3, 3};
constexpr const char* kGestureNames[GestureCount] = {"idle", "tap", "hold", "drag", "multi-touch", "mash",
                                                      "mouse", "keys", "escape", "button", "panel button",
                                                      "background", "time-scale spell", "pause"};
// Indexed by the number of a ButtonRole, so the order must follow that enum.
constexpr const char* kRoleNames[] = {"any", "pause", "resume", "restart", "new game", "main menu", "tutorial ok",
                                      "tile"};

// Tries at reaching a scene through the menu before it is loaded directly.
constexpr int kNavigationTries = 12;

// Tells a paused or otherwise covered game from normal play, for the time-scale spells.
bool AnyPanelShown(Engine& engine) {
    for (PanelMenu* pm : engine.FindComponents<PanelMenu>())
        if (pm->AnyPanelShown()) return true;
    return false;
}

}  // namespace

// The seed is mixed with a constant, so this generator does not start from the same value as one
// given the plain seed.
SoakPlayer::SoakPlayer(uint32_t seed) : random_(seed ^ 0x9E3779B9u) {}

void SoakPlayer::Reset() {
    ops_.clear();
    // With -1 here, a plan can be made as early as frame 0. The -1 in spellScale_ means that no
    // spell is on, as real scales are 0 or more. The counters are left alone, so totals run on
    // across resets.
    end_ = -1;
    spellScale_ = -1.f;
    navigationTries_ = 0;
    navigationTarget_ = -1;
}

void SoakPlayer::BeforeFrame(Engine& engine, SoakBackend& backend, int64_t frame, int targetScene) {
    // Both tests are needed: the operations of a gesture can run out before its closing wait does.
    // If the gesture ends at frame 130, the next is planned at 131, and its operations for that
    // same frame are applied by the loop below.
    if (ops_.empty() && frame > end_) Plan(engine, frame, targetScene);
    while (!ops_.empty() && ops_.front().frame <= frame) {
        // Copied and removed before it is applied, because Apply can push a new operation into
        // ops_, which may move the elements and would leave a reference dangling.
        Op op = ops_.front();
        ops_.erase(ops_.begin());
        Apply(engine, backend, op);
    }
}

// Timeline ---------------------------------------------------------------------------------

void SoakPlayer::PushOp(Op op) {
    // The upper bound places a new operation after those of the same frame, so equal frames keep
    // the order of pushing. A press and release pushed for one frame therefore arrive in that
    // order. Gestures may push in any order of time.
    auto at = std::upper_bound(ops_.begin(), ops_.end(), op.frame,
                               [](int64_t f, const Op& o) { return f < o.frame; });
    ops_.insert(at, op);
    // Operations pushed while applying, such as the release of a button tap, also extend the
    // gesture, so no new one is planned before they are done.
    end_ = std::max(end_, op.frame);
}

void SoakPlayer::Push(int64_t at, AppEvent e) {
    Op op;
    // Callers pass frames relative to the start of the gesture; the timeline holds absolute ones.
    op.frame = base_ + at;
    op.kind = OpKind::Event;
    op.event = e;
    PushOp(op);
}

void SoakPlayer::Touch(int64_t at, AppEvent::Type type, int finger, glm::vec2 p) {
    AppEvent e;
    e.type = type;
    e.fingerId = finger;
    e.position = p;
    Push(at, e);
}

void SoakPlayer::Mouse(int64_t at, AppEvent::Type type, glm::vec2 p) {
    AppEvent e;
    e.type = type;
    e.position = p;
    Push(at, e);
}

void SoakPlayer::KeyEvent(int64_t at, AppEvent::Type type, Key k) {
    AppEvent e;
    e.type = type;
    e.key = k;
    Push(at, e);
}

glm::vec2 SoakPlayer::Point(Engine& engine) {
    const glm::vec2 size = engine.ScreenSize();
    // One draw picks the kind of point: 70 in 100 anywhere on screen, 15 around a button, 10 on an
    // edge or the middle line, and 5 from an area that reaches 40 pixels beyond the screen.
    const float r = random_.Value();
    if (r < 0.7f) return {random_.Range(0.f, size.x - 1.f), random_.Range(0.f, size.y - 1.f)};
    if (r < 0.85f) {
        // On or near some button, covered or not.
        std::vector<Button*> buttons = engine.FindComponents<Button>();
        if (!buttons.empty()) {
            Button* b = buttons[static_cast<size_t>(Roll(static_cast<int>(buttons.size())))];
            if (const UiRect* rect = b->GetEntity().Get<UiRect>()) {
                UiBox box = rect->ScreenRect();
                // Reaches a fifth of the size beyond each side: a box at x 200 and 100 wide gives
                // x from 180 to 320, so near misses are tried as well as hits.
                return {box.x + random_.Range(-0.2f, 1.2f) * box.width, box.y + random_.Range(-0.2f, 1.2f) * box.height};
            }
        }
        // Used when the scene has no button, or the chosen one has no rectangle.
        return {random_.Range(0.f, size.x - 1.f), random_.Range(0.f, size.y - 1.f)};
    }
    if (r < 0.95f) {
        // Edges and the middle line some games split the screen at.
        const float xs[] = {0.f, size.x - 1.f, std::floor(size.x / 2.f), std::floor(size.x / 2.f) - 1.f};
        const float ys[] = {0.f, size.y - 1.f, random_.Range(0.f, size.y - 1.f)};
        // For a width of 1080 the columns are 0, 1079, 540 and 539, so both sides of the middle
        // line get touched.
        return {xs[Roll(4)], ys[Roll(3)]};
    }
    // Just off the screen (a mouse dragged out of the window).
    return {random_.Range(-40.f, size.x + 40.f), random_.Range(-40.f, size.y + 40.f)};
}

int SoakPlayer::FreshFinger(std::vector<int>& used) {
    for (;;) {
        // Mostly the small ids 0 to 9, and one time in twenty a large one from 1000 up. The
        // caller's list keeps ids distinct within a gesture; the large range means that the loop
        // can still find a free id when the small ones are taken.
        int id = Chance(0.05f) ? 1000 + Roll(100000) : Roll(10);
        if (std::find(used.begin(), used.end(), id) == used.end()) {
            used.push_back(id);
            return id;
        }
    }
}

// Planning ---------------------------------------------------------------------------------

void SoakPlayer::Plan(Engine& engine, int64_t frame, int targetScene) {
    base_ = frame;
    end_ = frame;
    ++counts_.gestures;
    // A negative target means no particular scene: the player then plays wherever it is.
    if (targetScene >= 0 && engine.ActiveSceneIndex() != targetScene) {
        PlanNavigation(engine, frame, targetScene);
    } else {
        navigationTries_ = 0;
        PlanPlay(engine, frame);
    }
}

void SoakPlayer::PlanNavigation(Engine& engine, int64_t, int target) {
    // The route is chosen once per target and kept for the tries that follow; drawing again on
    // each try would soon turn nearly all menu trips into direct loads.
    if (navigationTarget_ != target) {
        navigationTarget_ = target;
        navigationTries_ = 0;
        // Half the trips to a game go through the menu and its tile (and the advert that
        // entering from the menu brings); the others load it directly, as a restart of the
        // app on that scene would, so that adverts do not take most of a short run.
        viaMenu_ = target == 0 || Chance(0.5f);
    }
    auto tapRole = [&](ButtonRole role, int scene, int wait) {
        // Only the role is stored. Apply searches for the button when the operation is due, and
        // the wait gives the press time to take effect before the scene is looked at again.
        Op op;
        op.frame = base_;
        op.kind = OpKind::TapButton;
        op.role = static_cast<int>(role);
        op.scene = scene;
        PushOp(op);
        Wait(wait);
    };
    auto loadDirectly = [&] {
        Op op;
        op.frame = base_;
        op.kind = OpKind::LoadScene;
        op.scene = target;
        PushOp(op);
        Wait(3);
        // If the load does not lead to the target, counting starts afresh.
        navigationTries_ = 0;
    };
    Trace(engine, base_, fmt::format("heading for scene {} (try {})", target, navigationTries_ + 1));
    // The count goes up first, so tries 1 to 12 may use the menu and the 13th loads directly. A
    // scene without a tile in the menu is loaded at the first try.
    if (++navigationTries_ > kNavigationTries || !viaMenu_ || !MenuOffersScene(target)) {
        loadDirectly();
        return;
    }
    // The engine is held in the background although the app itself is in front, which is how an
    // overlay shows here.
    const bool overlayHeld = engine.InBackground() && !engine.AppInBackground();
    if (overlayHeld) {
        // An advert: its close button once the countdown allows, or the back key.
        if (Chance(0.7f)) tapRole(ButtonRole::Any, -1, 30);
        else {
            KeyEvent(0, AppEvent::Type::KeyDown, Key::Escape);
            KeyEvent(1, AppEvent::Type::KeyUp, Key::Escape);
            Wait(30);
        }
        --navigationTries_;  // waiting out an advert is not a failed try
        return;
    }
    // This is true even when the tiles are covered, which tells a covered menu apart from a game
    // scene. A covered menu needs closing, not a way back to it.
    if (SceneHasTiles(engine)) {
        if (!ReachableButtons(engine, ButtonRole::Tile, target).empty()) {
            tapRole(ButtonRole::Tile, target, 40);
        } else {
            // Something covers the tiles (the settings panel): the back key closes it.
            KeyEvent(0, AppEvent::Type::KeyDown, Key::Escape);
            KeyEvent(1, AppEvent::Type::KeyUp, Key::Escape);
            Wait(20);
        }
        return;
    }
    // In order of preference: the main menu button leaves the game at once, the tutorial's button
    // clears its card, and pausing may bring up a panel with the main menu button. One step is
    // planned per call, and the next call looks at the scene afresh.
    for (ButtonRole role : {ButtonRole::MainMenu, ButtonRole::TutorialOk, ButtonRole::Pause}) {
        if (!ReachableButtons(engine, role).empty()) {
            tapRole(role, -1, role == ButtonRole::MainMenu ? 40 : 10);
            return;
        }
    }
    // A mode card or another panel of the game's own: any button, or the back key.
    if (Chance(0.5f)) tapRole(ButtonRole::Any, -1, 20);
    else {
        KeyEvent(0, AppEvent::Type::KeyDown, Key::Escape);
        KeyEvent(1, AppEvent::Type::KeyUp, Key::Escape);
        Wait(20);
    }
}

void SoakPlayer::PlanPlay(Engine& engine, int64_t) {
    using T = AppEvent::Type;
    auto tapRole = [&](ButtonRole role, int at) {
        Op op;
        op.frame = base_ + at;
        op.kind = OpKind::TapButton;
        op.role = static_cast<int>(role);
        PushOp(op);
    };
    const bool overlayHeld = engine.InBackground() && !engine.AppInBackground();
    // In the other 4 cases of 10 an ordinary gesture follows, so play input is also tried against
    // the overlay.
    if (overlayHeld && Chance(0.6f)) {
        tapRole(ButtonRole::Any, 0);
        Wait(Between(20, 60));
        return;
    }
    int total = 0;
    for (int w : kWeights) total += w;
    // Weighted choice: the loop takes weights off the pick until it falls inside one. A pick of 30
    // loses 8 for idle and 18 for tap, and the 4 left is below the 8 of hold, so hold is played.
    int pick = Roll(total);
    int gesture = 0;
    while (pick >= kWeights[gesture]) pick -= kWeights[gesture++];

    Trace(engine, base_, kGestureNames[gesture]);
    std::vector<int> fingers;
    switch (gesture) {
        case Idle: Wait(Between(1, 40)); break;
        case Tap: {
            int f = FreshFinger(fingers);
            glm::vec2 p = Point(engine);
            int up = Between(1, 6);
            Touch(0, T::TouchDown, f, p);
            Touch(up, T::TouchUp, f, p);
            Wait(up + Between(0, 10));
            break;
        }
        case Hold: {
            int f = FreshFinger(fingers);
            glm::vec2 p = Point(engine);
            int up = Between(10, 150);
            Touch(0, T::TouchDown, f, p);
            // Moves come at uneven intervals and stop before the release frame. Each shifts the
            // finger by up to 24 pixels from its last place, so it wanders and may leave the
            // screen.
            for (int t = 1; t < up; t += Between(1, 12)) {
                p += random_.InsideUnitCircle() * 24.f;
                Touch(t, T::TouchMove, f, p);
            }
            Touch(up, T::TouchUp, f, p);
            Wait(up + Between(0, 10));
            break;
        }
        case Drag: {
            int f = FreshFinger(fingers);
            glm::vec2 from = Point(engine), to = Point(engine);
            // Three in ten are quick flicks of 2 to 4 steps. There are at least 2 steps, so the
            // division below is never by zero.
            int steps = Chance(0.3f) ? Between(2, 4) : Between(5, 60);
            Touch(0, T::TouchDown, f, from);
            // With 4 steps the finger is at a quarter, half, three quarters and the whole of the
            // way; the release follows one frame later at the end point.
            for (int s = 1; s <= steps; ++s) Touch(s, T::TouchMove, f, from + (to - from) * (float(s) / float(steps)));
            Touch(steps + 1, T::TouchUp, f, to);
            Wait(steps + 1 + Between(0, 10));
            break;
        }
        case Multi: {
            int n = Between(2, 5), last = 0;
            for (int i = 0; i < n; ++i) {
                int f = FreshFinger(fingers);
                glm::vec2 p = Point(engine);
                // Each finger has its own press and release, so they overlap in varying ways. The
                // gesture lasts until the latest release, kept in last.
                int down = Between(0, 20), up = down + Between(1, 90);
                Touch(down, T::TouchDown, f, p);
                for (int t = down + 1; t < up; t += Between(2, 15)) {
                    p += random_.InsideUnitCircle() * 40.f;
                    Touch(t, T::TouchMove, f, p);
                }
                Touch(up, T::TouchUp, f, p);
                last = std::max(last, up);
            }
            Wait(last + Between(0, 10));
            break;
        }
        case Mash: {
            int length = Between(20, 90);
            int n = Between(1, 3);
            for (int i = 0; i < n; ++i) FreshFinger(fingers);
            std::vector<bool> down(fingers.size(), false);
            std::vector<glm::vec2> at(fingers.size());
            for (int t = 0; t < length; ++t)
                for (size_t i = 0; i < fingers.size(); ++i)
                    if (Chance(0.4f)) {
                        // A new place is drawn only for a press, so the finger lifts where it went
                        // down.
                        if (!down[i]) at[i] = Point(engine);
                        Touch(t, down[i] ? T::TouchUp : T::TouchDown, fingers[i], at[i]);
                        down[i] = !down[i];
                    }
            // Fingers still down after the loop are lifted one frame after its last, so none stays
            // pressed into the next gesture.
            for (size_t i = 0; i < fingers.size(); ++i)
                if (down[i]) Touch(length, T::TouchUp, fingers[i], at[i]);
            Wait(length + Between(0, 10));
            break;
        }
        case MouseDrag: {
            glm::vec2 p = Point(engine);
            int up = Between(1, 60);
            Mouse(0, T::MouseDown, p);
            for (int t = 1; t < up; t += Between(1, 8)) {
                p += random_.InsideUnitCircle() * 60.f;
                Mouse(t, T::MouseMove, p);
            }
            Mouse(up, T::MouseUp, p);
            Wait(up + Between(0, 10));
            break;
        }
        case KeyPress: {
            // Every key the engine knows but Escape (its own gesture).
            int n = Chance(0.2f) ? 2 : 1, last = 0;
            for (int i = 0; i < n; ++i) {
                Key k;
                do k = static_cast<Key>(Roll(static_cast<int>(Key::Count)));
                while (k == Key::Escape);
                // Six in ten are short presses of 1 to 3 frames, the rest are held for 10 to 90.
                // Two draws may give the same key, and its presses may then overlap.
                int down = Between(0, 5), up = down + (Chance(0.6f) ? Between(1, 3) : Between(10, 90));
                KeyEvent(down, T::KeyDown, k);
                KeyEvent(up, T::KeyUp, k);
                last = std::max(last, up);
            }
            Wait(last + Between(0, 10));
            break;
        }
        case Escape:
            KeyEvent(0, T::KeyDown, Key::Escape);
            KeyEvent(1, T::KeyUp, Key::Escape);
            Wait(Between(2, 30));
            break;
        case AnyButton:
            tapRole(ButtonRole::Any, 0);
            Wait(Between(2, 30));
            break;
        case PanelButton: {
            const ButtonRole roles[] = {ButtonRole::Restart, ButtonRole::NewGame, ButtonRole::MainMenu,
                                        ButtonRole::Resume, ButtonRole::TutorialOk, ButtonRole::Tile};
            // The role may have no reachable button at the moment; Apply then presses nothing and
            // only traces it.
            tapRole(roles[Roll(6)], 0);
            Wait(Between(2, 30));
            break;
        }
        case Background: {
            // Sometimes with a finger on the screen as the app leaves (its release arrives late).
            int back = Between(1, 90);
            Op on;
            on.kind = OpKind::Background;
            on.flag = true;
            if (Chance(0.3f)) {
                int f = FreshFinger(fingers);
                glm::vec2 p = Point(engine);
                Touch(0, T::TouchDown, f, p);
                // With back at 10 the finger goes down at 0, the app leaves at 2 and returns at
                // 12, and the release comes at 14, two frames after the return.
                Touch(back + 4, T::TouchUp, f, p);
                on.frame = base_ + 2;
            } else {
                on.frame = base_;
            }
            PushOp(on);
            Op off = on;
            off.flag = false;
            off.frame = on.frame + back;
            PushOp(off);
            Wait(back + Between(2, 10));
            break;
        }
        case TimeSpell: {
            // A freeze (what a pause does to the clock) or a slow or fast spell, with input on.
            const float scales[] = {0.f, 0.f, 0.05f, 0.25f, 0.5f, 2.f, 3.f};
            int length = Between(10, 120);
            Op on;
            on.frame = base_;
            on.kind = OpKind::TimeScale;
            // Zero is listed twice, so 2 spells in 7 are freezes.
            on.scale = scales[Roll(7)];
            PushOp(on);
            for (int t = 1; t < length; t += Between(3, 30)) {
                int f = FreshFinger(fingers);
                fingers.clear();
                glm::vec2 p = Point(engine);
                // Capped so that every touch ends before the clock is restored. With a length of
                // 10 and a press at 9, the release falls on frame 9 too and still follows the
                // press.
                int up = std::min(length - 1, t + Between(1, 10));
                Touch(t, T::TouchDown, f, p);
                Touch(up, T::TouchUp, f, p);
            }
            Op off;
            off.frame = base_ + length;
            off.kind = OpKind::RestoreTimeScale;
            PushOp(off);
            Wait(length + Between(0, 10));
            break;
        }
        case Pause: {
            // Pause through the game's button, play on the paused screen (and maybe leave the
            // app), then resume with the back key or the resume button.
            if (ReachableButtons(engine, ButtonRole::Pause).empty()) {
                Wait(Between(1, 10));
                break;
            }
            // Counted when planned, unlike the counters raised in Apply.
            ++counts_.pauses;
            tapRole(ButtonRole::Pause, 0);
            int length = Between(20, 180);
            // Starting at 5 leaves the panel time to open. The last press is at length - 6 at the
            // latest and lasts up to 4 frames, so it is released before the resume.
            for (int t = 5; t < length - 5; t += Between(4, 40)) {
                int f = FreshFinger(fingers);
                fingers.clear();
                glm::vec2 p = Point(engine);
                Touch(t, T::TouchDown, f, p);
                Touch(t + Between(1, 4), T::TouchUp, f, p);
            }
            if (Chance(0.3f)) {
                Op on;
                on.frame = base_ + length / 2;
                on.kind = OpKind::Background;
                on.flag = true;
                PushOp(on);
                Op off = on;
                off.flag = false;
                off.frame = on.frame + Between(1, 60);
                PushOp(off);
                // The resume must not come while the app is away. With a length of 40 the app
                // leaves at 20; after 60 frames it is back at 80, and the resume moves to 85.
                length = std::max<int>(length, static_cast<int>(off.frame - base_) + 5);
            }
            if (Chance(0.5f)) {
                KeyEvent(length, T::KeyDown, Key::Escape);
                KeyEvent(length + 1, T::KeyUp, Key::Escape);
            } else {
                tapRole(ButtonRole::Resume, length);
            }
            Wait(length + Between(5, 20));
            break;
        }
        default: Wait(1); break;
    }
}

void SoakPlayer::Trace(Engine& engine, int64_t frame, const std::string& what) {
    // Without a trace file nothing is written. Each line gives the frame, the active scene and
    // what was done.
    if (!trace_) return;
    std::fprintf(trace_, "%lld %s %s\n", static_cast<long long>(frame), engine.ActiveSceneName().c_str(), what.c_str());
}

// Applying ---------------------------------------------------------------------------------

void SoakPlayer::Apply(Engine& engine, SoakBackend& backend, Op& op) {
    switch (op.kind) {
        case OpKind::Event: backend.Queue(op.event); break;
        case OpKind::Background:
            // Only the departure is counted, so leaving and returning make one switch.
            if (op.flag) ++counts_.backgroundSwitches;
            Trace(engine, op.frame, op.flag ? "to the background" : "back to the foreground");
            engine.SetBackground(op.flag);
            break;
        case OpKind::TimeScale:
            // Only over normal play: a spell never un-pauses a paused game.
            spellScale_ = -1.f;
            // When the test fails, spellScale_ stays at -1 and the restore paired with this spell
            // does nothing.
            if (engine.GetTime().TimeScale() == 1.f && !AnyPanelShown(engine)) {
                ++counts_.timeScaleSpells;
                Trace(engine, op.frame, fmt::format("time scale {}", op.scale));
                engine.GetTime().SetTimeScale(op.scale);
                spellScale_ = op.scale;
            }
            break;
        case OpKind::RestoreTimeScale:
            // Puts the clock back only if it still runs at the spell's own scale. If the game set
            // another value during a spell of 0.5, such as 0 for a pause, that value stays.
            if (spellScale_ >= 0.f && engine.GetTime().TimeScale() == spellScale_) engine.GetTime().SetTimeScale(1.f);
            spellScale_ = -1.f;
            break;
        case OpKind::TapButton: {
            // Searched now because the scene may have changed since planning: a pause gesture
            // plans its resume tap up to hundreds of frames ahead.
            std::vector<ButtonTarget> targets = ReachableButtons(engine, static_cast<ButtonRole>(op.role), op.scene);
            if (targets.empty()) {
                Trace(engine, op.frame, fmt::format("no {} button to press", kRoleNames[op.role]));
                break;
            }
            const ButtonTarget& t = targets[static_cast<size_t>(Roll(static_cast<int>(targets.size())))];
            ++counts_.buttonPresses;
            Trace(engine, op.frame, fmt::format("press {} button {} at {:.0f},{:.0f}", kRoleNames[op.role],
                                                t.button->GetEntity().Name(), t.point.x, t.point.y));
            std::vector<int> used;
            AppEvent down;
            down.type = AppEvent::Type::TouchDown;
            down.fingerId = FreshFinger(used);
            down.position = t.point;
            backend.Queue(down);
            Op up;
            // The release goes on the timeline 1 to 4 frames later. It copies the press, so finger
            // and point match, even if the button has moved or gone by then.
            up.frame = op.frame + Between(1, 4);
            up.kind = OpKind::Event;
            up.event = down;
            up.event.type = AppEvent::Type::TouchUp;
            PushOp(up);
            break;
        }
        case OpKind::LoadScene:
            ++counts_.directLoads;
            Trace(engine, op.frame, fmt::format("load scene {} directly", op.scene));
            engine.LoadScene(op.scene);
            break;
    }
}

}  // namespace pel
