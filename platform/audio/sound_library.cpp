/*
 * Makes sound clips in code, by name, and caches them. Recipes ties each name to a function that
 * builds its samples: the small synth functions for effects, ComposeTheme for music. Get looks in
 * the cache, then among the clips Prepare sent to workers, and only then makes the clip on the
 * spot. ReleaseUnused, called once per scene load, trims clips nobody else holds. The cache, the
 * pending jobs, the clocks and the ask log have no lock, so calls that touch them must come from
 * one thread; workers share only the made counts, which have a mutex.
 */
#include "platform/audio/sound_library.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/audio/music_themes.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"

namespace pel {

namespace {

using namespace synth;

float N(const char* note) { return NoteHz(static_cast<float>(NoteNumber(note))); }

// A struck metal or glass body: inharmonic partials, each with its own decay.
Signal Bell(float hz, float seconds, float gain, std::initializer_list<std::pair<float, float>> partials) {
    // Higher partials die sooner, as in a real struck body. A partial at ratio 1 rings for the
    // full length, while in Board the one at 8.7 gets 0.5 / (0.6 + 3.48), about 0.12 s. The
    // silence fixes the length before the partials are added.
    Signal s = Signal::Silence(seconds);
    for (auto [ratio, level] : partials)
        s.Mix(Tone(Wave::Sine, hz * ratio, seconds, Envelope::Pluck(seconds / (0.6f + ratio * 0.4f), 0.001f),
                   gain * level));
    return s;
}

// One-shot sounds ----------------------------------------------------------------------------

Signal Click() {
    // The noise calls here and below take fixed seeds, so a sound comes out the same each time it
    // is made. Layers within one sound use different seeds, or their noise would be identical.
    Signal s = Tone(Wave::Sine, 1480.f, 0.05f, Envelope::Pluck(0.045f, 0.0008f), 0.6f);
    s.Mix(Tone(Wave::Triangle, 2960.f, 0.025f, Envelope::Pluck(0.02f, 0.0005f), 0.15f));
    s.Mix(Noise(0.01f, Envelope::Pluck(0.008f, 0.0005f), 0.2f, 11).HighPass(4000.f));
    return s;
}

Signal Chop() {
    Signal s = BandNoise(0.13f, 1900.f, 800.f, 1.2f, Envelope::Pluck(0.11f, 0.001f), 0.8f, 21);
    s.Mix(Sweep(Wave::Triangle, 260.f, 110.f, 0.15f, Envelope::Pluck(0.13f, 0.001f), 0.6f));
    s.Mix(Tone(Wave::Sine, 640.f, 0.06f, Envelope::Pluck(0.05f, 0.001f), 0.3f));
    return s;
}

Signal Hit() {
    Signal s = Sweep(Wave::Sine, 180.f, 55.f, 0.36f, Envelope::Pluck(0.33f, 0.001f), 0.9f);
    s.Mix(BandNoise(0.16f, 900.f, 300.f, 0.8f, Envelope::Pluck(0.13f, 0.001f), 0.6f, 31));
    // The low-pass applies to the square layer alone, before it is mixed in. The saturation at the
    // end works on the sum, so all layers distort together as one blow.
    s.Mix(Sweep(Wave::Square, 220.f, 90.f, 0.12f, Envelope::Pluck(0.1f, 0.001f), 0.15f).LowPass(1500.f));
    return s.Saturate(1.4f);
}

Signal Whoosh() {
    return BandNoise(0.45f, 350.f, 2400.f, 1.4f, Envelope{0.18f, 0.f, 1.f, 0.24f}, 0.8f, 41);
}

Signal Bounce() {
    Signal s = Sweep(Wave::Sine, 190.f, 390.f, 0.17f, Envelope::Pluck(0.16f, 0.002f), 0.75f);
    s.Mix(Sweep(Wave::Triangle, 95.f, 195.f, 0.17f, Envelope::Pluck(0.15f, 0.002f), 0.3f));
    s.Mix(Tone(Wave::Sine, 80.f, 0.08f, Envelope::Pluck(0.07f, 0.001f), 0.4f));
    return s;
}

Signal Pop() {
    Signal s = Sweep(Wave::Sine, 480.f, 1400.f, 0.07f, Envelope::Pluck(0.065f, 0.001f), 0.8f);
    s.Mix(Noise(0.01f, Envelope::Pluck(0.008f, 0.0005f), 0.15f, 51).HighPass(3000.f));
    return s;
}

Signal Land() {
    Signal s = Tone(Wave::Sine, 820.f, 0.09f, Envelope::Pluck(0.08f, 0.001f), 0.6f);
    s.Mix(Tone(Wave::Sine, 1672.f, 0.05f, Envelope::Pluck(0.04f, 0.001f), 0.2f));
    s.Mix(Sweep(Wave::Sine, 210.f, 120.f, 0.08f, Envelope::Pluck(0.07f, 0.001f), 0.4f));
    return s;
}

Signal Return() {
    Signal s = Sweep(Wave::Sine, 900.f, 520.f, 0.12f, Envelope::Pluck(0.11f, 0.002f), 0.6f);
    s.Mix(Sweep(Wave::Triangle, 450.f, 260.f, 0.12f, Envelope::Pluck(0.1f, 0.002f), 0.2f));
    return s;
}

Signal Win() {
    Signal s = Arpeggio(Wave::Square, {N("C5"), N("E5"), N("G5"), N("C6")}, 0.09f, 0.22f,
                        Envelope{0.003f, 0.1f, 0.3f, 0.08f}, 0.3f)
                   .LowPass(3500.f);
    s.Mix(Arpeggio(Wave::Triangle, {N("C4"), N("E4"), N("G4"), N("C5")}, 0.09f, 0.22f,
                   Envelope{0.003f, 0.1f, 0.4f, 0.08f}, 0.3f));
    // Four arpeggio steps of 0.09 s end at 0.36 s, so the chord and the bell, both mixed in at
    // 0.38 s, arrive as the fifth beat of the run. Changing the step means moving both.
    Signal chord = Chord(Wave::Triangle, {N("C5"), N("E5"), N("G5"), N("C6")}, 0.75f, Envelope{0.01f, 0.2f, 0.6f, 0.4f},
                         0.6f);
    chord.Mix(Chord(Wave::Square, {N("C4"), N("G4")}, 0.75f, Envelope{0.01f, 0.2f, 0.5f, 0.4f}, 0.2f).LowPass(1800.f));
    s.Mix(chord, 0.38);
    s.Mix(Bell(N("C7"), 0.5f, 0.12f, {{1.f, 1.f}, {2.76f, 0.3f}}), 0.38);
    return s;
}

// A beaten best: a quick rising fanfare that opens into a bright chord with a sparkle.
Signal Best() {
    Signal s = Arpeggio(Wave::Square, {N("G5"), N("C6"), N("E6"), N("G6"), N("C7")}, 0.065f, 0.2f,
                        Envelope{0.002f, 0.08f, 0.35f, 0.06f}, 0.26f)
                   .LowPass(4200.f);
    s.Mix(Arpeggio(Wave::Triangle, {N("G4"), N("C5"), N("E5"), N("G5"), N("C6")}, 0.065f, 0.2f,
                   Envelope{0.002f, 0.08f, 0.4f, 0.06f}, 0.3f));
    // The five quick steps of 0.065 s take 0.325 s, and the chord, first bell and hiss enter
    // together at 0.33 s. The second bell follows at 0.48 s as an echo a fifth higher.
    Signal chord = Chord(Wave::Triangle, {N("C5"), N("E5"), N("G5"), N("C6"), N("E6")}, 0.95f,
                         Envelope{0.008f, 0.25f, 0.55f, 0.45f}, 0.6f);
    chord.Tremolo(7.f, 0.15f);
    s.Mix(chord, 0.33);
    s.Mix(Bell(N("C7"), 0.6f, 0.14f, {{1.f, 1.f}, {2.76f, 0.3f}}), 0.33);
    s.Mix(Bell(N("G7"), 0.5f, 0.1f, {{1.f, 1.f}, {2.76f, 0.25f}}), 0.48);
    s.Mix(Noise(0.4f, Envelope{0.01f, 0.2f, 0.2f, 0.15f}, 0.06f, 131).HighPass(7000.f), 0.33);
    return s;
}

Signal Lose() {
    Signal s;
    const char* notes[] = {"G4", "F#4", "F4"};
    // Each note lasts 0.24 s and they start 0.25 s apart, so they fall at 0, 0.25 and 0.5 s
    // without overlapping, and the last note takes over at 0.75 s. The signal begins empty and
    // grows as notes are mixed in.
    for (int i = 0; i < 3; ++i) {
        Signal n = Tone(Wave::Saw, N(notes[i]), 0.24f, Envelope{0.01f, 0.08f, 0.6f, 0.06f}, 0.4f);
        // Filters change the signal in place. Called before the triangle is mixed in, this dulls
        // only the saw and leaves the octave below it untouched.
        n.LowPass(1300.f);
        n.Mix(Tone(Wave::Triangle, N(notes[i]) / 2.f, 0.24f, Envelope{0.01f, 0.08f, 0.6f, 0.06f}, 0.3f));
        s.Mix(n, 0.25 * i);
    }
    // The last note sags and wobbles.
    Signal last = Sweep(Wave::Saw, N("E4"), N("E4") * 0.94f, 0.75f, Envelope{0.01f, 0.1f, 0.7f, 0.35f}, 0.4f);
    last.LowPass(1100.f).Tremolo(6.f, 0.35f);
    last.Mix(Sweep(Wave::Triangle, N("E3"), N("E3") * 0.94f, 0.75f, Envelope{0.01f, 0.1f, 0.7f, 0.35f}, 0.3f));
    s.Mix(last, 0.75);
    return s;
}

Signal Score() {
    // Two bells a fifth apart, the second 0.09 s later while the first still rings, so they are
    // heard as one rising chime.
    Signal s = Bell(N("C6"), 0.55f, 0.5f, {{1.f, 1.f}, {2.0f, 0.25f}, {2.76f, 0.2f}});
    s.Mix(Bell(N("G6"), 0.6f, 0.5f, {{1.f, 1.f}, {2.0f, 0.2f}, {2.76f, 0.15f}}), 0.09);
    return s;
}

Signal Laser() {
    Signal s = Sweep(Wave::Square, 1800.f, 240.f, 0.2f, Envelope::Pluck(0.19f, 0.001f), 0.5f).LowPass(5000.f);
    s.Mix(Sweep(Wave::Saw, 1210.f, 170.f, 0.2f, Envelope::Pluck(0.17f, 0.001f), 0.2f));
    return s;
}

Signal Pickup() {
    Signal s = Arpeggio(Wave::Square, {N("C6"), N("E6"), N("G6"), N("C7")}, 0.05f, 0.13f,
                        Envelope::Pluck(0.12f, 0.002f), 0.4f)
                   .LowPass(4500.f);
    s.Mix(Arpeggio(Wave::Triangle, {N("C5"), N("E5"), N("G5"), N("C6")}, 0.05f, 0.13f,
                   Envelope::Pluck(0.12f, 0.002f), 0.3f));
    return s;
}

Signal Break() {
    Signal s = BandNoise(0.3f, 3200.f, 700.f, 0.9f, Envelope::Pluck(0.28f, 0.001f), 0.7f, 61);
    s.Mix(Sweep(Wave::Triangle, 420.f, 140.f, 0.13f, Envelope::Pluck(0.12f, 0.001f), 0.5f));
    // Five short bursts, nominally 0.03 s apart from 0.02 s on, are nudged by the jitter so they
    // sound like scattered pieces and not a roll. The generator's seed is fixed, so the uneven
    // times are the same each time, and seeds 63 to 67 give each burst its own noise.
    NoiseGen jitter(62);
    for (int i = 0; i < 5; ++i) {
        double at = 0.02 + 0.03 * i + 0.01 * jitter.Next();
        s.Mix(Noise(0.025f, Envelope::Pluck(0.022f, 0.0005f), 0.35f, 63 + i).HighPass(2500.f), at);
    }
    s.Mix(Bell(2100.f, 0.2f, 0.12f, {{1.f, 1.f}, {1.57f, 0.7f}}), 0.005);
    return s;
}

Signal Flap() {
    Signal s = BandNoise(0.15f, 600.f, 1500.f, 1.0f, Envelope{0.02f, 0.05f, 0.3f, 0.06f}, 0.8f, 71);
    s.Mix(Sweep(Wave::Sine, 300.f, 620.f, 0.09f, Envelope::Pluck(0.08f, 0.003f), 0.3f));
    return s;
}

Signal Stretch() {
    Signal s = Sweep(Wave::Saw, 110.f, 155.f, 0.36f, Envelope{0.05f, 0.f, 1.f, 0.12f}, 0.45f);
    // The fast tremolo chops the saw into a creak. It comes before the band noise is mixed in, so
    // the noise stays even.
    s.LowPass(900.f).Tremolo(28.f, 0.6f);
    s.Mix(BandNoise(0.36f, 1200.f, 1700.f, 3.f, Envelope{0.05f, 0.f, 1.f, 0.12f}, 0.12f, 81));
    return s;
}

Signal Swish() {
    return BandNoise(0.22f, 800.f, 3000.f, 1.2f, Envelope{0.05f, 0.f, 1.f, 0.15f}, 0.7f, 91);
}

Signal Board() {
    Signal s = Bell(285.f, 0.5f, 0.5f, {{1.f, 1.f}, {2.03f, 0.6f}, {3.97f, 0.35f}, {6.0f, 0.2f}, {8.7f, 0.12f}});
    s.Mix(BandNoise(0.07f, 400.f, 200.f, 0.8f, Envelope::Pluck(0.06f, 0.001f), 0.5f, 101));
    return s;
}

Signal Net() {
    Signal s = BandNoise(0.36f, 5200.f, 2800.f, 0.7f, Envelope{0.012f, 0.1f, 0.45f, 0.2f}, 0.55f, 111);
    s.Mix(BandNoise(0.3f, 1800.f, 1200.f, 1.1f, Envelope{0.02f, 0.1f, 0.3f, 0.16f}, 0.25f, 112));
    return s.HighPass(900.f);
}

// Loops --------------------------------------------------------------------------------------

Signal Thrust() {
    // The level is flat from end to end, since a fade would be heard as a dip on each pass of the
    // loop.
    Signal s = BandNoise(1.2f, 110.f, 110.f, 0.7f, Envelope::Pad(0.f, 0.f), 0.7f, 121);
    s.Mix(Noise(1.2f, Envelope::Pad(0.f, 0.f), 0.5f, 122).LowPass(450.f).LowPass(900.f));
    // At 10 Hz the 1.2 s signal holds 12 whole tremolo cycles and the 0.2 s crossfade holds 2, so
    // the wobble is in step where end and start are blended. Keep whole cycles when changing the
    // rate or either length.
    s.Tremolo(10.f, 0.25f);
    return s.LoopCrossfade(0.2);
}

// The name is a bare pointer and must outlive the table: it is either a literal or the name of a
// theme in MusicThemes, which is never destroyed.
struct Recipe {
    const char* name;
    std::function<AudioClip(std::string)> make;
};

AudioClip OneShot(std::string name, Signal (*make)()) { return ToClip(std::move(name), make()); }

const std::vector<Recipe>& Recipes() {
    // Never destroyed: clips may still be made on workers while the program ends.
    static const auto* recipes = new std::vector<Recipe>([] {
        auto shot = [](Signal (*f)()) { return [f](std::string n) { return OneShot(std::move(n), f); }; };
        // Loops state their own peak because they play under other sounds for long stretches;
        // one-shots take ToClip's default options.
        auto loop = [](auto f, float peak) {
            return [f, peak](std::string n) {
                ClipOptions o;
                o.loop = true;
                o.peak = peak;
                return ToClip(std::move(n), f(), o);
            };
        };
        std::vector<Recipe> r{
            {"click", shot(Click)},   {"chop", shot(Chop)},       {"hit", shot(Hit)},
            {"whoosh", shot(Whoosh)}, {"bounce", shot(Bounce)},   {"pop", shot(Pop)},
            {"land", shot(Land)},     {"return", shot(Return)},   {"win", shot(Win)},
            {"lose", shot(Lose)},     {"best", shot(Best)},     {"score", shot(Score)},     {"laser", shot(Laser)},
            {"pickup", shot(Pickup)}, {"break", shot(Break)},     {"flap", shot(Flap)},
            {"stretch", shot(Stretch)}, {"swish", shot(Swish)},   {"board", shot(Board)},
            {"net", shot(Net)},
            {"thrust", loop(Thrust, 0.6f)},
        };
        // The loop must go by reference. The recipes keep pointers to the theme's name and style,
        // and a copy would be gone when the loop moves on.
        for (const MusicTheme& theme : MusicThemes()) {
            const synth::ThemeStyle* style = &theme.style;
            r.push_back({theme.name.c_str(), [style](std::string n) {
                             // One theme at a time: making one needs several megabytes for a
                             // moment, and scenes left quickly must not pile them up.
                             static std::mutex* composing = new std::mutex;
                             // The mutex is static inside the one lambda, so all themes share it
                             // although each has its own recipe. A Get that has to make a theme
                             // therefore also waits for any theme a worker is composing.
                             std::lock_guard<std::mutex> lock(*composing);
                             return ComposeTheme(std::move(n), *style);
                         }});
        }
        return r;
    }());
    return *recipes;
}

// The returned pointer stays good for the whole run, so Prepare can hand it to a worker.
const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : Recipes())
        if (name == r.name) return &r;
    return nullptr;
}

