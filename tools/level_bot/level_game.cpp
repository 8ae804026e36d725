// The level in process: the game session, scripted taps added as the bot decides, state read
// from the level's own components.
#include "level_game.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/runner.h"
#include "daily/daily_scene.h"
#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/scripted_taps.h"
#include "hud/ui_manager.h"
#include "level/game_manager.h"
#include "pieces/ball_piece.h"
#include "pieces/line_piece.h"

namespace bot {

// The time is the middle of the frame before the boundary, rounded to four decimals. Frame 37
// gives 36.5 / 60 = 0.6083 s, and tapFrame turns that back into 37 (0.6083 * 60 = 36.498, rounded
// up). The rounding shifts a time by at most 0.003 of a frame, so the round trip holds.
double tapTime(int frame) {
    return std::round((frame - 0.5) * kFrameSeconds * 1e4) / 1e4;
}

// A frame takes the taps after the previous boundary up to its own. The small subtraction keeps a
// time right on a boundary, such as 0.05 s (frame 3), from spilling into the next frame through
// floating-point error.
int tapFrame(double seconds) {
    return static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6));
}

const char* phaseName(Phase p) {
    return p == Phase::Fresh ? "started fresh" : "reached through Next";
}

namespace {
// How long the level before is played before its Next: a second, a whole number of physics steps
// (0.02 s), so the level loads on the same physics phase as a fresh start and the one frame is the
// only difference.
constexpr int kFramesBeforeNext = 60;
}  // namespace

LevelGame::LevelGame(const LevelSource& source)
    : level_(source.level), daily_(source.dailyDay || source.candidate) {
    Options options;
    options.scene = "Level" + std::to_string(source.level);
    options.assetFolders = source.assetFolders;
    options.headless = true;
    options.dt = kFrameSeconds;
    options.seed = source.seed;
    if (source.dailyDay || source.candidate) {
        options.scene = kDailyScene;
        // A candidate wins over dailyDay when both are set.
        options.dailyDay = source.candidate ? source.candidate->day : *source.dailyDay;
    }
    session_ = std::make_unique<GameSession>(options, [this, &source](eng::Engine& e) {
        auto taps = std::make_unique<eng::ScriptedTaps>(e, std::vector<eng::ScriptedTap>{});
        // The engine takes ownership of the tap system; this plain pointer is kept so that tapAt
        // can add taps while the level runs.
        taps_ = taps.get();
        e.addSystem(std::move(taps));
        // The candidate stands in for the stored level of its day, through the game's own
        // daily scene.
        if (const auto c = source.candidate)
            e.addSceneSource(kDailyScene, [c, &e] {
                // The candidate's shared pointer is captured by value, so the scene can be built
                // again, as Restart does, after the LevelSource is gone.
                return dailySceneOf(c->description, c->palette, levels::dateOfDay(c->day), 0,
                                    static_cast<int>(e.buildList().size()), false);
            });
    });
    readLevel();
}

// Defined here, where GameSession is a complete type, because the header only declares it and the
// unique_ptr must delete it.
LevelGame::~LevelGame() = default;

// Fills balls_ and ballNames_ side by side, so one index names the same ball in both. Loading a
// scene makes new objects, so the handles must be read again after each load.
void LevelGame::readLevel() {
    eng::Engine& e = session_->engine();
    balls_.clear();
    ballNames_.clear();
    for (BallPiece* ball : e.componentsOfType<BallPiece>()) {
        eng::GameObject& o = ball->gameObject();
        balls_.emplace_back(&o);
        ballNames_.push_back((o.parent() ? o.parent()->name() + "/" : std::string()) + o.name());
    }
    for (GameManager* gm : e.componentsOfType<GameManager>()) shots_ = gm->VurusHakki;
}

void LevelGame::enter(Phase phase) {
    eng::Engine& e = session_->engine();
    // Checked for both phases: Fresh relies on loadFrame_ staying 0, and Next on its run-up
    // starting from frame 0.
    if (e.frameCount() != 0)
        throw eng::LoadError(
            "a level is entered after the game has run frames (enter it on a fresh game)");
    if (phase == Phase::Fresh) return;
    // A daily level has no level before it: the player reaches it again by its Restart.
    const std::string self = e.sceneName();
    const std::string before = "Level" + std::to_string(level_ - 1);
    const bool fromBefore = !daily_ && level_ > 1 && e.hasScene(before);
    e.loadScene(fromBefore ? before : self);
    for (int i = 0; i < kFramesBeforeNext; ++i) session_->frame();
    const auto ui = e.componentsOfType<UiManager>();
    if (ui.empty()) throw eng::LoadError(e.sceneFile() + ": no UiManager to press Next on");
    if (fromBefore) {
        ui.front()->GoNextLevel();
    } else {
        ui.front()->Restart();
    }
    // This frame carries out the load and is also the level's own first frame. frame() is 0 after
    // it, so a tap for frame 1 lands in the level's second frame.
    session_->frame();
    if (e.sceneName() != self)
        throw eng::LoadError((fromBefore ? before + "'s Next" : self + "'s Restart") + " opened '" +
                             e.sceneName() + "', not " + self);
    loadFrame_ = e.frameCount();
    readLevel();
}

int LevelGame::frame() const {
    return session_->engine().frameCount() - loadFrame_;
}

