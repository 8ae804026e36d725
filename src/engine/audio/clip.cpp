// WAV decoding through SDL: SDL_LoadWAV parses the file, SDL_AudioCVT turns any of its sample
// formats and channel layouts into mono float at the file's own rate (Ogg Vorbis: ogg.cpp).
#include "engine/audio/clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/whole_file.h"

namespace eng {

float effectivePitch(float pitch) {
    // Tested first because a NaN fails both of clamp's comparisons and would come through
    // unchanged. A pitch of 0 becomes 1/64.
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

// Works before and after decoding, since length() falls back on `frames`: 88200 at 44100 Hz gives
// 2.0. A rate of zero gives 0 rather than a division by zero.
double AudioClip::seconds() const {
    return sampleRate > 0 ? static_cast<double>(length()) / sampleRate : 0.0;
}

namespace {
bool isOgg(const std::string& path) {
    return std::filesystem::path(path).extension() == ".ogg";
}
}  // namespace

std::shared_ptr<AudioClip> readClipHeader(const std::string& path, std::string& error) {
    return isOgg(path) ? readOggHeader(path, error) : readWavHeader(path, error);
}

bool AudioClip::decode(std::string& error) const {
    if (file.empty()) return true;
    const auto whole = isOgg(file) ? loadOggFile(file, error) : loadWavFile(file, error);
    file.clear();  // tried once: a broken file stays silent, reported once
    if (!whole) return false;
    samples = std::move(whole->samples);
    return true;
}

namespace {
// Converts SDL's decoded buffer into mono float; returns an empty string or the reason it failed.
std::string convertToMonoFloat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length,
                               std::vector<float>& out) {
    // Not an error here; loadWavFile reports the empty result.
    if (length == 0) return {};
    SDL_AudioCVT cvt;
    // The same rate on both sides means no resampling: only sample format and channel count
    // change.
    const int built =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq);
    if (built < 0) return std::string("unsupported sample format: ") + SDL_GetError();
    // SDL converts in place, so the buffer must hold the largest intermediate size. 1000 bytes of
    // 8-bit mono grow to 4000 bytes of float.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        return std::string("cannot convert samples: ") + SDL_GetError();
    // With no conversion needed the data is already mono float and keeps its length. Otherwise
    // 4000 bytes of 16-bit stereo, 1000 frames, end as 4000 bytes, or 1000 floats.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    out.resize(bytes / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    // Float files can hold values beyond full scale or non-numbers: 1.5 becomes 1, and NaN becomes
    // silence.
    for (float& s : out) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return {};
}
}  // namespace

std::shared_ptr<AudioClip> loadWavFile(const std::string& path, std::string& error) {
    const auto fail = [&](const std::string& reason) {
        error = "cannot read WAV file '" + path + "': " + reason;
        return nullptr;
    };
    // Read here rather than by SDL_LoadWAV so a missing file reports why it could not open, and a
    // FIFO or a device is refused rather than waited on or read without end.
    std::string bytes;
    if (const std::string problem = readWholeFile(path, kMostSoundFileBytes, "a sound file", bytes);
        !problem.empty())
        return fail("it " + problem);
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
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

namespace {

// Starts at the highest byte, whatever the machine's own byte order: 44 AC in hex gives 0xAC44, or
// 44100. At most 4 bytes fit.
uint32_t littleEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Plain samples whose count the data chunk's size gives: PCM (1) and float (3), also as the
// extensible format's sub-format (0xFFFE).
bool plainSamples(uint32_t format, const std::vector<unsigned char>& fmt) {
    // The sub-format's code is in bytes 24 and 25, hence the size check. A shorter chunk keeps
    // 0xFFFE and counts as not plain.
    if (format == 0xFFFE && fmt.size() >= 26) format = littleEndian(fmt.data() + 24, 2);
    return format == 1 || format == 3;
}

}  // namespace

std::shared_ptr<AudioClip> readWavHeader(const std::string& path, std::string& error) {
    const auto fail = [&](const std::string& reason) {
        error = "cannot read WAV file '" + path + "': " + reason;
        return nullptr;
    };
    if (const std::string problem = regularFileProblem(path); !problem.empty())
        return fail("it " + problem);
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open it");
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
    in.seekg(0);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    std::vector<unsigned char> fmt;
    uint64_t at = 12;
    while (at + 8 <= size) {
        unsigned char chunk[8];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const uint32_t length = littleEndian(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || length > 64)
                return fail("a format chunk of " + std::to_string(length) + " bytes");
            fmt.resize(length);
            if (!in.read(reinterpret_cast<char*>(fmt.data()), length))
                return fail("cut short in its format chunk");
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (fmt.empty()) break;
            const uint32_t format = littleEndian(fmt.data(), 2),
                           channels = littleEndian(fmt.data() + 2, 2);
            const uint32_t rate = littleEndian(fmt.data() + 4, 4),
                           block = littleEndian(fmt.data() + 12, 2);
            const uint32_t bits = littleEndian(fmt.data() + 14, 2);
            // Anything but plain samples is decoded at once, by SDL's reader.
            if (!plainSamples(format, fmt)) return loadWavFile(path, error);
            if (channels == 0 || rate == 0 || block == 0 || block != channels * ((bits + 7) / 8))
                return fail("a format of " + std::to_string(channels) + " channels of " +
                            std::to_string(bits) + " bits at " + std::to_string(rate) + " Hz");
            if (at + 8 + length > size)
                return fail("cut short: its samples need " + std::to_string(length) + " bytes");
            const size_t frames = length / block;
            if (frames == 0) return fail("it holds no samples");
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::filesystem::path(path).stem().string();
            clip->sampleRate = static_cast<int>(rate);
            clip->frames = frames;
            clip->file = path;
            return clip;
        }
        at += 8 + length + (length & 1);  // chunks are padded to an even length
    }
    return fail(fmt.empty() ? "no format chunk before its samples" : "no samples chunk");
}

}  // namespace eng