// Two ages are kept because they answer different questions: lastAsked orders clips by their
// latest request, lastUsed tells which scene they belong to. ReleaseUnused sorts by scene first
// and by request second.
struct Cached {
    AudioClipPtr clip;
    uint64_t lastAsked = 0;
    uint64_t lastUsed = 0;  // the scene (counted in loads) that last asked for or held it
};
uint64_t askClock = 0;
uint64_t loads = 0;  // ReleaseUnused calls: one per scene load

// The std::less<> comparison lets the map be searched with a string_view directly, without
// building a string for each lookup.
std::map<std::string, Cached, std::less<>>& Cache() {
    static std::map<std::string, Cached, std::less<>> cache;
    return cache;
}

// Clips being made on the worker pool (Prepare), moved to the cache by the first Get.
std::map<std::string, Job<AudioClipPtr>, std::less<>>& Pending() {
    static std::map<std::string, Job<AudioClipPtr>, std::less<>> pending;
    return pending;
}

size_t madeByAsking = 0;
bool logging = false;

std::vector<std::string>& AskLog() {
    static std::vector<std::string> log;
    return log;
}

std::mutex& MadeMutex() {
    static auto* m = new std::mutex;  // never destroyed: workers may still make clips at exit
    return *m;
}
std::map<std::string, int, std::less<>>& MadeCounts() {
    static auto* counts = new std::map<std::string, int, std::less<>>;
    return *counts;
}

