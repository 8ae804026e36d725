// Synthesizes the game's sound clips as 16-bit PCM mono 44100 Hz WAV files: the short effects
// and the intro phrase that opens every level. Remake them with:
//   cmake --build build/release --target make_sounds && build/release/make_sounds assets/Music
// `make_sounds --report [folder]` measures the clips in a folder instead: length, peak and
// loudness of each. Every clip is brought to the same loudness (the click a little under the
// rest), measured as the loudest 50 ms of it, and no sample comes near full scale. Noise comes
// from a fixed seed, so every run writes the same files. The tests include this file with
// MAKE_SOUNDS_AS_LIBRARY defined to measure the committed clips and compare them with what the
// generator makes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/guarded_main.h"
#include "engine/base/whole_file.h"

namespace sounds {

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

// --- loudness ----------------------------------------------------------------------------------

// How loud a clip sounds, in dB of full scale: the mean square over its loudest 50 ms. Short
// effects are heard at their loudest moment, so a long quiet tail neither hides nor excuses a
// sharp attack.
double loudness(const Samples& s) {
    // A clip shorter than the window is measured whole.
    const size_t window = std::min<size_t>(kRate / 20, s.size());
    double sum = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += s[i] * s[i];
        if (i >= window) sum -= s[i - window] * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum / static_cast<double>(window));
    }
    return best > 0 ? 10 * std::log10(best) : -200;
}

double peakOf(const Samples& s) {
    double loudest = 0;
    for (double v : s) loudest = std::max(loudest, std::fabs(v));
    return loudest;
}

// Every clip's loudness; the click sits this much under it, as a quiet confirmation.
constexpr double kLoudness = -15.0;
constexpr double kClickBelow = 5.0;
// No sample goes above this (well under full scale, so nothing clips after the mixer's pitch).
constexpr double kPeakLimit = 0.89;

// Brings the clip to `target` dB of loudness (less if its peak would pass the limit) and bends
// the first and last few milliseconds to zero so nothing clicks.
Samples finish(Samples s, double target, double fadeIn, double fadeOut) {
    const double gainForLoudness = std::pow(10.0, (target - loudness(s)) / 20.0);
    const double peak = peakOf(s);
    const double gain = peak > 0 ? std::min(gainForLoudness, kPeakLimit / peak) : 1.0;
    for (double& v : s) v *= gain;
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
    return finish(s, kLoudness - kClickBelow, 0.0008, 0.008);
}

// Frequencies of the notes the intro uses, by name.
constexpr double kC4 = 261.63, kG3 = 196.00, kF3 = 174.61, kA3 = 220.00, kC3 = 130.81;
constexpr double kC5 = 523.25, kD5 = 587.33, kE5 = 659.25, kF5 = 698.46, kG5 = 783.99, kA5 = 880.00;
constexpr double kC6 = 1046.50;

// The intro phrase that opens every level, 3 s: a bright marimba tune over a soft bass, rising,
// turning, and coming home to a held C with its chord that dies away to silence. It plays once
// per start.
Samples intro() {
    Samples s = silence(3.0);
    const double beat = 0.19;  // seconds per eighth note
    struct Note {
        double at, hz, length;
    };
    const Note tune[] = {{0, kC5, 1},  {1, kE5, 1},  {2, kG5, 1}, {3, kC6, 1}, {4, kA5, 1},
                         {5, kG5, 1},  {6, kF5, 1},  {7, kE5, 1}, {8, kD5, 1}, {9, kE5, 1},
                         {10, kG5, 1}, {11, kE5, 1}, {12, kC6, 4}};
    const std::vector<double> marimba = {1.0, 0.0, 0.0, 0.30, 0.0, 0.0, 0.0, 0.0, 0.0, 0.08};
    for (const Note& n : tune)
        addTone(s, n.at * beat, 0.004, n.length > 1 ? 0.4 : 0.16, fixed(n.hz), marimba, 1.0);
    const Note bass[] = {{0, kC3, 4}, {4, kF3, 2}, {6, kA3, 2}, {8, kG3, 4}, {12, kC3, 4}};
    const std::vector<double> soft = {1.0, 0.25, 0.06};
    for (const Note& n : bass)
        addTone(s, n.at * beat, 0.02, n.length * beat * 0.6, fixed(n.hz), soft, 0.55);
    // The last chord rings under the held C.
    for (double hz : {kC4 * 2, kE5, kG5})
        addTone(s, 12 * beat, 0.01, 0.35, fixed(hz), {1.0, 0.2}, 0.25);
    return finish(s, kLoudness, 0.004, 0.25);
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
    return finish(s, kLoudness, 0.003, 0.25);
}

// Two sagging notes, then a long glide down.
Samples lose() {
    Samples s = silence(0.9);
    const std::vector<double> soft = {1.0, 0.0, 0.11, 0.0, 0.04};
    addTone(s, 0.0, 0.012, 0.12, fixed(392.0), soft, 1.0);
    addTone(s, 0.24, 0.012, 0.12, fixed(369.99), soft, 1.0);
    addTone(
        s, 0.48, 0.012, 0.3, [](double t) { return 349.23 * std::pow(0.72, t / 0.42); }, soft, 1.0);
    return finish(s, kLoudness, 0.004, 0.12);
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
    return finish(s, kLoudness, 0.001, 0.02);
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
    return finish(s, kLoudness, 0.002, 0.03);
}

