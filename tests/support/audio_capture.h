#pragma once
// Reading what SDL's disk audio driver wrote (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE): the
// mixer's output as signed 16-bit stereo at 44100 Hz, and the measures the sound tests use.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pel::test {

// Interleaved left/right samples.
inline std::vector<int16_t> ReadCapture(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

struct SampleStep {
    size_t frame = 0;  // where it lands
    int size = 0;      // |sample - previous sample| on its channel
};

// The largest jump from one sample frame to the next on either channel.
inline SampleStep LargestStep(const std::vector<int16_t>& s) {
    SampleStep best;
    for (size_t i = 2; i + 1 < s.size(); i += 2)
        for (int c = 0; c < 2; ++c) {
            const int d = std::abs(static_cast<int>(s[i + c]) - static_cast<int>(s[i - 2 + c]));
            if (d > best.size) best = {i / 2, d};
        }
    return best;
}

// Sample frames at full scale (a mix that clips).
inline int ClippedFrames(const std::vector<int16_t>& s) {
    int n = 0;
    for (size_t i = 0; i + 1 < s.size(); i += 2) n += (s[i] == 32767 || s[i] == -32768 || s[i + 1] == 32767 || s[i + 1] == -32768);
    return n;
}

// Where sound starts after, or stops before, a silent stretch of at least `minRun` frames, and
// how far the sound gets in the first (or last) `window` frames next to the silence: a sound
// that starts or stops with a step is already loud right there.
struct Edge {
    size_t frame = 0;
    bool start = true;  // silence -> sound
    int peakNear = 0;   // largest |sample| in the `window` frames beside the silence
};

inline std::vector<Edge> SilenceEdges(const std::vector<int16_t>& s, size_t minRun, size_t window) {
    std::vector<Edge> edges;
    const size_t frames = s.size() / 2;
    auto quiet = [&](size_t f) { return s[2 * f] == 0 && s[2 * f + 1] == 0; };
    auto peak = [&](size_t from, size_t to) {
        int p = 0;
        for (size_t f = from; f < to && f < frames; ++f)
            p = std::max(p, std::max(std::abs(static_cast<int>(s[2 * f])), std::abs(static_cast<int>(s[2 * f + 1]))));
        return p;
    };
    size_t f = 0;
    while (f < frames) {
        if (!quiet(f)) {
            ++f;
            continue;
        }
        size_t end = f;
        while (end < frames && quiet(end)) ++end;
        if (end - f >= minRun) {
            if (f > 0) edges.push_back({f, false, peak(f >= window ? f - window : 0, f)});
            if (end < frames) edges.push_back({end, true, peak(end, end + window)});
        }
        f = end;
    }
    return edges;
}

}  // namespace pel::test
