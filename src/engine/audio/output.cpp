// The two audio outputs. The SDL one mixes on SDL's audio callback thread; the main thread only
// hands it commands through a lock-free single-producer single-consumer queue, and keeps every
// clip it was given alive so that the audio thread never frees one.
#include "engine/audio/output.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/platform/quiet_stderr.h"
#include "engine/platform/services.h"

namespace eng {
namespace {

// --- headless ----------------------------------------------------------------------------------

class SilentAudioOutput final : public AudioOutput {
public:
    int addPlayer() override {
        players_.emplace_back();
        return static_cast<int>(players_.size()) - 1;
    }
    void play(int player, std::shared_ptr<const AudioClip> clip, float pitch, float,
              bool loop) override {
        if (!known(player)) return;
        Record& r = players_[static_cast<size_t>(player)];
        r.playing = clip && clip->playable();
        r.loop = loop;
        r.start = platform::nowSeconds();
        r.length = clip ? clip->secondsAt(pitch) : 0;
    }
    void stop(int player) override {
        if (known(player)) players_[static_cast<size_t>(player)].playing = false;
    }
    bool isPlaying(int player) const override {
        if (!known(player)) return false;
        const Record& r = players_[static_cast<size_t>(player)];
        return r.playing && (r.loop || platform::nowSeconds() - r.start < r.length);
    }

private:
    struct Record {
        bool playing = false;
        bool loop = false;
        double start = 0;
        double length = 0;
    };
    bool known(int player) const {
        return player >= 0 && static_cast<size_t>(player) < players_.size();
    }
    std::vector<Record> players_;
};

// --- device ------------------------------------------------------------------------------------

// A fixed ring of N items; one thread pushes, one other thread pops.
template <class T, size_t N>
class SpscQueue {
    static_assert((N & (N - 1)) == 0, "the ring size must be a power of two");

public:
    // Producer side; false when the ring is full.
    bool push(const T& item) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == N) return false;
        items_[head % N] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Consumer side; false when the ring is empty.
    bool pop(T& item) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        item = items_[tail % N];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, N> items_{};
    std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
};

struct Command {
    enum Kind { Play, Stop } kind = Stop;
    int player = -1;
    const AudioClip* clip = nullptr;  // kept alive by the output's clip set
    float pitch = 1;
    float volume = 1;
    bool loop = false;
};

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int kRate = 44100;
    static constexpr int kBufferFrames = 1024;

    SdlAudioOutput() {
        for (auto& owner : owners_) owner.store(-1, std::memory_order_relaxed);
    }
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    ~SdlAudioOutput() override {
        // Closing waits for a running callback, so the mixer and the clips outlive it.
        if (device_) SDL_CloseAudioDevice(device_);
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens the device and starts the callback; false with `error` set when it cannot.
    bool open(std::string& error) {
        // The system's sound library reports a missing device at length on standard error;
        // the caller says it in one line instead.
        platform::QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("cannot start SDL audio: ") + SDL_GetError();
            return false;
        }
        subsystemStarted_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = AudioMixer::kChannels;
        wanted.samples = kBufferFrames;
        wanted.callback = &SdlAudioOutput::callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // Format and channels are converted by SDL if the device differs; the rate goes to the
        // mixer, which resamples anyway.
        device_ =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!device_) {
            error = std::string("cannot open the audio device: ") + SDL_GetError();
            return false;
        }
        mixer_ = std::make_unique<AudioMixer>(obtained.freq);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    int addPlayer() override {
        players_.emplace_back();
        return static_cast<int>(players_.size()) - 1;
    }

    void play(int player, std::shared_ptr<const AudioClip> clip, float pitch, float volume,
              bool loop) override {
        if (!known(player) || !device_) return;
        const AudioClip* raw = clip.get();
        std::string error;
        // Here, before the mixer's thread sees it: a clip read from its header decodes now.
        if (clip && !clip->decode(error))
            std::fprintf(stderr, "sound: %s; it plays silence\n", error.c_str());
        const bool starts = clip && clip->playable() && !clip->samples.empty();
        if (clip) clips_.insert(std::move(clip));
        send({Command::Play, player, raw, pitch, volume, loop}, starts);
    }

    void stop(int player) override {
        if (known(player) && device_) send({Command::Stop, player, nullptr, 1, 1, false}, false);
    }

    bool isPlaying(int player) const override {
        if (!known(player)) return false;
        const Record& r = players_[static_cast<size_t>(player)];
        // Until the callback has taken the player's last command, that command is the answer.
        if (r.lastCommand > applied_.load(std::memory_order_acquire)) return r.startsSound;
        for (const auto& owner : owners_)
            if (owner.load(std::memory_order_relaxed) == player) return true;
        return false;
    }

private:
    struct Record {
        uint64_t lastCommand = 0;  // number of the player's last command sent
        bool startsSound = false;  // whether that command starts a sound
    };

    bool known(int player) const {
        return player >= 0 && static_cast<size_t>(player) < players_.size();
    }

    // A full ring means the callback has stalled; the command is dropped rather than waited on.
    void send(const Command& command, bool startsSound) {
        if (!queue_.push(command)) return;
        players_[static_cast<size_t>(command.player)] = {++sent_, startsSound};
    }

    static void SDLCALL callback(void* self, Uint8* stream, int length) {
        const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
        static_cast<SdlAudioOutput*>(self)->render(reinterpret_cast<float*>(stream), frames);
    }

    // Audio thread: apply the waiting commands, mix, then tell the main thread who sounds.
    void render(float* out, int frames) {
        uint64_t taken = 0;
        Command c;
        while (queue_.pop(c)) {
            if (c.kind == Command::Play)
                mixer_->playBorrowed(c.player, c.clip, c.pitch, c.volume, c.loop);
            else
                mixer_->stop(c.player);
            ++taken;
        }
        mixer_->mix(out, frames);
        for (int v = 0; v < AudioMixer::kVoices; ++v)
            owners_[static_cast<size_t>(v)].store(mixer_->voiceOwner(v), std::memory_order_relaxed);
        applied_.store(applied_.load(std::memory_order_relaxed) + taken, std::memory_order_release);
    }

    // Main thread only.
    std::vector<Record> players_;
    std::set<std::shared_ptr<const AudioClip>> clips_;
    uint64_t sent_ = 0;
    bool subsystemStarted_ = false;
    SDL_AudioDeviceID device_ = 0;

    // Shared with the audio thread.
    std::unique_ptr<AudioMixer> mixer_;  // used only by the callback once the device runs
    SpscQueue<Command, 512> queue_;
    std::atomic<uint64_t> applied_{0};  // commands the callback has applied
    std::array<std::atomic<int>, AudioMixer::kVoices> owners_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSilentAudioOutput() {
    return std::make_unique<SilentAudioOutput>();
}

std::unique_ptr<AudioOutput> makeSdlAudioOutput(std::string& error) {
    auto output = std::make_unique<SdlAudioOutput>();
    if (!output->open(error)) return nullptr;
    return output;
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<AudioOutput> makeDeviceAudioOutput(std::string& error) {
    return makeSdlAudioOutput(error);
}
#endif

}  // namespace eng
