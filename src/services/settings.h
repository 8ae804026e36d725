// The settings page's sound, vibration and language keys and what the game does with them. Every
// one reads 0 when absent, so a fresh install plays with music, sound effects and vibration (where
// the device has it) on, in the device's language. The page's other two keys are read where they
// act: "ReducedMotion" by src/services/motion.h, "AimLineOff" by the aim line (src/hud).
#pragma once

namespace eng {
class Engine;
}

namespace settings {

// 0 sound effects (and the level's intro sound) on, 1 off; the sound switch of the main page and
// of the pause panel writes it together with kMusic.
inline constexpr const char* kEffects = "Eff";
// 0 music on, 1 off.
inline constexpr const char* kMusic = "Music";
// 0 vibrate on a crush, a loss and a win (on a device that can), 1 never.
inline constexpr const char* kHapticsOff = "HapticsOff";
// 0 the device's language, 1 English, 2 Turkish.
inline constexpr const char* kLanguage = "Language";

// The one sound switch (main page, pause panel): effects, the intro sound and music all on, or
// all off, and what plays stops at once.
void switchAllSound(eng::Engine& engine, bool on);
// Stops each of the sound service's players whose switch ("Eff", "Music") now reads off.
void stopSwitchedOff(eng::Engine& engine);

// Hands the stored language choice to the texts (at the start of a run, and when it changes).
void applyLanguage(const eng::Engine& engine);

}  // namespace settings
