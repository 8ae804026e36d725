// The browser's audio output: the game's own mixer, on the page's thread, fills the buffers that
// the page's audio worklet plays (dist/web/sound.js and sound-worklet.js). The worklet asks for
// frames ahead of what it plays, so a long frame of the page's thread is no gap in the sound.
// Everything here runs on the page's one thread: no queue between the game and the mixer.
#include "engine/audio/output.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "engine/audio/mixer.h"

namespace eng {
namespace {

// Opens the page's audio context and its worklet; its rate, or 0 when the browser has none.
EM_JS(int, openPageSound, (), { return Module.openSound ? Module.openSound() : 0; });

class PageAudioOutput;
PageAudioOutput* current = nullptr;  // the output the page's worklet is fed from

class PageAudioOutput final : public AudioOutput {
public:
    PageAudioOutput() { current = this; }
    ~PageAudioOutput() override {
        if (current == this) current = nullptr;
    }
    PageAudioOutput(const PageAudioOutput&) = delete;
    PageAudioOutput& operator=(const PageAudioOutput&) = delete;

    int addPlayer() override { return players_++; }

    void play(int player, std::shared_ptr<const AudioClip> clip, float pitch, float volume,
              bool loop) override {
        if (!known(player) || !ready()) return;
        std::string error;
        if (clip && !clip->decode(error))
            std::fprintf(stderr, "sound: %s; it plays silence\n", error.c_str());
        mixer_->play(player, std::move(clip), pitch, volume, loop);
    }
    void stop(int player) override {
        if (known(player) && mixer_) mixer_->stop(player);
    }
    bool isPlaying(int player) const override {
        return known(player) && mixer_ && mixer_->isPlaying(player);
    }

    // The next `frames` stereo frames of the mix; the page copies them out at once.
    float* mix(int frames) {
        buffer_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
        if (mixer_)
            mixer_->mix(buffer_.data(), frames);
        else
            std::fill(buffer_.begin(), buffer_.end(), 0.0f);
        return buffer_.data();
    }

private:
    bool known(int player) const { return player >= 0 && player < players_; }

    // The page's sound opens at the first sound: creating the audio context costs the first
    // frame a fifth of a second, and the browser holds it silent until the first touch anyway.
    bool ready() {
        if (!tried_) {
            tried_ = true;
            if (const int rate = openPageSound(); rate > 0)
                mixer_ = std::make_unique<AudioMixer>(rate);
            else
                std::fprintf(stderr, "game: no sound: this browser has no audio worklet\n");
        }
        return mixer_ != nullptr;
    }

    int players_ = 0;
    bool tried_ = false;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<float> buffer_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeDeviceAudioOutput(std::string&) {
    return std::make_unique<PageAudioOutput>();
}

}  // namespace eng

// Called by the page's sound script whenever its worklet has room for more frames.
extern "C" EMSCRIPTEN_KEEPALIVE float* gameMixSound(int frames) {
    static float silence[2] = {0, 0};
    return eng::current ? eng::current->mix(frames) : silence;
}

#endif
