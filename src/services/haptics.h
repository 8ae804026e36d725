// Vibration on the moments a player feels in the hand: a ball crushed, a level lost, a level won.
// Each request is traced ("vibrate", with its kind and pattern) unless the player switched
// vibration off; the device vibrates where it can (a phone's browser).
#pragma once

namespace eng {
class Engine;
}

enum class Haptic { Crush, Loss, Win };

// Vibrates for `kind`, unless the preference "HapticsOff" reads 1.
void vibrateFor(eng::Engine& engine, Haptic kind);
