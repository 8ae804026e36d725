// The sound layer: the mixer's playback rules (start, cut-off, stop, pitch, loop, limiter), WAV
// loading of the committed clips and of broken files, and both audio outputs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/output.h"
#include "engine/io/resources.h"
#include "test_support.h"

namespace {

using eng::AudioClip;
using eng::AudioMixer;

constexpr int kRate = 8000;  // small, so fades and clips stay short in frames

std::shared_ptr<AudioClip> makeClip(std::vector<float> samples, int rate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "test";
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}
std::shared_ptr<AudioClip> constantClip(float value, int count) {
    return makeClip(std::vector<float>(static_cast<size_t>(count), value));
}
// 6.283185307 is two pi, and sample i lies at i / rate seconds: at 8000 Hz a 400 Hz tone repeats
// every 20 samples.
std::shared_ptr<AudioClip> sineClip(float amplitude, double hz, int count, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        s[static_cast<size_t>(i)] =
            amplitude * static_cast<float>(std::sin(6.283185307 * hz * i / rate));
    return makeClip(std::move(s), rate);
}

// Mixes `frames` frames and returns the left channel, checking the right one carries the same.
std::vector<float> render(AudioMixer& mixer, int frames) {
    // The mixer writes left and right in turn, so frame f lies at 2f and 2f + 1. Each call moves
    // the mixer on by `frames` frames, which is why tests also call this and drop the result, just
    // to let time pass.
    std::vector<float> stereo(static_cast<size_t>(frames) * AudioMixer::kChannels);
    mixer.mix(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (size_t f = 0; f < left.size(); ++f) {
        left[f] = stereo[f * 2];
        EXPECT_EQ(stereo[f * 2], stereo[f * 2 + 1]) << "frame " << f;
    }
    return left;
}
float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}
// `before` is the sample heard just ahead of `s`, so a jump at the joint between two renders
// counts as well.
float largestStep(float before, const std::vector<float>& s) {
    float step = 0;
    for (float v : s) {
        step = std::max(step, std::fabs(v - before));
        before = v;
    }
    return step;
}

// --- mixer -------------------------------------------------------------------------------------

TEST(AudioMixer, PlaysClipFromItsStartAfterAShortFadeIn) {
    AudioMixer mixer(kRate);
    const auto clip = sineClip(0.5f, 210, 400);
    const int player = mixer.addPlayer();
    mixer.play(player, clip, 1, 0.8f, false);
    EXPECT_TRUE(mixer.isPlaying(player));
    const auto out = render(mixer, 400);
    const int fade = mixer.fadeFrames();
    // Leaves at least 300 of the 400 frames to be held to the exact value.
    ASSERT_LT(fade, 100);
    for (int k = 0; k < 400; ++k) {
        const float expected = clip->samples[static_cast<size_t>(k)] * 0.8f;
        // Within the fade the gain is only known to be at most full, so the sample is bounded
        // rather than matched.
        if (k < fade)
            EXPECT_LE(std::fabs(out[static_cast<size_t>(k)]), std::fabs(expected) + 1e-6f);
        else
            EXPECT_NEAR(out[static_cast<size_t>(k)], expected, 1e-5f) << "frame " << k;
    }
}

TEST(AudioMixer, SecondPlayCutsOffTheFirstWithACrossfade) {
    AudioMixer mixer(kRate);
    const int player = mixer.addPlayer();
    // Looped, so the sound cannot run out by itself and only the second play can end it.
    mixer.play(player, constantClip(0.5f, 10000), 1, 1, true);
    const auto before = render(mixer, 200);
    // The fade-in has to be over here, or the cut-off would start from a lower level and the step
    // limit below would not fit.
    ASSERT_NEAR(before.back(), 0.5f, 1e-6f);
    mixer.play(player, constantClip(-0.3f, 10000), 1, 1, true);
    EXPECT_TRUE(mixer.isPlaying(player));
    const int fade = mixer.fadeFrames();
    // The two levels lie 0.8 apart, so an even crossfade moves 0.8 / fade a frame; the factor 1.01
    // leaves one per cent for rounding. The extra frame takes in the step onto the settled level.
    const auto cross = render(mixer, fade + 1);
    // A jump straight from 0.5 to -0.3 would crackle; the fades spread it over `fade` frames.
    EXPECT_LE(largestStep(before.back(), cross), 0.8f / static_cast<float>(fade) * 1.01f);
    // A remainder of the first clip would shift this constant.
    for (float v : render(mixer, 100)) ASSERT_NEAR(v, -0.3f, 1e-6f);
}

TEST(AudioMixer, StopSilencesWithinTheFadeTime) {
    AudioMixer mixer(kRate);
    const int player = mixer.addPlayer();
    mixer.play(player, constantClip(0.6f, 10000), 1, 1, true);
    const auto before = render(mixer, 200);
    mixer.stop(player);
    // The player counts as stopped from the call on, although its fade is still to be mixed.
    EXPECT_FALSE(mixer.isPlaying(player));
    const auto fading = render(mixer, mixer.fadeFrames() + 1);
    EXPECT_LE(largestStep(before.back(), fading),
              0.6f / static_cast<float>(mixer.fadeFrames()) * 1.01f);
    // Compared with exact zero: once the fade is over, nothing of the sound may linger.
    EXPECT_EQ(peak(render(mixer, 200)), 0.0f);
}

TEST(AudioMixer, StoppingOnePlayerLeavesTheOthers) {
    AudioMixer mixer(kRate);
    const int a = mixer.addPlayer(), b = mixer.addPlayer();
    EXPECT_NE(a, b);
    mixer.play(a, constantClip(0.2f, 10000), 1, 1, true);
    mixer.play(b, constantClip(0.3f, 10000), 1, 1, true);
    render(mixer, 100);
    mixer.stop(a);
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
    render(mixer, mixer.fadeFrames() + 1);
    // Player b's 0.3 alone is left. Had the stop missed a, this would be 0.5; had it reached b
    // too, 0.
    for (float v : render(mixer, 50)) ASSERT_NEAR(v, 0.3f, 1e-6f);
}

// One length check: the clip's 800 samples last 800 * kRate / (clipRate * pitch) frames. A 4000 Hz
// clip at pitch 1 gives 1600, a 16000 Hz clip at pitch 0.5 gives 800.
struct PitchCase {
    int clipRate;
    float pitch;
    int frames;  // how long a 800-sample clip lasts at the mixer's rate
};
// GoogleTest takes only letters, digits and underscores in a test's name, so the pitch is written
// in whole hundredths without a dot: 0.5 becomes "0_50". The added zero keeps 1.05 ("1_05") apart
// from 1.5 ("1_50").
std::string named(const PitchCase& c) {
    const int hundredths = static_cast<int>(std::lround(c.pitch * 100));
    return "clip" + std::to_string(c.clipRate) + "Hz_pitch" + std::to_string(hundredths / 100) +
           "_" + (hundredths % 100 < 10 ? "0" : "") + std::to_string(hundredths % 100);
}
// GoogleTest finds this overload by the argument's type and prints the case by its name instead of
// as raw bytes.
void PrintTo(const PitchCase& c, std::ostream* out) {
    *out << named(c);
}
class AudioMixerPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(AudioMixerPitch, ClipLastsItsLengthOverPitch) {
    const PitchCase c = GetParam();
    AudioMixer mixer(kRate);
    const int player = mixer.addPlayer();
    mixer.play(player, sineClip(0.5f, 100, 800, c.clipRate), c.pitch, 1, false);
    // One frame short of the expected length the player must still sound, and the very next frame
    // must end it, which pins the length to a single frame.
    render(mixer, c.frames - 1);
    EXPECT_TRUE(mixer.isPlaying(player));
    render(mixer, 1);
    EXPECT_FALSE(mixer.isPlaying(player));
    EXPECT_EQ(peak(render(mixer, 10)), 0.0f);
}
INSTANTIATE_TEST_SUITE_P(Audio, AudioMixerPitch,
                         testing::Values(PitchCase{kRate, 1.0f, 800}, PitchCase{kRate, 2.0f, 400},
                                         PitchCase{kRate, 0.5f, 1600},
                                         PitchCase{kRate / 2, 1.0f, 1600},
                                         PitchCase{kRate * 2, 0.5f, 800}),
                         [](const testing::TestParamInfo<PitchCase>& p) { return named(p.param); });

TEST(AudioMixer, SlowPitchInterpolatesBetweenSamples) {
    AudioMixer mixer(kRate);
    // Odd samples take the full ramp and even ones half of it, so neighbours zigzag and a mixer
    // that merely repeated the nearest sample would miss the midpoints.
    std::vector<float> ramp(200);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.002f * static_cast<float>(i) * (i % 2 ? 1.0f : 0.5f);
    const auto clip = makeClip(ramp);
    mixer.play(mixer.addPlayer(), clip, 0.5f, 1, false);
    const auto out = render(mixer, 300);
    // At pitch 0.5, frame k reads position k / 2. Frame 100 is sample 50 (0.05); frame 101 lies
    // midway to sample 51 (0.102), which gives 0.076. The first 100 frames are passed over because
    // of the fade-in.
    for (size_t k = 100; k < 300; k += 2) {
        EXPECT_NEAR(out[k], ramp[k / 2], 1e-6f);
        EXPECT_NEAR(out[k + 1], 0.5f * (ramp[k / 2] + ramp[k / 2 + 1]), 1e-6f);
    }
}

TEST(AudioMixer, LoudPlayersSummedNeverLeaveTheRange) {
    AudioMixer mixer(kRate);
    // One period of a full-scale square wave, 40 samples up and 40 down, which the players below
    // loop.
    std::vector<float> square(80);
    for (size_t i = 0; i < square.size(); ++i) square[i] = i < 40 ? 1.0f : -1.0f;
    mixer.play(mixer.addPlayer(), makeClip(square), 1, 1, true);
    // The other pitch makes this wave slide against the first one, so over the two seconds their
    // edges meet in different ways. With the sine on top the plain sum could come near 3.
    mixer.play(mixer.addPlayer(), makeClip(square), 1.5f, 1, true);
    mixer.play(mixer.addPlayer(), sineClip(1.0f, 330, 8000), 1, 1, true);
    const auto out = render(mixer, 2 * kRate);
    EXPECT_LE(peak(out), 1.0f);
    EXPECT_GT(peak(out), 0.85f);  // limited, not muted
}

TEST(AudioMixer, LimiterTurnsASteadyOverloadDownSmoothly) {
    AudioMixer mixer(kRate);
    const auto sine = sineClip(0.8f, 330, 8000);
    mixer.play(mixer.addPlayer(), sine, 1, 1, true);
    mixer.play(mixer.addPlayer(), sine, 1, 1, true);  // in phase: peaks of 1.6
    // These 800 frames give the limiter time to bring its gain down; only what follows is judged.
    render(mixer, kRate / 10);
    const auto settled = render(mixer, kRate / 10);
    EXPECT_GT(peak(settled), 0.85f);
    EXPECT_LT(peak(settled), 0.95f);  // the gain came down, rather than the curve squashing peaks
    // A sine of amplitude 1.6 at 330 Hz moves by at most about 0.41 a frame at this rate. Twice
    // that is allowed, so the check fails on a jump in the gain and not on the tone's own slope.
    EXPECT_LT(largestStep(settled.front(), settled), 2 * 1.6f * 6.2832f * 330 / kRate);
}

TEST(AudioMixer, QuietPlayersAddUpUntouched) {
    AudioMixer mixer(kRate);
    mixer.play(mixer.addPlayer(), constantClip(0.3f, 10000), 1, 1, true);
    mixer.play(mixer.addPlayer(), sineClip(0.4f, 150, 10000), 1, 1, true);
    // The same tone once more, as the reference to compare with.
    const auto sine = sineClip(0.4f, 150, 10000);
    const auto out = render(mixer, 2000);
    // The sum peaks at 0.7, within the range, so the limiter has to leave it alone: a gain other
    // than 1 would show here. The comparison starts at frame 100, past the fade-in.
    for (size_t k = 100; k < out.size(); ++k) ASSERT_NEAR(out[k], 0.3f + sine->samples[k], 1e-6f);
}

TEST(AudioMixer, NullOrEmptyClipPlaysNothingAndCutsOff) {
    AudioMixer mixer(kRate);
    const int player = mixer.addPlayer();
    // On a player that has never played, null must simply leave it silent.
    mixer.play(player, nullptr, 1, 1, false);
    EXPECT_FALSE(mixer.isPlaying(player));
    EXPECT_EQ(peak(render(mixer, 50)), 0.0f);

    mixer.play(player, constantClip(0.5f, 10000), 1, 1, true);
    render(mixer, 100);
    // Now over a sounding loop: a clip without samples has to silence it as a stop would, not
    // leave the old sound running.
    mixer.play(player, makeClip({}), 1, 1, false);
    EXPECT_FALSE(mixer.isPlaying(player));
    // The replaced sound may still fade out before silence is demanded.
    render(mixer, mixer.fadeFrames() + 1);
    EXPECT_EQ(peak(render(mixer, 50)), 0.0f);
}

TEST(AudioMixer, LoopRepeatsUntilStoppedAndOneShotEnds) {
    AudioMixer mixer(kRate);
    // 100 samples hold five whole periods of 20, so the end joins the start without a jump.
    const auto clip = sineClip(0.5f, 400, 100);
    const int looping = mixer.addPlayer();
    mixer.play(looping, clip, 1, 1, true);
    const auto out = render(mixer, 1000);
    EXPECT_TRUE(mixer.isPlaying(looping));
    // The nine later rounds must match the clip sample for sample, so no new fade-in may appear
    // where the loop starts over.
    for (size_t k = 100; k < out.size(); ++k) ASSERT_NEAR(out[k], clip->samples[k % 100], 1e-6f);

    mixer.stop(looping);
    const int once = mixer.addPlayer();
    mixer.play(once, clip, 1, 1, false);
    // Exactly the clip's length, after which a one-shot has to report its end.
    render(mixer, 100);
    EXPECT_FALSE(mixer.isPlaying(once));
}

TEST(AudioMixer, KeepsItsClipOnlyWhileItSounds) {
    AudioMixer mixer(kRate);
    auto clip = constantClip(0.5f, 100);
    const std::weak_ptr<AudioClip> watch = clip;
    // The test's own reference is moved away here, so from now on `watch` tells whether the mixer
    // still holds the clip.
    mixer.play(mixer.addPlayer(), std::move(clip), 1, 1, false);
    EXPECT_FALSE(watch.expired());
    // 60 of the 100 frames have played, and the sound is still at its full level.
    EXPECT_NEAR(render(mixer, 60).back(), 0.5f, 1e-6f);
    // Passes the clip's end at frame 100, where the mixer has to let go of it.
    render(mixer, 50);
    EXPECT_TRUE(watch.expired());
}

TEST(AudioMixer, TakesTheOldestSoundWhenVoicesRunOut) {
    AudioMixer mixer(kRate);
    const auto clip = constantClip(0.01f, 10000);
    std::vector<int> players;
    // Starts five sounds more than there are voices, with one frame mixed between them so that
    // they differ in age.
    for (int i = 0; i < AudioMixer::kVoices + 5; ++i) {
        players.push_back(mixer.addPlayer());
        mixer.play(players.back(), clip, 1, 1, true);
        render(mixer, 1);
    }
    // Each of the last five starts displaced the sound that was then the oldest, so players 0 to 4
    // went silent and the others, as many as there are voices, go on.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(mixer.isPlaying(players[static_cast<size_t>(i)])) << i;
    for (size_t i = 5; i < players.size(); ++i) EXPECT_TRUE(mixer.isPlaying(players[i])) << i;
    EXPECT_LE(peak(render(mixer, 200)), 1.0f);
}

// --- WAV files ---------------------------------------------------------------------------------

struct CommittedClip {
    const char* file;
    // The bounds on the clip's length, both inclusive.
    double minSeconds, maxSeconds;
};
void PrintTo(const CommittedClip& c, std::ostream* out) {
    *out << c.file;
}
class AudioCommittedClip : public testing::TestWithParam<CommittedClip> {};

TEST_P(AudioCommittedClip, LoadsShortCleanAndUnclipped) {
    const CommittedClip c = GetParam();
    const std::string path = std::string(GAME_SOURCE_ASSETS) + "/Music/" + c.file;
    std::string error;
    const auto clip = eng::loadWavFile(path, error);
    // Ends the test on a null clip, since the checks below dereference it.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(clip->sampleRate, 44100);
    ASSERT_FALSE(clip->samples.empty());
    EXPECT_GE(clip->seconds(), c.minSeconds);
    EXPECT_LE(clip->seconds(), c.maxSeconds);
    // The two peak limits leave some headroom below full scale and catch a file that is almost
    // silent.
    EXPECT_LT(peak(clip->samples), 0.95f);
    EXPECT_GT(peak(clip->samples), 0.2f);
    // Both ends have to lie near zero, as a clip that began or broke off at a high level would
    // click.
    EXPECT_LT(std::fabs(clip->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
    // The loader names a clip after its file, without the folder and the ending.
    EXPECT_EQ(clip->name + ".wav", c.file);
}
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioCommittedClip,
    testing::Values(CommittedClip{"Click.wav", 0.02, 0.07}, CommittedClip{"giris.wav", 2.0, 4.0},
                    CommittedClip{"Win.wav", 1.1, 1.4}, CommittedClip{"Lose.wav", 0.8, 1.0},
                    CommittedClip{"shoot.wav", 0.08, 0.16}, CommittedClip{"crush2.wav", 0.2, 0.3},
                    CommittedClip{"Locked.wav", 0.1, 0.3}),
    [](const testing::TestParamInfo<CommittedClip>& p) {
        // A test's name may hold no dot, so "Click.wav" becomes "Click".
        const std::string file = p.param.file;
        return file.substr(0, file.find('.'));
    });

// A 16-bit PCM WAV file image with `channels` interleaved channels.
std::string wavBytes(int rate, int channels, const std::vector<int16_t>& samples) {
    std::string b;
    // Appends `v` lowest byte first, as WAV files need it on every host: the value 0x1234 in two
    // bytes becomes 0x34, 0x12.
    const auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b += "RIFF";
    // The RIFF size counts what follows it: the other 36 of the header's 44 bytes, and the
    // samples.
    put(36 + dataBytes, 4);
    b += "WAVEfmt ";
    // The format part is 16 bytes long, and its first field, 1, means plain PCM. The mu-law case
    // further down patches these header fields by their fixed offsets.
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    // Bytes a second, then bytes a frame, then bits a sample: 88200, 4 and 16 for stereo at 22050
    // Hz.
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    b += "data";
    put(dataBytes, 4);
    for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
    return b;
}

TEST(AudioWav, StereoIsMixedDownToMonoAtItsOwnRate) {
    testing_support::TempDir dir;
    std::vector<int16_t> frames;
    for (int i = 0; i < 100; ++i) frames.insert(frames.end(), {16384, 0});  // left 0.5, right 0
    const std::string path = dir.write("stereo.wav", wavBytes(22050, 2, frames));
    std::string error;
    const auto clip = eng::loadWavFile(path, error);
    ASSERT_TRUE(clip) << error;
    // The loader keeps the file's rate; fitting it to the output's rate is left to playback.
    EXPECT_EQ(clip->sampleRate, 22050);
    // 200 values in the file make 100 samples, one for each stereo frame.
    ASSERT_EQ(clip->samples.size(), 100u);
    // The mean of 0.5 and 0. Taking the left channel alone would give 0.5, adding the two as well.
    for (float s : clip->samples) ASSERT_NEAR(s, 0.25f, 0.01f);
}

TEST(AudioWav, AClipAsAResourceIsReadFromItsHeaderAndDecodedWhenADevicePlaysIt) {
    testing_support::TempDir dir;
    std::vector<int16_t> frames;
    for (int i = 0; i < 100; ++i) frames.insert(frames.end(), {16384, 0});
    const std::string path = dir.write("stereo.wav", wavBytes(22050, 2, frames));
    std::string error;
    const auto clip = eng::readWavHeader(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->samples.empty()) << "nothing decoded yet";
    // Length and duration have to be known from the header alone, counted in frames and not in the
    // 200 single values.
    EXPECT_EQ(clip->length(), 100u);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_NEAR(clip->seconds(), 100.0 / 22050, 1e-9);
    EXPECT_TRUE(clip->playable());
    // Fills the samples of this same clip, mixed down to mono just as a full load does.
    ASSERT_TRUE(clip->decode(error)) << error;
    ASSERT_EQ(clip->samples.size(), 100u);
    for (float s : clip->samples) ASSERT_NEAR(s, 0.25f, 0.01f);

    // What SDL's reader must decode (mu-law, 8 bits a sample) is decoded at once.
    std::string mulaw = wavBytes(8000, 1, std::vector<int16_t>(50, 0));
    mulaw[20] = 7;                               // format: mu-law
    mulaw[32] = 1;                               // one byte a frame
    mulaw[34] = 8;                               // of 8 bits
    mulaw[28] = static_cast<char>(8000 & 0xff);  // bytes a second: 8000
    mulaw[29] = static_cast<char>(8000 >> 8);
    const auto coded = eng::readWavHeader(dir.write("mulaw.wav", mulaw), error);
    ASSERT_TRUE(coded) << error;
    // The 50 zero samples took 100 bytes; with the patched header each byte is a sample of its
    // own.
    EXPECT_EQ(coded->samples.size(), 100u) << "decoded with its header";

    // A header that announces more samples than the file holds fails when it is read.
    const std::string cut = wavBytes(44100, 1, std::vector<int16_t>(400, 7));
    // The header promises 800 bytes of samples and 790 are there. The failure has to come now, not
    // when a device first wants to play the clip.
    EXPECT_EQ(eng::readWavHeader(dir.write("cut.wav", cut.substr(0, cut.size() - 10)), error),
              nullptr);
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

struct BadFile {
    const char* name;
    std::string bytes;  // empty: the file is not written
};
void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}
class AudioWavBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(AudioWavBadFile, GivesNullAndAMessageNamingThePath) {
    testing_support::TempDir dir;
    const BadFile c = GetParam();
    // For the missing file only a path is made, with nothing written there.
    const std::string path = c.bytes.empty() ? dir.file(c.name) : dir.write(c.name, c.bytes);
    std::string error;
    EXPECT_EQ(eng::loadWavFile(path, error), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with these words.
    EXPECT_EQ(error.rfind("cannot read WAV file '" + path + "': ", 0), 0u) << error;
    // The prefix alone is not enough; a reason has to follow it.
    EXPECT_GT(error.size(), ("cannot read WAV file '" + path + "': ").size()) << "no reason given";
}
// The cases are no file, text in place of a header, a header cut after 30 of its 44 bytes, and a
// complete header with no samples behind it.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioWavBadFile,
    testing::Values(BadFile{"missing.wav", ""}, BadFile{"text.wav", "this is not a sound\n"},
                    BadFile{"cut.wav", wavBytes(44100, 1, {1, 2, 3, 4}).substr(0, 30)},
                    BadFile{"nosamples.wav", wavBytes(44100, 1, {})}),
    [](const testing::TestParamInfo<BadFile>& param) {
        std::string n = param.param.name;
        return n.substr(0, n.find('.'));
    });

// --- Ogg Vorbis (the page's sounds) -------------------------------------------------------------

// shoot.ogg is assets/Music/shoot.wav as the page packs it (oggenc -q 3): the same rate and the
// exact same length (a clip's length is how long its player sounds, so the game's timing holds),
// and the same sound within the codec's error (it keeps what is heard, not every sample of a noisy
// burst: the error's energy is a few per cent of the signal's; another sound's would be near 2).
TEST(AudioOgg, APackedClipKeepsItsRateAndExactLengthAndSoundsTheSame) {
    std::string error;
    const auto wav = eng::loadWavFile(std::string(GAME_SOURCE_ASSETS) + "/Music/shoot.wav", error);
    ASSERT_TRUE(wav) << error;
    const std::string file = std::string(TEST_SCENES) + "/sounds/shoot.ogg";
    const auto header = eng::readClipHeader(file, error);
    ASSERT_TRUE(header) << error;
    EXPECT_TRUE(header->samples.empty()) << "nothing decoded yet";
    EXPECT_EQ(header->sampleRate, wav->sampleRate);
    EXPECT_EQ(header->length(), wav->samples.size());
    ASSERT_TRUE(header->decode(error)) << error;
    // Has to hold before the loop, which indexes both lists by the WAV clip's length.
    ASSERT_EQ(header->samples.size(), wav->samples.size());
    double difference = 0, signal = 0;
    for (size_t i = 0; i < wav->samples.size(); ++i) {
        // Both sums grow with loudness and length alike, so their ratio depends on neither; it is
        // 0 for identical sounds.
        difference += std::pow(header->samples[i] - wav->samples[i], 2);
        signal += std::pow(wav->samples[i], 2);
    }
    EXPECT_LT(difference / signal, 0.1) << "the decoded sound is not the clip's";
}

// A resource path finds the Ogg file where no WAV file of its name is there; a WAV file wins.
TEST(AudioOgg, AClipResourceIsTheWavFileElseTheOggFile) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("Music"));
    std::filesystem::copy_file(std::string(TEST_SCENES) + "/sounds/shoot.ogg",
                               dir.file("Music/shoot.ogg"));
    eng::Resources resources({dir.path()});
    const auto ogg = resources.load<eng::AudioClip>("Music/shoot");
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->name, "Music/shoot");
    EXPECT_EQ(ogg->file, dir.file("Music/shoot.ogg"));
    // Lies beside the Ogg file under the same name, at a rate of 22050 where the Ogg has 44100, so
    // the rate alone tells which file was read.
    dir.write("Music/shoot.wav", wavBytes(22050, 1, std::vector<int16_t>(10, 0)));
    // Drops what was loaded before, so that the next load looks at the files again.
    resources.clear();
    EXPECT_EQ(resources.load<eng::AudioClip>("Music/shoot")->sampleRate, 22050);
}

