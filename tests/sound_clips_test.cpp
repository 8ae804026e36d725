// The committed clips as a listener meets them: none much louder than the rest (the click a
// little under them), none clipping, the effects short, the intro a phrase of 2 to 4 s that
// begins at once and dies away to silence; and every file what the generator
// (tools/make_sounds.cpp, included here as a library) makes today.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#define MAKE_SOUNDS_AS_LIBRARY
#include "../tools/make_sounds.cpp"

namespace {

std::filesystem::path committed(const char* file) {
    return std::filesystem::path(GAME_SOURCE_ASSETS) / "Music" / file;
}

bool isClick(const char* file) {
    return std::string(file) == "Click.wav";
}

}  // namespace

TEST(SoundClips, AreAboutEquallyLoudAndNeverClip) {
    double loudest = -200, quietest = 0;
    for (const auto& clip : sounds::kClips) {
        const sounds::Samples s = sounds::readWav(committed(clip.file));
        ASSERT_FALSE(s.empty()) << clip.file;
        const double level = sounds::loudness(s);
        EXPECT_LT(sounds::peakOf(s), 0.9) << clip.file << ": too close to full scale";
        if (isClick(clip.file)) {
            EXPECT_LT(level, -18) << "the click stays under the effects";
            continue;
        }
        loudest = std::max(loudest, level);
        quietest = std::min(quietest, level);
    }
    EXPECT_LT(loudest - quietest, 2.0) << "loudness in dB: no effect much louder than another";
    EXPECT_GT(quietest, -20);
}

TEST(SoundClips, EffectsAreShortAndTheIntroIsAPhraseWithAClearStartAndEnd) {
    for (const auto& clip : sounds::kClips) {
        const sounds::Samples s = sounds::readWav(committed(clip.file));
        const double seconds = static_cast<double>(s.size()) / sounds::kRate;
        const bool intro = std::string(clip.file) == "giris.wav";
        if (!intro) {
            EXPECT_LE(seconds, 1.3) << clip.file;
            continue;
        }
        EXPECT_GE(seconds, 2.0);
        EXPECT_LE(seconds, 4.0);
        // It begins at once: within its first 30 ms it is already near its full loudness.
        const sounds::Samples opening(s.begin(), s.begin() + sounds::kRate * 3 / 100);
        EXPECT_GT(sounds::loudness(opening), sounds::loudness(s) - 10);
        // It ends in silence: the last 50 ms are at least 40 dB under it.
        const sounds::Samples ending(s.end() - sounds::kRate / 20, s.end());
        EXPECT_LT(sounds::loudness(ending), sounds::loudness(s) - 40);
        // A melody, not a held tone: the loudness rises again at least five times (new notes).
        int onsets = 0;
        double previous = -200;
        bool falling = false;
        for (size_t at = 0; at + sounds::kRate / 50 <= s.size(); at += sounds::kRate / 50) {
            const double level = sounds::loudness(
                sounds::Samples(s.begin() + at, s.begin() + at + sounds::kRate / 50));
            if (falling && level > previous + 3) ++onsets;
            falling = level < previous;
            previous = level;
        }
        EXPECT_GE(onsets, 5);
    }
}

TEST(SoundClips, TheCommittedFilesAreWhatTheGeneratorMakes) {
    for (const auto& clip : sounds::kClips) {
        const sounds::Samples s = sounds::readWav(committed(clip.file));
        const sounds::Samples made = clip.make();
        ASSERT_EQ(s.size(), made.size())
            << clip.file << ": remake with build/release/make_sounds assets/Music";
        double worst = 0;
        for (size_t i = 0; i < s.size(); ++i) worst = std::max(worst, std::fabs(s[i] - made[i]));
        EXPECT_LT(worst, 1.5 / 32767)
            << clip.file << ": remake with build/release/make_sounds assets/Music";
    }
}