// Runs on workers and on the asking thread alike. The count is taken in its own scope so the lock
// is free again before the slow synthesis. It comes first, so an attempt that throws is counted
// too, and because name is moved away afterwards.
AudioClipPtr Make(const Recipe& r, std::string name) {
    {
        std::lock_guard<std::mutex> lock(MadeMutex());
        ++MadeCounts()[name];
    }
    return std::make_shared<const AudioClip>(r.make(std::move(name)));
}

// Samples are 16-bit, so a mono 22050 Hz theme of 40 s takes 22050 * 40 * 2, about 1.76 million
// bytes.
size_t Bytes(const AudioClip& clip) { return clip.Samples().size() * sizeof(int16_t); }

}  // namespace

AudioClipPtr SoundLibrary::Get(std::string_view name) {
    // Logged before any lookup, so cached, pending and unknown names are all recorded, each once
    // and in the order first asked for.
    if (logging && std::find(AskLog().begin(), AskLog().end(), name) == AskLog().end())
        AskLog().emplace_back(name);
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) {
        // A hit renews both stamps, so a clip the current scene reuses counts as its own even if
        // an earlier scene had it made.
        it->second.lastAsked = ++askClock;
        it->second.lastUsed = loads;
        return it->second.clip;
    }
    if (auto it = Pending().find(name); it != Pending().end()) {
        Job<AudioClipPtr> made = std::move(it->second);
        Pending().erase(it);  // before waiting: a clip that failed is made again when next asked
        // Waits if the clip is not finished. This path leaves madeByAsking alone, as the clip was
        // prepared ahead.
        AudioClipPtr clip = made.Get();
        cache.emplace(std::string(name), Cached{clip, ++askClock, loads});
        return clip;
    }
    const Recipe* r = FindRecipe(name);
    if (!r) {
        // An unknown name is logged the first time only, so a sound asked for every frame does not
        // flood the log. The caller gets nullptr each time.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second) Log::Error("no sound named '{}'", name);
        return nullptr;
    }
    // Counts clips that nobody prepared, each of which holds up the caller while it is made.
    ++madeByAsking;
    auto clip = Make(*r, std::string(name));
    cache.emplace(std::string(name), Cached{clip, ++askClock, loads});
    return clip;
}