TEST(AudioOgg, ABrokenFileGivesNullAndAMessageNamingThePath) {
    testing_support::TempDir dir;
    for (const std::string& name : {std::string("missing.ogg"), std::string("text.ogg")}) {
        // Only "text.ogg" is written; "missing.ogg" stays a path without a file.
        const std::string path =
            name == "missing.ogg" ? dir.file(name) : dir.write(name, "not a sound\n");
        std::string error;
        EXPECT_EQ(eng::readOggHeader(path, error), nullptr);
        EXPECT_EQ(error.rfind("cannot read Ogg Vorbis file '" + path + "': ", 0), 0u) << error;
        EXPECT_EQ(eng::loadOggFile(path, error), nullptr);
        EXPECT_EQ(error.rfind("cannot read Ogg Vorbis file '" + path + "': ", 0), 0u) << error;
    }
}

// --- outputs -----------------------------------------------------------------------------------

TEST(AudioSilentOutput, AnswersFromTheClipLengthAndStop) {
    auto out = eng::makeSilentAudioOutput();
    const int player = out->addPlayer();
    EXPECT_FALSE(out->isPlaying(player));
    // Long enough that it cannot run out during the test, so only the stop can end it.
    out->play(player, constantClip(0.5f, kRate * 100), 1, 1, false);  // 100 s
    EXPECT_TRUE(out->isPlaying(player));
    out->stop(player);
    EXPECT_FALSE(out->isPlaying(player));
    out->play(player, nullptr, 1, 1, false);
    EXPECT_FALSE(out->isPlaying(player));

    const int shortOne = out->addPlayer(), looping = out->addPlayer();
    out->play(shortOne, constantClip(0.5f, 1), 1, 1, false);  // one sample: over at once
    out->play(looping, constantClip(0.5f, 1), 1, 1, true);
    // One sample at 8000 Hz lasts an eighth of a millisecond, so after 5 ms the one-shot must be
    // over while the loop still counts as playing.
    SDL_Delay(5);
    EXPECT_FALSE(out->isPlaying(shortOne));
    EXPECT_TRUE(out->isPlaying(looping));
    EXPECT_FALSE(out->isPlaying(99));  // never added
    // Playing on an unknown number has to be ignored: it must not fail, nor create a player.
    out->play(99, constantClip(0.5f, kRate), 1, 1, true);
    EXPECT_FALSE(out->isPlaying(99));
}

