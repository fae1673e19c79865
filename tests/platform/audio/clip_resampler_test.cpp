// Music read a piece at a time is the same frames as the clip converted whole, round the loop.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/clip_resampler.h"

namespace pel::test {
namespace {

// 22050 Hz in one channel, as music is kept: no two neighbouring samples alike.
AudioClip Mono(size_t frames) {
    std::vector<int16_t> s(frames);
    uint32_t x = 12345;
    for (int16_t& v : s) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<int16_t>(static_cast<int32_t>(x >> 16) - 32768);
    }
    return AudioClip("mono", std::move(s), 22050, 1);
}

// The same clip with the loudest samples at both ends of the range among the random ones.
AudioClip Loud(size_t frames, int rate, int channels) {
    std::vector<int16_t> s = Mono(frames * static_cast<size_t>(channels)).Samples();
    for (size_t i = 0; i < s.size(); i += 5) s[i] = i % 2 ? int16_t{32767} : int16_t{-32768};
    return AudioClip("loud", std::move(s), rate, channels);
}

struct InterpolationCase {
    const char* name;
    int rate;
    int channels;
    double pitch;
    bool loop;
};

class ClipResamplerFrames : public ::testing::TestWithParam<InterpolationCase> {};

// Every frame, whichever way the reader works it out, is the clip read at i * step with linear
// interpolation, rounded to the nearest step (halves away from zero).
TEST_P(ClipResamplerFrames, EveryFrameIsTheClipInterpolatedAndRounded) {
    const InterpolationCase& c = GetParam();
    const AudioClip clip = Loud(301, c.rate, c.channels);
    const std::vector<int16_t>& in = clip.Samples();
    const size_t frames = clip.FrameCount(), channels = static_cast<size_t>(c.channels);
    const double step = c.pitch * c.rate / 44100.0;
    const ClipResampler reader(clip, c.pitch, c.loop, 44100);
    ASSERT_GT(reader.Frames(), 0u);
    std::vector<int16_t> got(2 * reader.Frames(), int16_t{77});
    // From an odd frame on, then the frames before it.
    const size_t split = 3;
    reader.Read(split, reader.Frames() - split, got.data() + 2 * split);
    reader.Read(0, split, got.data());
    for (size_t i = 0; i < reader.Frames(); ++i) {
        const double pos = static_cast<double>(i) * step;
        const size_t a = std::min(static_cast<size_t>(pos), frames - 1);
        const size_t b = a + 1 < frames ? a + 1 : (c.loop ? 0 : frames - 1);
        const double f = pos - static_cast<double>(a);
        for (size_t side = 0; side < 2; ++side) {
            const size_t from = std::min(side, channels - 1);
            const long want = std::lround(in[channels * a + from] * (1.0 - f) + in[channels * b + from] * f);
            ASSERT_EQ(got[2 * i + side], want) << "frame " << i << " side " << side;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipResamplerFrames,
                         ::testing::Values(InterpolationCase{"MusicLooping", 22050, 1, 1.0, true},
                                           InterpolationCase{"MusicOnce", 22050, 1, 1.0, false},
                                           InterpolationCase{"MonoPitched", 22050, 1, 1.37, true},
                                           InterpolationCase{"StereoHalfRate", 22050, 2, 1.0, true},
                                           InterpolationCase{"MonoFullRate", 44100, 1, 1.0, false},
                                           InterpolationCase{"MonoOctaveDown", 44100, 1, 0.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PieceCase {
    const char* name;
    double pitch;
    bool loop;
    std::vector<size_t> pieces;  // lengths, used in turn
};

class ClipResamplerPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(ClipResamplerPieces, ReadInPiecesIsTheWholeConversion) {
    const PieceCase& c = GetParam();
    const AudioClip clip = Mono(1001);
    const std::vector<int16_t> whole = ClipResampler(clip, c.pitch, c.loop, 44100).Whole();
    ASSERT_FALSE(whole.empty());
    const size_t frames = whole.size() / 2;
    ClipResampler reader(clip, c.pitch, c.loop, 44100);
    EXPECT_EQ(reader.Frames(), frames);
    // Three and a half rounds of the clip.
    std::vector<int16_t> got;
    for (size_t i = 0; got.size() / 2 < frames * 7 / 2; ++i) {
        std::vector<int16_t> piece(2 * c.pieces[i % c.pieces.size()], int16_t{77});
        reader.Next(piece.size() / 2, piece.data());
        got.insert(got.end(), piece.begin(), piece.end());
    }
    for (size_t f = 0; f < got.size() / 2; ++f) {
        const size_t round = f / frames, at = f % frames;
        for (int ch = 0; ch < 2; ++ch) {
            const int16_t want = c.loop || round == 0 ? whole[2 * at + ch] : int16_t{0};
            ASSERT_EQ(got[2 * f + ch], want) << "frame " << f << " (round " << round << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, ClipResamplerPieces,
                         ::testing::Values(PieceCase{"MixingBlocks", 1.0, true, {1024}},
                                           PieceCase{"OddPieces", 1.0, true, {1, 7, 333, 2048, 5}},
                                           PieceCase{"Pitched", 1.37, true, {512, 3}},
                                           PieceCase{"OnceThenSilence", 1.0, false, {700}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipResampler, BringsMonoToStereoAtTheNewRateAndLoopsSmoothly) {
    // 0, 100, 200, 300 at 22050 Hz: every other frame at 44100 Hz lies half way.
    const AudioClip clip("ramp", {0, 100, 200, 300}, 22050, 1);
    const std::vector<int16_t> once = ClipResampler(clip, 1.0, false, 44100).Whole();
    const std::vector<int16_t> loop = ClipResampler(clip, 1.0, true, 44100).Whole();
    const std::vector<int16_t> wantOnce{0, 0, 50, 50, 100, 100, 150, 150, 200, 200, 250, 250, 300, 300, 300, 300};
    EXPECT_EQ(once, wantOnce);
    // The last half frame of a loop leads back into its first sample.
    std::vector<int16_t> wantLoop = wantOnce;
    wantLoop[14] = wantLoop[15] = 150;
    EXPECT_EQ(loop, wantLoop);
}

TEST(ClipResampler, SkippingFramesIsReadingThemUnwritten) {
    const AudioClip clip = Mono(1001);
    struct Case {
        bool loop;
        size_t before, skip;
    };
    const size_t frames = ClipResampler(clip, 1.0, true, 44100).Frames();
    for (const Case c : {Case{true, 0, 5}, Case{true, 300, frames - 300}, Case{true, 17, 3 * frames + 40},
                         Case{false, 10, 100}, Case{false, 10, 5 * frames}}) {
        ClipResampler read(clip, 1.0, c.loop, 44100), skipped(clip, 1.0, c.loop, 44100);
        std::vector<int16_t> a(2 * (c.before + c.skip)), b(2 * c.before);
        read.Next(c.before + c.skip, a.data());
        skipped.Next(c.before, b.data());
        skipped.Skip(c.skip);
        std::vector<int16_t> nextRead(2 * 600), nextSkipped(2 * 600, int16_t{77});
        read.Next(600, nextRead.data());
        skipped.Next(600, nextSkipped.data());
        EXPECT_EQ(nextSkipped, nextRead) << "loop " << c.loop << ", " << c.before << " read, " << c.skip << " skipped";
    }
}

}  // namespace
}  // namespace pel::test