void SoundLibrary::Prepare(std::initializer_list<std::string_view> names) {
    // The strings are copied because the other overload takes a vector of strings.
    Prepare(std::vector<std::string>(names.begin(), names.end()));
}

void SoundLibrary::Prepare(const std::vector<std::string>& names) {
    for (std::string_view name : names) {
        // Also covers a name listed twice: the second time round it is already pending. A name
        // therefore never sits in both maps.
        if (Cache().count(name) || Pending().count(name)) continue;
        const Recipe* r = FindRecipe(name);
        if (!r) continue;  // Get reports it
        // The recipes are pure functions of their name: nothing shared is touched. A clip no
        // worker has started by the time it is asked for is made by Get itself.
        Pending().emplace(std::string(name),
                          WorkerPool::Shared().Submit([r, n = std::string(name)] { return Make(*r, n); }));
    }
}

bool SoundLibrary::Has(std::string_view name) { return FindRecipe(name) != nullptr; }

// An unknown name counts as ready, so code waiting for a list of sounds does not wait for ever on
// a wrong one. A known name that was neither prepared nor made gives false, and asking here does
// not start it.
bool SoundLibrary::IsReady(std::string_view name) {
    if (Cache().count(name)) return true;
    auto it = Pending().find(name);
    return it != Pending().end() ? it->second.Ready() : !FindRecipe(name);
}