// Looks through the drivers built into SDL, which can be listed before an audio device is opened.
bool audioDriverAvailable(const std::string& name) {
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (name == SDL_GetAudioDriver(i)) return true;
    return false;
}

// Runs the SDL output on SDL's "disk" driver, which writes the mixed stream to a file in real time.
class AudioSdlOutput : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test's body from running, so the tests below can count on
        // the driver.
        if (!audioDriverAvailable("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
        streamFile_ = dir_.file("stream.raw");
        // SDL takes both settings from the environment as its audio starts, so they must be in
        // place before a test makes its output.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", streamFile_.c_str(), 1);
    }
    // Keeps the disk driver from being chosen by later tests of the same process.
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // The float samples the device received.
    std::vector<float> stream() const {
        const std::string bytes = testing_support::readFile(streamFile_);
        // The division drops an incomplete sample at the end of the file.
        std::vector<float> samples(bytes.size() / sizeof(float));
        // Copied byte by byte into real floats, as the string's buffer need not be aligned for
        // them.
        std::copy_n(bytes.data(), samples.size() * sizeof(float),
                    reinterpret_cast<char*>(samples.data()));
        return samples;
    }
    // Waits (at most five seconds) until `player` has gone quiet.
    static bool waitUntilQuiet(const eng::AudioOutput& out, int player) {
        // The disk driver takes real time, so the player is polled. When the time is up the result
        // is false, and the test fails instead of hanging.
        for (int i = 0; i < 1000 && out.isPlaying(player); ++i) SDL_Delay(5);
        return !out.isPlaying(player);
    }
    testing_support::TempDir dir_;
    std::string streamFile_;
};

