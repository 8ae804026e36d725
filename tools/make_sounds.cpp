// Synthesizes the game's six sound clips as 16-bit PCM mono 44100 Hz WAV files.
// Remake them with:
//   cmake --build build/release --target make_sounds && build/release/make_sounds assets/Music
// Noise comes from a fixed seed, so every run writes the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

using Samples = std::vector<double>;

Samples silence(double seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}
double timeOf(size_t i) {
    return static_cast<double>(i) / kRate;
}

// A reproducible white-noise source in -1..1 (xorshift32).
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

// A tone of `harmonics` (amplitude of the 1st, 2nd, ... partial) that starts at `start`, rises in
// `attack` seconds and decays by e every `decay` seconds; `frequency` may change over time.
void addTone(Samples& out, double start, double attack, double decay,
             const std::function<double(double)>& frequency, const std::vector<double>& harmonics,
             double amplitude) {
    double phase = 0;
    for (size_t i = static_cast<size_t>(start * kRate); i < out.size(); ++i) {
        const double t = timeOf(i) - start;
        const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
        const double envelope = amplitude * rise * std::exp(-t / decay);
        double value = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            value += harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
        out[i] += envelope * value;
        phase = std::fmod(phase + kTwoPi * frequency(t) / kRate, kTwoPi * 64.0);
    }
}

std::function<double(double)> fixed(double hz) {
    return [hz](double) { return hz; };
}

// Scales to `peak` and bends the first and last few milliseconds to zero so nothing clicks.
Samples finish(Samples s, double peak, double fadeIn, double fadeOut) {
    double loudest = 0;
    for (double v : s) loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0)
        for (double& v : s) v *= peak / loudest;
    const size_t in = static_cast<size_t>(fadeIn * kRate),
                 out = static_cast<size_t>(fadeOut * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in));
    for (size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *=
            0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
    return s;
}

// --- the clips ---------------------------------------------------------------------------------

// A soft tick: two damped partials, gone in 40 ms.
Samples click() {
    Samples s = silence(0.04);
    addTone(s, 0, 0.0008, 0.006, fixed(1500), {1.0}, 1.0);
    addTone(s, 0, 0.0015, 0.009, fixed(620), {1.0}, 0.6);
    return finish(s, 0.5, 0.0008, 0.008);
}

// A rising C-major arpeggio of bell-like notes.
Samples intro() {
    Samples s = silence(1.0);
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};
    for (int n = 0; n < 4; ++n)
        addTone(s, 0.14 * n, 0.008, n == 3 ? 0.35 : 0.22, fixed(notes[n]), {1.0, 0.3, 0.1}, 1.0);
    return finish(s, 0.8, 0.004, 0.15);
}

// Three quick brassy notes up to a held, shimmering C-major chord.
Samples win() {
    Samples s = silence(1.2);
    const std::vector<double> brass = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16};
    const double lead[] = {523.25, 659.25, 783.99};
    for (int n = 0; n < 3; ++n) addTone(s, 0.09 * n, 0.006, 0.09, fixed(lead[n]), brass, 0.8);
    const auto vibrato = [](double hz) {
        return [hz](double t) { return hz * (1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t)); };
    };
    for (double hz : {1046.50, 1318.51, 1567.98})
        addTone(s, 0.28, 0.02, 0.6, vibrato(hz), brass, 0.6);
    return finish(s, 0.85, 0.003, 0.25);
}

// Two sagging notes, then a long glide down.
Samples lose() {
    Samples s = silence(0.9);
    const std::vector<double> soft = {1.0, 0.0, 0.11, 0.0, 0.04};
    addTone(s, 0.0, 0.012, 0.12, fixed(392.0), soft, 1.0);
    addTone(s, 0.24, 0.012, 0.12, fixed(369.99), soft, 1.0);
    addTone(
        s, 0.48, 0.012, 0.3, [](double t) { return 349.23 * std::pow(0.72, t / 0.42); }, soft, 1.0);
    return finish(s, 0.75, 0.004, 0.12);
}

// A fast downward zap with a hiss at its front.
Samples shoot() {
    Samples s = silence(0.12);
    addTone(
        s, 0, 0.001, 0.035, [](double t) { return 250.0 + 1150.0 * std::exp(-t / 0.025); },
        {1.0, 0.35, 0.15}, 1.0);
    Noise noise;
    double previous = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double white = noise.next();
        s[i] += 0.35 * (white - previous) * std::exp(-timeOf(i) / 0.012);  // high-passed hiss
        previous = white;
    }
    return finish(s, 0.7, 0.001, 0.02);
}

// A crunchy noise burst (held every few samples, so it grinds) over a falling low thump.
Samples crush() {
    Samples s = silence(0.25);
    addTone(
        s, 0, 0.003, 0.08, [](double t) { return 45.0 + 95.0 * std::exp(-t / 0.04); }, {1.0}, 1.0);
    Noise noise;
    double held = 0, smooth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % 3 == 0) held = noise.next();
        smooth += 0.35 * (held - smooth);  // takes the glassy edge off
        s[i] += 0.8 * smooth * std::exp(-timeOf(i) / 0.06);
    }
    return finish(s, 0.85, 0.002, 0.03);
}

// --- writing -----------------------------------------------------------------------------------

void putLe(std::string& out, uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out += static_cast<char>((value >> (8 * b)) & 0xFF);
}

bool writeWav(const std::filesystem::path& file, const Samples& s) {
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    std::string bytes = "RIFF";
    putLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    putLe(bytes, 16, 4);  // fmt chunk size
    putLe(bytes, 1, 2);   // PCM
    putLe(bytes, 1, 2);   // mono
    putLe(bytes, kRate, 4);
    putLe(bytes, kRate * 2, 4);  // bytes per second
    putLe(bytes, 2, 2);          // bytes per frame
    putLe(bytes, 16, 2);         // bits per sample
    bytes += "data";
    putLe(bytes, dataBytes, 4);
    for (double v : s) {
        const long q = std::clamp(std::lround(v * 32767.0), -32767L, 32767L);
        putLe(bytes, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF, 2);
    }
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output folder, default assets/Music]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "assets/Music";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "make_sounds: cannot create folder '%s': %s\n",
                     folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    const std::pair<const char*, Samples (*)()> clips[] = {
        {"Click.wav", click}, {"giris.wav", intro}, {"Win.wav", win},
        {"Lose.wav", lose},   {"shoot.wav", shoot}, {"crush2.wav", crush}};
    for (const auto& [name, make] : clips) {
        const std::filesystem::path file = folder / name;
        if (!writeWav(file, make())) {
            std::fprintf(stderr, "make_sounds: cannot write '%s'\n", file.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    return 0;
}
