// Ogg Vorbis clips through stb_vorbis: the header read gives the rate and the exact length
// (from the stream's last granule position), decoding gives mono float at the file's own rate.
// The library's code is linked from libstb; its header file holds that code too, left out here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/clip.h"
#include "engine/base/whole_file.h"

namespace eng {
namespace {

struct VorbisFile {
    std::vector<unsigned char> bytes;
    stb_vorbis* stream = nullptr;
    ~VorbisFile() {
        if (stream) stb_vorbis_close(stream);
    }
};

// Opens `path` as an Ogg Vorbis stream; an empty string or the reason it cannot.
std::string openVorbis(const std::string& path, VorbisFile& file) {
    // Only a regular file, never a FIFO waited on, and only so much.
    std::string bytes;
    if (const std::string problem = readWholeFile(path, kMostSoundFileBytes, "a sound file", bytes);
        !problem.empty())
        return "it " + problem;
    file.bytes.assign(bytes.begin(), bytes.end());
    int error = 0;
    file.stream = stb_vorbis_open_memory(file.bytes.data(), static_cast<int>(file.bytes.size()),
                                         &error, nullptr);
    if (!file.stream)
        return "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")";
    return {};
}

std::shared_ptr<AudioClip> fail(const std::string& path, const std::string& reason,
                                std::string& error) {
    error = "cannot read Ogg Vorbis file '" + path + "': " + reason;
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> readOggHeader(const std::string& path, std::string& error) {
    VorbisFile file;
    if (const std::string reason = openVorbis(path, file); !reason.empty())
        return fail(path, reason, error);
    const stb_vorbis_info info = stb_vorbis_get_info(file.stream);
    const unsigned frames = stb_vorbis_stream_length_in_samples(file.stream);
    if (info.sample_rate == 0 || info.channels <= 0)
        return fail(path, "a stream of no channels or no rate", error);
    if (frames == 0) return fail(path, "it holds no samples", error);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->sampleRate = static_cast<int>(info.sample_rate);
    clip->frames = frames;
    clip->file = path;
    return clip;
}

std::shared_ptr<AudioClip> loadOggFile(const std::string& path, std::string& error) {
    VorbisFile file;
    if (const std::string reason = openVorbis(path, file); !reason.empty())
        return fail(path, reason, error);
    const stb_vorbis_info info = stb_vorbis_get_info(file.stream);
    if (info.sample_rate == 0 || info.channels <= 0)
        return fail(path, "a stream of no channels or no rate", error);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->sampleRate = static_cast<int>(info.sample_rate);
    // Every channel read, then averaged into one.
    const int channels = info.channels;
    constexpr int kFrames = 4096;
    std::vector<float> block(static_cast<size_t>(kFrames * channels));
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(
            file.stream, channels, block.data(), static_cast<int>(block.size()));
        if (got <= 0) break;
        for (int i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += block[static_cast<size_t>(i * channels + c)];
            clip->samples.push_back(sum / static_cast<float>(channels));
        }
    }
    for (float& s : clip->samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    if (clip->samples.empty()) return fail(path, "it holds no samples", error);
    return clip;
}

}  // namespace eng
