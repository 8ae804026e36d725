// Voice allocation, resampling with linear interpolation, fades and the output limiter.
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Above this level the limiter turns the gain down, and the soft clip bends the curve so that no
// sample reaches 1 even before the gain has caught up.
constexpr float kLimitThreshold = 0.9f;
constexpr double kLimiterAttackSeconds = 0.001;
constexpr double kLimiterReleaseSeconds = 0.15;

float smoothingCoefficient(double seconds, int rate) {
    return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * rate)));
}

// Identity below the threshold, then a tanh curve that meets it with slope 1 and tends to 1.
float softClip(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= kLimitThreshold) return x;
    const float room = 1.0f - kLimitThreshold;
    const float bent = kLimitThreshold + room * std::tanh((magnitude - kLimitThreshold) / room);
    return std::copysign(bent, x);
}
}  // namespace

AudioMixer::AudioMixer(int outputRate)
    : outputRate_(std::max(1, outputRate)),
      fadeFrames_(std::max(1, static_cast<int>(std::lround(kFadeSeconds * outputRate_)))),
      fadeStep_(1.0f / static_cast<float>(fadeFrames_)),
      limiterAttack_(smoothingCoefficient(kLimiterAttackSeconds, outputRate_)),
      limiterRelease_(smoothingCoefficient(kLimiterReleaseSeconds, outputRate_)) {}

void AudioMixer::play(int player, std::shared_ptr<const AudioClip> clip, float pitch, float volume,
                      bool loop) {
    if (Voice* v = start(player, clip.get(), pitch, volume, loop)) v->hold = std::move(clip);
}

void AudioMixer::playBorrowed(int player, const AudioClip* clip, float pitch, float volume,
                              bool loop) {
    start(player, clip, pitch, volume, loop);
}

AudioMixer::Voice* AudioMixer::start(int player, const AudioClip* clip, float pitch, float volume,
                                     bool loop) {
    stop(player);
    // Only decoded samples are mixed (outputs decode a clip before they hand it over).
    if (!clip || !clip->playable() || clip->samples.empty()) return nullptr;
    Voice& v = freeVoice();
    v.clip = clip;
    v.player = player;
    v.loop = loop;
    v.releasing = false;
    v.position = 0;
    v.step = static_cast<double>(clip->sampleRate) / outputRate_ * effectivePitch(pitch);
    v.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    v.gain = 0;
    v.started = ++startCount_;
    return &v;
}

// A free voice if there is one, else the quietest fading one, else the oldest sound.
AudioMixer::Voice& AudioMixer::freeVoice() {
    for (Voice& v : voices_)
        if (!v.clip) return v;
    const auto betterVictim = [](const Voice& a, const Voice& b) {
        if (a.releasing != b.releasing) return a.releasing;
        return a.releasing ? a.gain < b.gain : a.started < b.started;
    };
    Voice& victim = *std::min_element(voices_.begin(), voices_.end(), betterVictim);
    victim.hold.reset();
    return victim;
}

void AudioMixer::stop(int player) {
    for (Voice& v : voices_)
        if (v.clip && v.player == player) v.releasing = true;
}

bool AudioMixer::isPlaying(int player) const {
    return std::any_of(voices_.begin(), voices_.end(), [player](const Voice& v) {
        return v.clip && !v.releasing && v.player == player;
    });
}

int AudioMixer::voiceOwner(int voice) const {
    if (voice < 0 || voice >= kVoices) return -1;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    return v.clip && !v.releasing ? v.player : -1;
}

// One output frame of a voice; frees the voice when its clip or its fade-out ends.
float AudioMixer::nextSample(Voice& v) {
    const std::vector<float>& s = v.clip->samples;
    const size_t count = s.size();
    const size_t i = static_cast<size_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(i));
    // Past the last sample a one-shot clip glides to silence and a loop to its first sample.
    const float a = s[i];
    const float b = i + 1 < count ? s[i + 1] : (v.loop ? s[0] : 0.0f);
    const float out = (a + (b - a) * frac) * v.volume * v.gain;

    bool ended = false;
    if (v.releasing) {
        v.gain -= fadeStep_;
        ended = v.gain <= 0.5f * fadeStep_;
    } else {
        v.gain = std::min(1.0f, v.gain + fadeStep_);
    }
    v.position += v.step;
    if (v.position >= static_cast<double>(count)) {
        if (v.loop)
            v.position = std::fmod(v.position, static_cast<double>(count));
        else
            ended = true;
    }
    if (ended) {
        v.clip = nullptr;
        v.hold.reset();
        v.player = -1;
    }
    return out;
}

float AudioMixer::limit(float x) {
    if (!std::isfinite(x)) x = 0;
    const float magnitude = std::fabs(x);
    const float wanted = magnitude > kLimitThreshold ? kLimitThreshold / magnitude : 1.0f;
    const float rate = wanted < limiterGain_ ? limiterAttack_ : limiterRelease_;
    limiterGain_ += (wanted - limiterGain_) * rate;
    return softClip(x * limiterGain_);
}

void AudioMixer::mix(float* out, int frames) {
    for (int f = 0; f < frames; ++f) {
        float sum = 0;
        for (Voice& v : voices_)
            if (v.clip) sum += nextSample(v);
        const float sample = limit(sum);
        for (int c = 0; c < kChannels; ++c) *out++ = sample;
    }
}

}  // namespace eng