TEST_F(AudioSdlOutput, PlaysAClipThroughTheDevice) {
    std::string error;
    auto out = eng::makeSdlAudioOutput(error);
    ASSERT_TRUE(out) << error;
    const int player = out->addPlayer();
    // A tenth of a second of tone.
    out->play(player, sineClip(0.5f, 440, 4410, 44100), 1, 1, false);
    EXPECT_TRUE(out->isPlaying(player));  // at once, before the callback has run
    EXPECT_TRUE(waitUntilQuiet(*out, player));
    // Closes the output before the file is read, so the device has finished writing to it.
    out.reset();
    const auto samples = stream();
    ASSERT_FALSE(samples.empty());
    // The tone's own amplitude: it reached the device neither muted nor made louder.
    EXPECT_NEAR(peak(samples), 0.5f, 0.02f);
}

TEST_F(AudioSdlOutput, DecodesAClipReadFromItsHeaderBeforeItPlays) {
    std::vector<int16_t> frames(4410);
    // 16384 is half of the 16-bit range, so the tone's amplitude is 0.5 once decoded.
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<int16_t>(
            16384 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / 44100));
    std::string error;
    const auto clip = eng::readWavHeader(dir_.write("tone.wav", wavBytes(44100, 1, frames)), error);
    ASSERT_TRUE(clip) << error;
    // The clip must still be undecoded here, or the check after the play would prove nothing.
    ASSERT_TRUE(clip->samples.empty());
    auto out = eng::makeSdlAudioOutput(error);
    ASSERT_TRUE(out) << error;
    const int player = out->addPlayer();
    out->play(player, clip, 1, 1, false);
    // Playing decodes the clip in place before the call returns, so the samples show up in the
    // clip the test holds.
    EXPECT_EQ(clip->samples.size(), frames.size());
    EXPECT_TRUE(waitUntilQuiet(*out, player));
    out.reset();
    EXPECT_NEAR(peak(stream()), 0.5f, 0.02f) << "the device got the tone";
}

TEST_F(AudioSdlOutput, StopAndNullClipSilenceAPlayer) {
    std::string error;
    auto out = eng::makeSdlAudioOutput(error);
    ASSERT_TRUE(out) << error;
    const int player = out->addPlayer();
    out->play(player, sineClip(0.5f, 440, 4410, 44100), 1, 1, true);
    // Gives the device time to run, so that the stop meets a sound already being mixed.
    SDL_Delay(50);
    EXPECT_TRUE(out->isPlaying(player));
    out->stop(player);
    EXPECT_FALSE(out->isPlaying(player));
    out->play(player, sineClip(0.5f, 440, 4410, 44100), 1, 1, true);
    // Follows the new play without a pause, so null also has to silence a sound that has only just
    // been requested.
    out->play(player, nullptr, 1, 1, true);
    EXPECT_FALSE(out->isPlaying(player));
    // Asks again once the device has had time to run, as its progress must not make the player
    // count as playing again.
    SDL_Delay(50);
    EXPECT_FALSE(out->isPlaying(player));
    EXPECT_FALSE(out->isPlaying(player + 1));  // never added
}

}  // namespace
