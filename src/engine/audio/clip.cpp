// WAV decoding through SDL: SDL_LoadWAV parses the file, SDL_AudioCVT turns any of its sample
// formats and channel layouts into mono float at the file's own rate.
#include "engine/audio/clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace eng {

float effectivePitch(float pitch) {
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

double AudioClip::seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
}

namespace {
// Converts SDL's decoded buffer into mono float; returns an empty string or the reason it failed.
std::string convertToMonoFloat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length,
                               std::vector<float>& out) {
    if (length == 0) return {};
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq);
    if (built < 0) return std::string("unsupported sample format: ") + SDL_GetError();
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        return std::string("cannot convert samples: ") + SDL_GetError();
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    out.resize(bytes / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    for (float& s : out) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return {};
}
}  // namespace

std::shared_ptr<AudioClip> loadWavFile(const std::string& path, std::string& error) {
    const auto fail = [&](const std::string& reason) {
        error = "cannot read WAV file '" + path + "': " + reason;
        return nullptr;
    };
    // Opened here rather than by SDL_LoadWAV so a missing file reports why it could not open.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return fail(SDL_GetError());
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(file, 1, &spec, &data, &length)) return fail(SDL_GetError());

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->sampleRate = spec.freq;
    const std::string reason = convertToMonoFloat(spec, data, length, clip->samples);
    SDL_FreeWAV(data);
    if (!reason.empty()) return fail(reason);
    if (clip->samples.empty()) return fail("it holds no samples");
    return clip;
}

}  // namespace eng