void LevelGame::step() {
    session_->frame();
}

void LevelGame::stepTo(int target) {
    while (frame() < target) step();
}

// Scripted taps use the engine's clock, so the load frame is added. With the load in frame 61, a
// tap for frame 37 goes in at 0.6083 + 1.0167 = 1.625 s, which is engine frame 98 = 61 + 37.
void LevelGame::tapAt(int target) {
    taps_->add({tapTime(target) + loadFrame_ * kFrameSeconds, 0.5, 0.5, {}});
}

// The flags are static members of GameManager, not state of this object, and a loss overrides a
// win.
bool LevelGame::won() const {
    return GameManager::GameWin && !GameManager::GameOver;
}
bool LevelGame::lost() const {
    return GameManager::GameOver;
}
int LevelGame::shotsLeft() const {
    return GameManager::_hak;
}

bool LevelGame::quiet() const {
    const eng::Engine& e = session_->engine();
    return e.findWithTag("Bullet").empty() && e.findWithTag("Bomba").empty();
}

std::vector<bool> LevelGame::crushed() const {
    std::vector<bool> out(balls_.size());
    for (size_t i = 0; i < balls_.size(); ++i) {
        const eng::GameObject* o = balls_[i].get();
        const auto* sprite = o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
        // A ball counts as crushed when its object is gone, or when it has no enabled sprite.
        out[i] = !sprite || !sprite->enabled();
    }
    return out;
}

namespace {
// The bullet's radius widens every wall a shot must clear.
constexpr float kBulletRadius = 0.2f;
constexpr float kWallBallRadius = 0.3f;
constexpr int kDirections = 360;

// Where the ray from `o` along `d` (unit) crosses the segment a-b: whether it does.
bool crossesSegment(eng::Vec2 o, eng::Vec2 d, eng::Vec2 a, eng::Vec2 b) {
    // Solves o + t*d = a + u*e with cross products. From (0,0) along (1,0), the segment
    // (2,-1)-(2,1) gives t = 2 and u = 0.5, a crossing. A denominator near zero means parallel,
    // which counts as no crossing.
    const eng::Vec2 e{b.x - a.x, b.y - a.y};
    const float denom = d.x * e.y - d.y * e.x;
    if (std::fabs(denom) < 1e-9f) return false;
    const eng::Vec2 w{a.x - o.x, a.y - o.y};
    const float t = (w.x * e.y - w.y * e.x) / denom;  // along the ray
    const float u = (w.x * d.y - w.y * d.x) / denom;  // along the segment
    return t > 0 && u >= 0 && u <= 1;
}

// Splits the way to the centre into a part along the ray and a part across it. For centre (3,
// 0.4), a ray along x and r = 0.5, these are 3 and -0.4, so the ray passes through. A centre level
// with the start or behind it never counts.
bool passesCircle(eng::Vec2 o, eng::Vec2 d, eng::Vec2 c, float r) {
    const eng::Vec2 w{c.x - o.x, c.y - o.y};
    const float along = w.x * d.x + w.y * d.y;
    if (along <= 0) return false;
    const float across = w.x * d.y - w.y * d.x;
    return std::fabs(across) < r;
}
}  // namespace

int LevelGame::wallsInTheWay() const {
    const eng::Engine& e = session_->engine();
    const eng::GameObject* player = e.find("Player");
    // Without a launcher the answer is 0, the same as for an open way out.
    if (!player) return 0;
    const eng::Vec3 p = player->position();
    const eng::Vec2 o{p.x, p.y};
    std::vector<std::pair<eng::Vec2, eng::Vec2>> lines;
    for (LinePiece* l : e.componentsOfType<LinePiece>()) {
        // A line whose renderer is off or missing, or that lacks an end object, blocks nothing.
        if (!l->line || !l->line->enabled() || !l->gameObject1 || !l->gameObject2) continue;
        const eng::Vec3 a = l->gameObject1->position(), b = l->gameObject2->position();
        lines.push_back({{a.x, a.y}, {b.x, b.y}});
    }
    std::vector<eng::Vec2> wallBalls;
    for (size_t i = 0; i < balls_.size(); ++i) {
        const eng::GameObject* o2 = balls_[i].get();
        if (!o2 || !o2->compareTag("Duvar")) continue;
        const eng::Vec3 c = o2->position();
        wallBalls.push_back({c.x, c.y});
    }
    // No direction can cross more than all the walls, so the total is a valid starting minimum.
    // With no walls it is 0 and the loop is skipped.
    int fewest = static_cast<int>(lines.size() + wallBalls.size());
    // Tries directions one degree apart and stops at the first that crosses nothing, since no
    // count can be lower.
    for (int k = 0; k < kDirections && fewest > 0; ++k) {
        const float a = static_cast<float>(2 * std::numbers::pi * k / kDirections);
        const eng::Vec2 d{std::cos(a), std::sin(a)};
        int crossed = 0;
        for (const auto& [s0, s1] : lines) crossed += crossesSegment(o, d, s0, s1);
        for (const eng::Vec2& c : wallBalls)
            crossed += passesCircle(o, d, c, kWallBallRadius + kBulletRadius);
        fewest = std::min(fewest, crossed);
    }
    return fewest;
}

}  // namespace bot
