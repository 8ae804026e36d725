// Input as the platform delivers it. The pointer input queue: finger and mouse events in screen
// pixels (the mouse wheel among them), filled by the platform and by scripted input, emptied in
// order by the interface at its step of the frame. Keys: the few the game reacts to.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace eng {

// Space fires; Escape (or a phone's back key) goes back; Enter goes on.
enum class Key { Space, Escape, Enter };
// The key's name in scene files and recordings ("Space", "Escape", "Enter"), and the key a name
// names (nothing for another name).
const char* keyName(Key key);
std::optional<Key> keyNamed(std::string_view name);

enum class PointerPhase { Down, Move, Up, Wheel };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;  // pixels from the top left of the screen, y down
    int pointerId = 0;
    float wheel = 0;  // Wheel: notches turned, above 0 away from the user (scrolls up)
};

class PointerInput {
public:
    // A pointer touches the screen.
    void down(Vec2 position, int pointerId = 0) { push({PointerPhase::Down, position, pointerId}); }
    // A pointer that is down moves.
    void move(Vec2 position, int pointerId = 0) { push({PointerPhase::Move, position, pointerId}); }
    // A pointer leaves the screen.
    void up(Vec2 position, int pointerId = 0) { push({PointerPhase::Up, position, pointerId}); }
    // The mouse wheel turns by `notches` (above 0: away from the user) with the mouse at
    // `position`.
    void wheel(Vec2 position, float notches) { push({PointerPhase::Wheel, position, 0, notches}); }
    // Appends one event to the queue.
    void push(const PointerEvent& event) { queue_.push_back(event); }
    // Hands over the queued events in the order they came and empties the queue.
    std::vector<PointerEvent> take();
    // Forgets what is waiting (input that is not the game's while a recording plays).
    void clear() { queue_.clear(); }
    // Nothing is waiting.
    bool empty() const { return queue_.empty(); }
    // What is waiting, in order (a recorder looks without taking).
    const std::vector<PointerEvent>& pending() const { return queue_; }

private:
    std::vector<PointerEvent> queue_;
};

}  // namespace eng
