/*
 * Writes the star count on the header and lets a tap on a level replay its stored best win. Toggle
 * flips the switch and show swaps texts and colour at once, while Update sets the play marks over
 * several frames from answers cached per level. The static watchInstead works outside that cache:
 * it finds the switch in the scene, checks the level afresh and starts the replay.
 */
#include "frontend/watch_best.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/level_select.h"
#include "progress/plays.h"
#include "progress/results.h"
#include "progress/watching.h"
#include "services/lang.h"
#include "services/sound_manager.h"

namespace {
constexpr const char* kLevelSelect = "LevelSelect";
// Levels looked at a frame while the marks are found: all 130 within a quarter of a second.
constexpr size_t kMarksPerFrame = 10;
}  // namespace

void StarTotal::Start() {
    requireField(_count, "_count")
        .setText(std::to_string(progress::Results(engine()).totalStars()) + "/" +
                 std::to_string(progress::kLevelCount * progress::kMostStars));
}

void WatchBestSwitch::Start() {
    ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
    if (auto* plate = requireField(_plate, "_plate").getComponent<eng::Image>())
        offColor_ = plate->color();
}

void WatchBestSwitch::Toggle() {
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
    on_ = !on_;
    show();
}

// Must run once per flip: a second call with on_ still true would save the replaced hint and title
// as the ones to restore.
void WatchBestSwitch::show() {
    if (auto* plate = _plate->getComponent<eng::Image>())
        plate->setColor(on_ ? onColor : offColor_);
    eng::Text& hint = requireField(_hint, "_hint");
    eng::Text& title = requireField(_title, "_title");
    if (on_) {
        const auto lang = game::Lang::Get();
        progressText_ = hint.text();
        titleText_ = title.text();
        titleSize_ = title.fontSize();
        hint.setText(lang->PickABest());
        title.setText(lang->WatchYourBest());
        title.setFontSize(titleSizeOn);
    } else {
        hint.setText(progressText_);
        title.setText(titleText_);
        title.setFontSize(titleSize_);
    }
    // Marking starts again from the first button, but levels already in watchable_ need no new
    // lookup.
    marked_ = 0;
    settled_ = false;
    if (on_) return;  // Update shows the marks
    for (LevelButtonsManager* button : engine().componentsOfType<LevelButtonsManager>())
        if (eng::GameObject* mark = button->gameObject().findChild("Watch")) mark->setActive(false);
}

// Resumes at index marked_, so the button list has to keep its order between frames. With 130
// marks and nothing cached, 10 lookups a frame take 13 frames; once all are cached, one frame does
// it.
void WatchBestSwitch::Update() {
    if (!on_ || settled_) return;
    const auto buttons = engine().componentsOfType<LevelButtonsManager>();
    for (size_t looked = 0; marked_ < buttons.size() && looked < kMarksPerFrame; ++marked_) {
        LevelButtonsManager* button = buttons[marked_];
        eng::GameObject* mark = button->gameObject().findChild("Watch");
        if (!mark) continue;
        // Counted before watchableHere fills the cache; asked afterwards, each level would look
        // cached and the limit would never apply.
        if (!watchable_.count(button->SimdikiSahne)) ++looked;
        mark->setActive(watchableHere(button->SimdikiSahne));
    }
    settled_ = marked_ == buttons.size();
}

bool WatchBestSwitch::watchableHere(int level) {
    const auto found = watchable_.find(level);
    if (found != watchable_.end()) return found->second;
    return watchable_[level] = watchable(engine(), level);
}

// The fingerprint stored with the win must equal that of the scene as it is now; a win stored
// without one does not count.
bool WatchBestSwitch::watchable(eng::Engine& engine, int level) {
    const std::string name = std::to_string(level);
    const auto best = progress::Plays(engine).best(name);
    if (!best) return false;
    const std::string scene = progress::sceneFingerprint(engine, best->start.scene);
    return !scene.empty() && best->info.value("scene", std::string()) == scene;
}

bool WatchBestSwitch::watchInstead(eng::Engine& engine, int level) {
    const auto switches = engine.componentsOfType<WatchBestSwitch>();
    if (switches.empty() || !switches.front()->on_ || !watchable(engine, level)) return false;
    const std::string name = std::to_string(level);
    progress::startWatch(engine, progress::Watch::Best,
                         engine.hasScene(kLevelSelect) ? kLevelSelect : engine.sceneName(),
                         *progress::Plays(engine).best(name));
    return true;
}