const std::vector<std::string>& SoundLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : Recipes()) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

// Decided from the name alone, without looking for a recipe. A new loop whose name does not begin
// with "music_" must be added here, or ReleaseUnused will rank it as a one-shot. Names shorter
// than six characters are fine, since substr stops at the end.
bool SoundLibrary::IsLoop(std::string_view name) {
    return name == "thrust" || name.substr(0, 6) == "music_";
}

// Drops only the cache's own references: a clip someone still holds lives on with them, and the
// next Get makes a second copy. The counters and the scene number carry on.
void SoundLibrary::ClearCache() {
    Pending().clear();  // waits for clips still being made (makes those not started)
    Cache().clear();
}

// keepBytes limits only clips that the cache alone holds. Clips in use are neither counted nor
// dropped, so the cache as a whole may be larger.
void SoundLibrary::ReleaseUnused(size_t keepBytes) {
    auto& cache = Cache();
    // Clips made for a scene that was left before it asked for them join the cache, where the
    // rule below applies to them like to any other.
    for (auto it = Pending().begin(); it != Pending().end();) {
        // Jobs still running stay pending, so a scene load does not wait for them; a later call or
        // a Get collects them.
        if (!it->second.Ready()) {
            ++it;
            continue;
        }
        AudioClipPtr clip = it->second.Get();
        if (clip) cache.emplace(it->first, Cached{std::move(clip), ++askClock, loads});
        it = Pending().erase(it);
    }
    size_t unused = 0;
    for (const auto& [name, c] : cache)
        if (c.clip.use_count() == 1) unused += Bytes(*c.clip);
    // What goes first: clips of scenes before the last one, then the last scene's one-shots,
    // its loops (its music, the slowest to make again) last; the least recently asked for
    // first within each.
    auto rank = [](const std::string& name, const Cached& c) {
        if (c.lastUsed != loads) return 0;
        return IsLoop(name) ? 2 : 1;
    };
    // Drops one clip per pass, searching the whole map each time. With 5 MB unheld and 3 MB to
    // keep, it stops as soon as the rest is at or under 3 MB, so a large last clip may take it
    // well below. With keepBytes 0 it runs until no unheld bytes are left.
    while (unused > keepBytes) {
        auto first = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->second.clip.use_count() != 1) continue;
            if (first == cache.end()) {
                first = it;
                continue;
            }
            const int r = rank(it->first, it->second), fr = rank(first->first, first->second);
            if (r < fr || (r == fr && it->second.lastAsked < first->second.lastAsked)) first = it;
        }
        if (first == cache.end()) break;
        // The size has to be read before the erase, which frees the clip.
        unused -= Bytes(*first->second.clip);
        cache.erase(first);
    }
    // The scene just loaded holds what it asked for: those are its clips from now on.
    ++loads;
    // This comes after the trimming, which still needs the old number to recognise the last
    // scene's clips. A clip that is not held keeps its old stamp, so it ranks 0 at the next load
    // unless it is asked for again.
    for (auto& [name, c] : cache)
        if (c.clip.use_count() > 1) c.lastUsed = loads;
}

void SoundLibrary::StartAskLog() {
    AskLog().clear();
    logging = true;
}

// Stops the logging and hands over the names, leaving the log empty. The list has the form Prepare
// takes.
std::vector<std::string> SoundLibrary::TakeAskLog() {
    logging = false;
    return std::exchange(AskLog(), {});
}

// A running total that ClearCache does not reset, so compare two readings to learn what one
// stretch of play had to make.
size_t SoundLibrary::MadeByAsking() { return madeByAsking; }

// Counts making by workers and by Get together, hence the lock. A clip dropped from the cache and
// made again gives 2; a name never made gives 0.
int SoundLibrary::TimesMade(std::string_view name) {
    std::lock_guard<std::mutex> lock(MadeMutex());
    auto it = MadeCounts().find(name);
    return it == MadeCounts().end() ? 0 : it->second;
}

// Includes clips in use as well as unheld ones, but not those still pending.
size_t SoundLibrary::CachedBytes() {
    size_t bytes = 0;
    for (const auto& [name, c] : Cache()) bytes += Bytes(*c.clip);
    return bytes;
}

}  // namespace pel
