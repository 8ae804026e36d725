#include "level_tool/scene.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace levels {

namespace {

Json colour(const Rgba& c) {
    return Json::array({c[0], c[1], c[2], c[3]});
}
Json point(double x, double y) {
    return Json::array({round4(x), round4(y), 0.0});
}

// The overrides of a piece's sprite renderer: its colour, and its picture when there is one.
Json spriteSet(const Palette& p, const std::string& piece, const Rgba& c) {
    Json set = {{"SpriteRenderer.color", colour(c)}};
    const std::string sprite = p.sprite(piece);
    if (!sprite.empty()) set["SpriteRenderer.sprite"] = sprite;
    return set;
}

struct Look {
    const Palette& palette;
    const Scheme& scheme;
};

// The line component of a ball: where it goes (see lineEndOf) and whether its wall follows.
Json lineComponent(const Group& g, LineEnd end) {
    Json line = {{"type", g.glow ? "LineGlow" : "Line"}, {"SonObject", end != LineEnd::Next}};
    if (end == LineEnd::First)
        line["gameObject2"] = {{"ref", kGroupsPath + g.name + "/" + ballName(g.glow, 0)}};
    line["FullHareketliTop"] = g.fullFollow;
    return line;
}

// One ball as an instance of its kind's template, with its colour, size class and line.
Json ballObject(const Look& look, const Group& g, const Slot& s) {
    const BallKind& kind = *ballKind(s.letter);
    Json set = spriteSet(look.palette, ballSpriteKey(kind, g.glow),
                         ballColour(look.palette, look.scheme, kind, g.glow));
    set[std::string(g.glow ? "ToplarGlow" : "Toplar") + ".Size"] = g.size;
    return {{"template", std::string("Prefabs/Pieces/") + (g.glow ? kind.glowPiece : kind.piece)},
            {"name", ballName(g.glow, s.child)},
            {"position", point(s.x, s.y)},
            {"rotation", round4(s.angle)},
            {"components", Json::array({lineComponent(g, lineEndOf(g, s))})},
            {"set", {{"", std::move(set)}}}};
}

Json groupBalls(const Look& look, const Group& g) {
    Json balls = Json::array();
    for (const Slot& s : slotsOf(g)) balls.push_back(ballObject(look, g, s));
    return balls;
}

using Point = std::pair<double, double>;

Json groupObject(const Look& look, const Group& g, Point centre) {
    Json o = {{"name", g.name}, {"position", point(centre.first, centre.second)}};
    if (g.follows)
        o["components"] = Json::array(
            {{{"type", "UyduScript"}, {"SonrakiGezegen", {{"ref", kGroupsPath + *g.follows}}}}});
    o["children"] = groupBalls(look, g);
    if (!g.area) return o;
    const AreaMotion& m = *g.area;
    Json area = {{"template", "Prefabs/Pieces/Area"}};
    area.update(o);
    area["set"] = {{"",
                    {{"AreasManager.DinamikDonsun", m.turns},
                     {"AreasManager.VuruldugundaTersDon", m.reverseOnHit},
                     {"AreasManager.VuruldugundaDur", m.stopOnHit},
                     {"AreasManager.DuzHizi", m.speed}}}};
    return area;
}

// The groups in order; a satellite starts on the place its planet starts.
Json groupsOf(const Look& look, const Description& d) {
    Json groups = Json::array();
    std::map<std::string, Point> places;  // "<group>/<ball>" -> where it starts
    for (const Group& g : d.groups) {
        const Point centre = g.follows ? places.at(*g.follows) : g.center;
        groups.push_back(groupObject(look, g, centre));
        for (const Slot& s : slotsOf(g))
            places[g.name + "/" + ballName(g.glow, s.child)] = {centre.first + s.x,
                                                                centre.second + s.y};
    }
    return groups;
}

Json gameManagerSet(const Description& d) {
    const Launcher& l = d.launcher;
    // The stored plan goes with the level: its length sets a win's stars, and "Show me" plays it.
    Json taps = Json::array();
    if (d.plan)
        for (double t : d.plan->taps) taps.push_back(t);
    return {{"LevelPlan.taps", std::move(taps)},
            {"GameManager.VurusHakki", d.shots},
            {"GameManager.LevelRengi", d.scheme},
            {"GameManager.PlayerHareketli", l.mode == LauncherMode::Moving},
            {"GameManager.PlayerVurveDur", l.mode == LauncherMode::FireAndStop},
            {"GameManager.playerdonushizi", l.speed},
            {"GameManager.PlayerVurdugundaDonsun", l.reverseOnShot},
            {"GameManager.PlayerinKendiAnim", l.ownAnimation}};
}

// How far the guide texts sit above and below the middle of the screen: outside the outer ring,
// clear of the level label.
constexpr double kGuideOffset = 200;
// The guides go at the end of the level, lost or won, with the counter and the label.
Json guideHider() {
    return {{"type", "isPlayingOrNot"}};
}

// A guide text over the play field, in the counter's colour.
Json guideText(const Look& look, const std::string& name, double y, bool active = true) {
    Json t = {
        {"name", name},
        {"rect",
         {{"anchorMin", {0.5, 0.5}},
          {"anchorMax", {0.5, 0.5}},
          {"pivot", {0.5, 0.5}},
          {"position", {0, y}},
          {"size", {330, 30}}}},
        {"components",
         Json::array(
             {{{"type", "Text"}, {"fontSize", 15}, {"color", colour(look.scheme.counter)}}})}};
    if (!active) t["active"] = false;
    return t;
}

Json levelRef(const std::string& path) {
    return {{"ref", std::string(kLevelRoot) + "/" + path}};
}

// The first level's guide: tap to crush, don't touch lines, tap again to go out.
Json firstGuide(const Look& look) {
    const Json texts = {{"type", "GuideTexts"},
                        {"_Crush", levelRef("Canvas/Guides/Crush")},
                        {"_Lines", levelRef("Canvas/Guides/Lines")},
                        {"_Out", levelRef("Canvas/Guides/Out")}};
    const Json follow = {{"type", "FirstLevelGuide"},
                         {"Guide1", levelRef("Canvas/Guides/Crush")},
                         {"Guide2", levelRef("Canvas/Guides/Out")},
                         {"Guide3", levelRef("Canvas/Guides/Lines")}};
    return {{"name", "Guides"},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
            {"components", Json::array({texts, follow, guideHider()})},
            {"children", Json::array({guideText(look, "Crush", -kGuideOffset),
                                      guideText(look, "Lines", kGuideOffset),
                                      guideText(look, "Out", -kGuideOffset)})}};
}

// The valid balls of a group in the order the launcher reaches them once taps count (0.6 s into
// the level): it starts facing along +x (angle 0) and turns clockwise, at 3 degrees a second per
// unit of its halved speed (twice that in fire-and-stop mode); a ball up to 10 degrees behind it
// then can still be hit at once. A still launcher meets the ball nearest either way first.
std::vector<Slot> validInReachOrder(const Group& g, const Launcher& l) {
    constexpr double kTapsFrom = 0.6, kReachBehind = 10;
    const double rate = 3.0 * (l.speed / 2) * (l.mode == LauncherMode::FireAndStop ? 2 : 1);
    const double from = l.mode == LauncherMode::Still ? 0 : -rate * kTapsFrom + kReachBehind;
    std::vector<Slot> valid;
    for (const Slot& s : slotsOf(g))
        if (s.letter == 'v') valid.push_back(s);
    auto reach = [&](const Slot& s) {
        const double clockwise = std::fmod(std::fmod(from - s.angle, 360.0) + 360.0, 360.0);
        return l.mode == LauncherMode::Still ? std::min(clockwise, 360.0 - clockwise) : clockwise;
    };
    std::stable_sort(valid.begin(), valid.end(),
                     [&](const Slot& a, const Slot& b) { return reach(a) < reach(b); });
    return valid;
}

// The second level's guide: crush one ball, then shoot out; it moves on once one of the four
// valid balls of the first group that the launcher reaches first has left, so it follows the
// player's first crush.
Json secondGuide(const Look& look, const Description& d) {
    Json watcher = {{"type", "GuideManager"},
                    {"tophak", levelRef("Canvas/Guides/Shots")},
                    {"guidetext1", levelRef("Canvas/Guides/Crush")},
                    {"guidetext2", levelRef("Canvas/Guides/Out")}};
    const Group& first = d.groups.front();
    const std::vector<Slot> valid = validInReachOrder(first, d.launcher);
    for (size_t i = 0; i < valid.size() && i < 4; ++i)
        watcher["topanim" + std::to_string(i + 1)] =
            levelRef("Alanlar/" + first.name + "/" + ballName(first.glow, valid[i].child));
    const Json texts = {{"type", "GuideTexts2"},
                        {"_Hak", levelRef("Canvas/Guides/Shots")},
                        {"_Crush", levelRef("Canvas/Guides/Crush")},
                        {"_Out", levelRef("Canvas/Guides/Out")}};
    // The counter's name, right beside its digits (the aim icon sits on their other side).
    Json shots = guideText(look, "Shots", 0);
    shots["rect"] = {{"anchorMin", {0.5, 1}},
                     {"anchorMax", {0.5, 1}},
                     {"pivot", {0, 0.5}},
                     {"position", {38, -41.67}},
                     {"size", {80, 20}}};
    shots["components"][0]["fontSize"] = 11;
    shots["components"][0]["alignment"] = "left";
    return {{"name", "Guides"},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
            {"components", Json::array({texts, watcher, guideHider()})},
            {"children", Json::array({shots, guideText(look, "Crush", -kGuideOffset),
                                      guideText(look, "Out", -kGuideOffset, false)})}};
}

// The tutorial guide a description names.
Json guideOf(const Look& look, const Description& d) {
    return d.guide == "first" ? firstGuide(look) : secondGuide(look, d);
}

// What makes a level's tutorial guide; none for a level that shows no guide.
using GuideMaker = Json (*)(const Look&, const Description&);

Json levelBase(const Look& look, const Description& d, GuideMaker guide) {
    Json player = spriteSet(look.palette, "launcher", look.scheme.launcher);
    player["PlayerScript.PlayerBagimsiz"] = d.launcher.independent;
    Json set = {{"GameManager", gameManagerSet(d)},
                {"Player", std::move(player)},
                {"Main Camera", {{"Camera.backgroundColor", colour(look.scheme.background)}}},
                {"Backimg", spriteSet(look.palette, "backdrop", look.scheme.backdrop)},
                {"Canvas/HakText", {{"Text.color", colour(look.scheme.counter)}}},
                {"Alanlar", {{"children", groupsOf(look, d)}}}};
    Json hud = Json::array();
    if (guide && !d.guide.empty()) hud.push_back(guide(look, d));
    // A level against the clock shows the time it has left beside the shot counter.
    if (d.timeLimit > 0) hud.push_back({{"template", "Prefabs/Clock"}});
    if (!hud.empty()) set["Canvas"] = {{"children", std::move(hud)}};
    if (d.timeLimit > 0) {
        const Json timer = {
            {"name", "TimeLimit"},
            {"components",
             Json::array({{{"type", "GameOverAfterSec"}, {"Seconds", d.timeLimit}}})}};
        set[""] = {{"children", Json::array({timer})}};
    }
    return {{"template", "Prefabs/LevelBase"}, {"name", kLevelRoot}, {"set", std::move(set)}};
}

Json outerRing(const Look& look, const Description& d) {
    const double r = round4(d.outerRadius);
    return {{"template", "Prefabs/Pieces/OuterRing"},
            {"name", "OuterRing"},
            {"scale", Json::array({r, r, 1.0})},
            {"set", {{"", spriteSet(look.palette, "ring", look.scheme.ring)}}}};
}

Json sceneMadeWith(const Description& d, const Palette& p, const std::string& name, int buildIndex,
                   GuideMaker guide) {
    const Look look{p, p.schemes.at(d.scheme)};
    return {{"name", name},
            {"buildIndex", buildIndex},
            {"objects", Json::array({levelBase(look, d, guide), outerRing(look, d)})}};
}

}  // namespace

Json sceneOf(const Description& d, const Palette& p, const std::string& name, int buildIndex) {
    return sceneMadeWith(d, p, name, buildIndex, guideOf);
}

Json sceneWithoutGuide(const Description& d, const Palette& p, const std::string& name,
                       int buildIndex) {
    if (!d.guide.empty())
        throw DescriptionError(d.file, "guide", "this level is made without a tutorial guide");
    return sceneMadeWith(d, p, name, buildIndex, nullptr);
}

}  // namespace levels
