// A level description (tools/levels/LevelN.json, format in tools/levels/README.md) read into
// plain values: shots, colour scheme, launcher, time limit, outer ring, and the ball groups
// (rings, turning areas, satellites). Everything the scene needs is checked here, so a bad
// description stops with one message naming the file and the key.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "level_tool/json.h"
#include "level_tool/plan.h"

namespace levels {

// --- ball kinds -------------------------------------------------------------------------------

// One letter of a "balls" string and what it becomes. Templates are under Prefabs/Pieces/.
struct BallKind {
    char letter;
    const char* name;       // for messages and the palette's keys ("valid", "wall", ...)
    const char* piece;      // template of a plain ring
    const char* glowPiece;  // template of a glow ring
};

inline constexpr BallKind kBallKinds[] = {
    {'v', "valid", "Ball", "BallGlow"},
    {'w', "wall", "BallWall", "BallWallGlow"},
    {'x', "bomb", "BallBomb", "BallBombGlow"},
    {'s', "shielded", "BallBombShielded", "BallBombShieldedGlow"},
};
inline constexpr char kGapLetter = '-';

// The kind of a ball letter, or null for a letter that is none.
const BallKind* ballKind(char letter);

// The collider radius of the ball pieces' size classes 1, 2 and 3.
inline constexpr double kBallRadius[] = {0.34, 0.54, 0.84};
inline double ballRadius(int size) {
    return kBallRadius[size - 1];
}

// --- the description --------------------------------------------------------------------------

enum class LauncherMode { Moving, FireAndStop, Still };

struct Launcher {
    LauncherMode mode = LauncherMode::Moving;
    int speed = 20;  // the game turns it at 3 * (speed / 2) degrees per second
    bool reverseOnShot = false;
    bool independent = false;   // PlayerBagimsiz: the launcher script does not turn it
    bool ownAnimation = false;  // PlayerinKendiAnim: no entry animation from the level
};

struct AreaMotion {
    double speed =
        30;  // degrees per second; the area turns at minus this (clockwise when positive)
    bool turns = true;
    bool reverseOnHit = false;
    bool stopOnHit = false;
};

// A ring of balls: on its own (a ring), on a turning body (an area), or following a ball of
// another group (a satellite: the group's centre stays on that ball).
struct Group {
    std::string name;
    std::string key;  // where it is in the description ("rings[1]"), for messages
    double radius = 0;
    std::string balls;
    double startAngle = 0;
    int size = 2;
    bool closed = true;
    bool glow = false;
    bool fullFollow = false;
    std::pair<double, double> center{0, 0};
    std::optional<AreaMotion> area;
    std::optional<std::string> follows;  // a satellite's planet: "<group>/Ball (k)"
};

struct Description {
    std::string file;
    int shots = 0;
    int scheme = 6;
    Launcher launcher;
    double timeLimit = 0;  // seconds; 0: none
    double outerRadius = 6.4;
    std::vector<Group> groups;  // rings, then areas, then satellites, in description order
    std::string guide;          // "first" or "second": the tutorial guide it shows; empty: none
    std::optional<Plan> plan;   // the winning taps the level bot stored
    std::string fingerprint;    // of everything but the plan: what a plan's proof is made from
};

// Whether the description's plan was proven on the level as it stands, with the taps it holds (a
// numbered level's plan; a daily level's proof holds no taps, see dailyDescription).
bool planIsCurrent(const Description& d);

// --- ball slots -------------------------------------------------------------------------------

// One letter of a group's string that holds a ball: its child index (gaps take no number) and
// where it sits around the group's centre.
struct Slot {
    size_t index;  // in the string
    int child;     // child index in the group, hence its name
    char letter;
    double angle;  // degrees, counter-clockwise from +x
    double x, y;   // relative to the group's centre
};

// The balls of a group in string order.
std::vector<Slot> slotsOf(const Group& g);

// "Ball (k)" or "BallGlow (k)".
std::string ballName(bool glow, int child);

// Where a ball's line goes: on to the next ball by the game's own look-up, back to the ring's
// first ball (the closing line, a reference), or nowhere (the end of a chain).
enum class LineEnd { Next, First, None };
LineEnd lineEndOf(const Group& g, const Slot& s);

// --- reading ----------------------------------------------------------------------------------

// Room left between a group's farthest ball and the outer ring: a bullet's width, so no ball ever
// touches the ring's drawn line and every way out stays open.
inline constexpr double kOuterRoom = 0.4;

// Reads and checks one description file. `reserved` holds the names of the level's own objects.
Description readDescription(const std::string& file, const std::set<std::string>& reserved);
// The same for a description already parsed; `file` names it in messages.
Description readDescription(const std::string& file, const Json& json,
                            const std::set<std::string>& reserved);

}  // namespace levels