// A locked level refuses a tap: two dull knocks, the second lower, over in a fifth of a second.
Samples locked() {
    Samples s = silence(0.2);
    const std::vector<double> hollow = {1.0, 0.0, 0.35, 0.0, 0.12};
    addTone(s, 0.0, 0.002, 0.03, fixed(233.08), hollow, 1.0);
    addTone(s, 0.085, 0.002, 0.035, fixed(174.61), hollow, 1.0);
    Noise noise;
    double smooth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        smooth += 0.2 * (noise.next() - smooth);  // a muffled tap at each knock
        const double t = timeOf(i);
        s[i] += 0.5 * smooth *
                (std::exp(-t / 0.006) + (t > 0.085 ? std::exp(-(t - 0.085) / 0.006) : 0));
    }
    return finish(s, kLoudness, 0.001, 0.02);
}

// The running clock's last seconds: a dry woodblock tick, bright and hollow, over in 70 ms.
Samples tick() {
    Samples s = silence(0.07);
    const std::vector<double> hollow = {1.0, 0.0, 0.45, 0.0, 0.2};
    addTone(s, 0, 0.0006, 0.012, fixed(1760), hollow, 1.0);
    addTone(s, 0, 0.0008, 0.02, fixed(880), {1.0}, 0.5);
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += 0.3 * noise.next() * std::exp(-timeOf(i) / 0.003);  // the stick's knock
    return finish(s, kLoudness, 0.0005, 0.01);
}

struct Clip {
    const char* file;
    Samples (*make)();
};
// The longest clip this tool writes lasts a few seconds (under 300 KB).
constexpr std::size_t kMostClipBytes = 16 * 1024 * 1024;

// Every clip the game plays, by its file under Music/.
inline const Clip kClips[] = {{"Click.wav", click},   {"giris.wav", intro}, {"Win.wav", win},
                              {"Lose.wav", lose},     {"shoot.wav", shoot}, {"crush2.wav", crush},
                              {"Locked.wav", locked}, {"Tick.wav", tick}};

// --- writing -----------------------------------------------------------------------------------

void putLe(std::string& out, uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out += static_cast<char>((value >> (8 * b)) & 0xFF);
}

// Writes the clip as every file is written (engine/base/whole_file.h); returns what failed, or an
// empty string.
std::string writeWav(const std::filesystem::path& file, const Samples& s) {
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
    return eng::writeWholeFile(file.string(), bytes);
}

// The samples of a 16-bit mono PCM WAV file as this tool writes them; empty when it is not one.
Samples readWav(const std::filesystem::path& file) {
    std::string bytes;
    if (!eng::readWholeFile(file.string(), kMostClipBytes, "a clip", bytes).empty()) return {};
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return {};
    Samples s;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<uint8_t>(bytes[i]), hi = static_cast<uint8_t>(bytes[i + 1]);
        s.push_back(static_cast<int16_t>(lo | (hi << 8)) / 32767.0);
    }
    return s;
}

}  // namespace sounds

#ifndef MAKE_SOUNDS_AS_LIBRARY
namespace {

// Prints each clip's length, peak and loudness, and how far its loudness lies from the others'.
int report(const std::filesystem::path& folder) {
    std::printf("%-12s %8s %10s %14s\n", "clip", "seconds", "peak dBFS", "loudness dBFS");
    int status = 0;
    for (const auto& clip : sounds::kClips) {
        const sounds::Samples s = sounds::readWav(folder / clip.file);
        if (s.empty()) {
            std::fprintf(stderr, "make_sounds: '%s' is not a clip this tool wrote\n",
                         (folder / clip.file).string().c_str());
            status = 1;
            continue;
        }
        std::printf("%-12s %8.3f %10.1f %14.1f\n", clip.file,
                    static_cast<double>(s.size()) / sounds::kRate,
                    20 * std::log10(sounds::peakOf(s)), sounds::loudness(s));
    }
    return status;
}

int run(int argc, char** argv) {
    const bool measure = argc >= 2 && std::string(argv[1]) == "--report";
    if (argc > (measure ? 3 : 2)) {
        std::fprintf(stderr,
                     "make_sounds: usage: make_sounds [--report] [folder, default assets/Music]\n");
        return 2;
    }
    const char* given = measure ? (argc == 3 ? argv[2] : nullptr) : (argc == 2 ? argv[1] : nullptr);
    const std::filesystem::path folder = given ? given : "assets/Music";
    if (measure) return report(folder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "make_sounds: cannot create folder '%s': %s\n",
                     folder.string().c_str(), ec.message().c_str());
        return 2;
    }
    for (const auto& clip : sounds::kClips) {
        const std::filesystem::path file = folder / clip.file;
        if (const std::string error = sounds::writeWav(file, clip.make()); !error.empty()) {
            std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
            return 2;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return eng::runGuarded("make_sounds", [&] { return run(argc, argv); });
}
#endif
