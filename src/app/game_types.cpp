/*
 * Fills the engine's type registry with the game's components, so that data can name a type, set
 * its fields and call its actions by string. registerAllTypes() is the one way in: on its first
 * call it registers the engine's types, then hands the shared registry to one helper per area of
 * the game. Each entry ties a type name to a class, field keys to pointers to members and action
 * names to methods; fieldFn takes a reader of its own where a plain store is not enough. The
 * strings are a contract with the data, so changing one means changing the files that use it.
 */
#include "app/game_types.h"

#include "daily/daily_level.h"
#include "daily/today_button.h"
#include "engine/anim/animator.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/runtime/engine_types.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "frontend/code_pad.h"
#include "frontend/level_marks.h"
#include "frontend/level_select.h"
#include "frontend/localized_text.h"
#include "frontend/main_page.h"
#include "frontend/scene_changers.h"
#include "frontend/ses_ac_kapat.h"
#include "frontend/settings_page.h"
#include "frontend/watch_best.h"
#include "hud/aim_line.h"
#include "hud/guides.h"
#include "hud/keyboard_shortcuts.h"
#include "hud/launcher_cues.h"
#include "hud/level_canvas.h"
#include "hud/loss_reason.h"
#include "hud/show_me.h"
#include "hud/time_left_clock.h"
#include "hud/ui_manager.h"
#include "hud/wall_hit_mark.h"
#include "hud/watch_overlay.h"
#include "hud/win_stars.h"
#include "level/bullet_script.h"
#include "level/game_manager.h"
#include "level/level_outcome.h"
#include "level/level_plan.h"
#include "level/level_timers.h"
#include "level/player_script.h"
#include "level/win_text_random.h"
#include "pieces/areas_manager.h"
#include "pieces/line_piece.h"
#include "pieces/toplar.h"
#include "pieces/toplar_glow.h"
#include "services/motion.h"
#include "services/sound_manager.h"
#include "services/spawner_colour.h"
#include "tools/testline.h"
#include "tools/ui_line_renderer.h"

namespace {

void registerServices(eng::TypeRegistry& r) {
    r.add<MotionEffect>("MotionEffect").field("calm", &MotionEffect::calm);
    // Reads a number and refuses it outside 0 to 1, both ends allowed. It stands apart so that the
    // two fields below share one range and one message.
    auto share = [](const eng::Json& j, eng::LoadContext& ctx) {
        const float value = eng::readFieldValue<float>(j, ctx);
        // Written as a negated "inside" test because comparisons with NaN are false: NaN is
        // refused here, while value < 0 || value > 1 would let it through. For 1.5 the message
        // ends "got 1.5".
        if (!(value >= 0 && value <= 1)) ctx.fail("expected a number from 0 to 1, got " + j.dump());
        return value;
    };
    // These use fieldFn because field() is given only a key and a member, with no place for a
    // range check. Each reader captures share by value, as the registry may call it after this
    // function has returned and a reference to the local would dangle.
    r.add<TakesSpawnerColour>("TakesSpawnerColour")
        .fieldFn("toWhite", "number",
                 [share](TakesSpawnerColour& t, const eng::Json& j, eng::LoadContext& ctx) {
                     t.toWhite = share(j, ctx);
                 })
        .fieldFn("toWhite2", "number",
                 [share](TakesSpawnerColour& t, const eng::Json& j, eng::LoadContext& ctx) {
                     t.toWhite2 = share(j, ctx);
                 });
    r.add<SoundManager>("SoundManager")
        .field("efxSource", &SoundManager::efxSource)
        .field("musicSource", &SoundManager::musicSource)
        .field("lowPitchRange", &SoundManager::lowPitchRange)
        .field("highPitchRange", &SoundManager::highPitchRange);
}

void registerLevelPlay(eng::TypeRegistry& r) {
    // The key and the member may differ: "_WinnerUi" sets WinnerUi_. C++ reserves names that begin
    // with an underscore and a capital, so such members carry the underscore at the end, while
    // _hakText can keep its key's spelling. Renaming a member is harmless to the data; renaming a
    // key is not.
    r.add<GameManager>("GameManager")
        .field("_hakText", &GameManager::_hakText)
        .field("VurusHakki", &GameManager::VurusHakki)
        .field("PlayerVurveDur", &GameManager::PlayerVurveDur)
        .field("PlayerHareketli", &GameManager::PlayerHareketli)
        .field("playerdonushizi", &GameManager::playerdonushizi)
        .field("PlayerVurdugundaDonsun", &GameManager::PlayerVurdugundaDonsun)
        .field("LevelRengi", &GameManager::LevelRengi)
        .field("_WinnerUi", &GameManager::WinnerUi_)
        .field("_GameOverUi", &GameManager::GameOverUi_)
        .field("_PauseUi", &GameManager::PauseUi_)
        .field("PlayerinKendiAnim", &GameManager::PlayerinKendiAnim)
        .field("WritesProgress", &GameManager::WritesProgress)
        .field("LevelTitle", &GameManager::LevelTitle);
    // A type with no fields or actions still needs its entry, since the name is what links the
    // data to the class.
    r.add<WinTextRandom>("WinTextRandom");
    // An action registers a method under a name, beside the fields but apart from them;
    // PlayerVurus becomes callable by string without the caller knowing the class.
    r.add<PlayerScript>("PlayerScript")
        .field("bulletPre", &PlayerScript::bulletPre)
        .field("_FirePoint", &PlayerScript::FirePoint_)
        .field("PlayerBagimsiz", &PlayerScript::PlayerBagimsiz)
        .action("PlayerVurus", &PlayerScript::PlayerVurus);
    r.add<BulletScript>("BulletScript").field("speed", &BulletScript::speed);
    r.add<GameOverAfterSec>("GameOverAfterSec").field("Seconds", &GameOverAfterSec::Seconds);
    r.add<DestroyAfter>("DestroyAfter").field("saniye", &DestroyAfter::saniye);
    r.add<isPlayingOrNot>("isPlayingOrNot");
    r.add<LevelPlan>("LevelPlan").field("taps", &LevelPlan::taps);
    r.add<LevelOutcome>("LevelOutcome")
        .field("levelName", &LevelOutcome::levelName)
        .field("keepBest", &LevelOutcome::keepBest);
}

// Balls and glow balls share their fields.
template <class B>
void registerBall(eng::TypeRegistry& r, const char* name) {
    // The member pointers are looked up in B for each use of the template, so a class lacking one
    // of these four members fails to compile. A field added here appears on both kinds of ball.
    r.add<B>(name)
        .field("Gecilebilir", &B::Gecilebilir)
        .field("PatlayanTop", &B::PatlayanTop)
        .field("Size", &B::Size)
        .field("buzlucan", &B::buzlucan);
}

// Lines and glow lines share their fields.
template <class L>
void registerLine(eng::TypeRegistry& r, const char* name) {
    // As with the balls, one list serves both classes, and here it includes the createParticle
    // action, so each class must offer that method too.
    r.add<L>(name)
        .field("gameObject2", &L::gameObject2)
        .field("SonObject", &L::SonObject)
        .field("FullHareketliTop", &L::FullHareketliTop)
        .action("createParticle", &L::createParticle);
}

void registerPieces(eng::TypeRegistry& r) {
    // The name is passed beside the class because the template cannot derive it. The compiler does
    // not check that the two agree: swapping the strings of two calls would still build and bind
    // each name to the other class.
    registerBall<Toplar>(r, "Toplar");
    registerBall<ToplarGlow>(r, "ToplarGlow");
    registerLine<Line>(r, "Line");
    registerLine<LineGlow>(r, "LineGlow");
    r.add<AreasManager>("AreasManager")
        .field("DinamikDonsun", &AreasManager::DinamikDonsun)
        .field("VuruldugundaTersDon", &AreasManager::VuruldugundaTersDon)
        .field("VuruldugundaDur", &AreasManager::VuruldugundaDur)
        .field("DuzHizi", &AreasManager::DuzHizi);
    r.add<UyduScript>("UyduScript")
        .field("SonrakiGezegen", &UyduScript::SonrakiGezegen)
        .field("baglantibozuldu", &UyduScript::baglantibozuldu);
}

void registerInterface(eng::TypeRegistry& r) {
    // PauseGame and PauseGameEvent are separate entries for separate methods, so data bound to one
    // does not follow a change made to the other.
    r.add<UiManager>("UiManager")
        .field("_SesAcik", &UiManager::SesAcik_)
        .field("_SesKapali", &UiManager::SesKapali_)
        .field("aktifsahne", &UiManager::aktifsahne)
        .action("PauseGame", &UiManager::PauseGame)
        .action("PauseGameEvent", &UiManager::PauseGameEvent)
        .action("Resume", &UiManager::Resume)
        .action("Restart", &UiManager::Restart)
        .action("MainMenu", &UiManager::MainMenu)
        .action("GoNextLevel", &UiManager::GoNextLevel)
        .action("SoundOff", &UiManager::SoundOff)
        .action("SoundOn", &UiManager::SoundOn);
    r.add<LevelCanvas>("LevelCanvas");
    r.add<KeyboardShortcuts>("KeyboardShortcuts");
    r.add<PlayerNisanicon>("PlayerNisanicon");
    r.add<LossReason>("LossReason");
    r.add<ShowMeOffer>("ShowMeOffer")
        .field("_button", &ShowMeOffer::_button)
        .field("_label", &ShowMeOffer::_label)
        .action("ShowMe", &ShowMeOffer::ShowMe);
    r.add<WatchOverlay>("WatchOverlay")
        .field("_banner", &WatchOverlay::_banner)
        .field("_label", &WatchOverlay::_label)
        .field("rippleColor", &WatchOverlay::rippleColor)
        .field("rippleSeconds", &WatchOverlay::rippleSeconds)
        .field("rippleSize", &WatchOverlay::rippleSize);
    // The stars are three single fields, not a list; a fourth would need a member in WinStars and
    // a line here.
    r.add<WinStars>("WinStars")
        .field("_star1", &WinStars::_star1)
        .field("_star2", &WinStars::_star2)
        .field("_star3", &WinStars::_star3)
        .field("_result", &WinStars::_result)
        .field("_best", &WinStars::_best)
        .field("lit", &WinStars::lit)
        .field("unlit", &WinStars::unlit);
    r.add<PauseTitle>("PauseTitle");
    r.add<WallHitMark>("WallHitMark");
    r.add<AimLine>("AimLine").field("muzzle", &AimLine::muzzle);
    r.add<LauncherCues>("LauncherCues").action("NotYet", &LauncherCues::NotYet);
    r.add<TimeLeftClock>("TimeLeftClock")
        .field("_fill", &TimeLeftClock::_fill)
        .field("_track", &TimeLeftClock::_track)
        .field("_seconds", &TimeLeftClock::_seconds);
    // The keys here have no leading underscore, unlike "_SesAcik" and "_SesKapali" of UiManager
    // and AnaSayfaUi, so a block of JSON cannot be moved between these types unchanged.
    r.add<SesAcKapat>("SesAcKapat")
        .field("SesAcik", &SesAcKapat::SesAcik)
        .field("SesKapali", &SesAcKapat::SesKapali);
    r.add<GuideTexts>("GuideTexts")
        .field("_Crush", &GuideTexts::Crush_)
        .field("_Lines", &GuideTexts::Lines_)
        .field("_Out", &GuideTexts::Out_);
    // Shares "_Crush" and "_Out" with GuideTexts but has "_Hak" where that one has "_Lines". The
    // two are registered separately, so a field added to one is not added to the other.
    r.add<GuideTexts2>("GuideTexts2")
        .field("_Hak", &GuideTexts2::Hak_)
        .field("_Crush", &GuideTexts2::Crush_)
        .field("_Out", &GuideTexts2::Out_);
    r.add<GuideManager>("GuideManager")
        .field("tophak", &GuideManager::tophak)
        .field("guidetext1", &GuideManager::guidetext1)
        .field("guidetext2", &GuideManager::guidetext2)
        .field("topanim1", &GuideManager::topanim1)
        .field("topanim2", &GuideManager::topanim2)
        .field("topanim3", &GuideManager::topanim3)
        .field("topanim4", &GuideManager::topanim4);
    r.add<FirstLevelGuide>("FirstLevelGuide")
        .field("Guide1", &FirstLevelGuide::Guide1)
        .field("Guide2", &FirstLevelGuide::Guide2)
        .field("Guide3", &FirstLevelGuide::Guide3);
}

void registerFrontEnd(eng::TypeRegistry& r) {
    // OnFadeComplete is an action like FadeToLevel, so data can name the end of the fade as well
    // as its start.
    r.add<LevelChangerMainPage>("LevelChangerMainPage")
        .field("animator", &LevelChangerMainPage::animator)
        .field("levelToLoad", &LevelChangerMainPage::levelToLoad)
        .action("FadeToLevel", &LevelChangerMainPage::FadeToLevel)
        .action("OnFadeComplete", &LevelChangerMainPage::OnFadeComplete);
    r.add<GoSecondsLater>("GoSecondsLater")
        .field("_change", &GoSecondsLater::_change)
        .field("_text", &GoSecondsLater::_text);
    // Keys and actions belong to their type, so they may repeat across types: "LevelName" is also
    // a key of GoLevelButton, and "Restart" also an action of UiManager.
    r.add<RestartLevel>("RestartLevel")
        .field("LevelName", &RestartLevel::LevelName)
        .action("Restart", &RestartLevel::Restart);
    r.add<GoLevelButton>("GoLevelButton")
        .field("LevelName", &GoLevelButton::LevelName)
        .action("GoLevel", &GoLevelButton::GoLevel);
    r.add<AnaSayfaUi>("AnaSayfaUi")
        .field("_SesAcik", &AnaSayfaUi::SesAcik_)
        .field("_SesKapali", &AnaSayfaUi::SesKapali_)
        .field("_changer", &AnaSayfaUi::_changer)
        .action("SoundOff", &AnaSayfaUi::SoundOff)
        .action("SoundOn", &AnaSayfaUi::SoundOn)
        .action("GoSelection", &AnaSayfaUi::GoSelection);
    // The static flag RateController::yes is not a field: it belongs to no single object, and
    // forgetEarlierSessions() sets it back between sessions.
    r.add<RateController>("RateController")
        .action("RateUs", &RateController::RateUs)
        .action("Cancal", &RateController::Cancal)
        .action("Kapat", &RateController::Kapat);
    r.add<RatePanelTexts>("RatePanelTexts")
        .field("_Question", &RatePanelTexts::Question_)
        .field("_Rate", &RatePanelTexts::Rate_);
    r.add<privacybutton>("privacybutton").action("Click", &privacybutton::Click);
    r.add<Firebasesil>("Firebasesil");
    r.add<MobileResulations>("MobileResulations");
    // "sonObject" and "SonObject" differ only in the case of the first letter and set two
    // different members, so the exact spelling matters both here and in the data.
    r.add<LevelButtonsManager>("LevelButtonsManager")
        .field("sonObject", &LevelButtonsManager::sonObject)
        .field("_renderer", &LevelButtonsManager::_renderer)
        .field("gameObject2", &LevelButtonsManager::gameObject2)
        .field("SonObject", &LevelButtonsManager::SonObject)
        .field("_TiklayincaPatla", &LevelButtonsManager::_TiklayincaPatla)
        .field("LevelSerisi", &LevelButtonsManager::LevelSerisi)
        .field("_linesset", &LevelButtonsManager::_linesset)
        .action("GoLevelBtn", &LevelButtonsManager::GoLevelBtn);
    r.add<ViewportScript>("ViewportScript").field("_Levels", &ViewportScript::_Levels);
    r.add<NerdeKaldim>("NerdeKaldim");
    r.add<ChangeSelectionText>("ChangeSelectionText");
    // Each level set has a key of its own, numbered from 1 to 5; a further set needs a member and
    // a line here.
    r.add<CanvasLevelScaler>("CanvasLevelScaler")
        .field("levelset1", &CanvasLevelScaler::levelset1)
        .field("levelset2", &CanvasLevelScaler::levelset2)
        .field("levelset3", &CanvasLevelScaler::levelset3)
        .field("levelset4", &CanvasLevelScaler::levelset4)
        .field("levelset5", &CanvasLevelScaler::levelset5);
    r.add<Level1_20Select>("Level1_20Select");
    r.add<LevelMarks>("LevelMarks")
        .field("nextColor", &LevelMarks::nextColor)
        .field("starColor", &LevelMarks::starColor)
        .field("unlitStarColor", &LevelMarks::unlitStarColor);
    r.add<StarTotal>("StarTotal").field("_count", &StarTotal::_count);
    r.add<WatchBestSwitch>("WatchBestSwitch")
        .field("_plate", &WatchBestSwitch::_plate)
        .field("_hint", &WatchBestSwitch::_hint)
        .field("_title", &WatchBestSwitch::_title)
        .field("onColor", &WatchBestSwitch::onColor)
        .field("titleSizeOn", &WatchBestSwitch::titleSizeOn)
        .action("Toggle", &WatchBestSwitch::Toggle);
    r.add<LocalizedText>("LocalizedText").field("Entry", &LocalizedText::Entry);
    r.add<SettingSwitch>("SettingSwitch")
        .field("Key", &SettingSwitch::Key)
        .field("OnWhen", &SettingSwitch::OnWhen)
        .field("_On", &SettingSwitch::_On)
        .field("_Off", &SettingSwitch::_Off)
        .action("Toggle", &SettingSwitch::Toggle);
    r.add<LanguageChoice>("LanguageChoice")
        .field("Value", &LanguageChoice::Value)
        .field("selectedColor", &LanguageChoice::selectedColor)
        .field("idleColor", &LanguageChoice::idleColor)
        .action("Choose", &LanguageChoice::Choose);
    r.add<VibrationNote>("VibrationNote");
    r.add<ProgressCodeView>("ProgressCodeView");
    r.add<CodePad>("CodePad")
        .field("_entry", &CodePad::_entry)
        .field("_message", &CodePad::_message)
        .field("_hint", &CodePad::_hint)
        .field("_page", &CodePad::_page)
        .field("_view", &CodePad::_view)
        .field("wrongColor", &CodePad::wrongColor)
        .field("addedColor", &CodePad::addedColor)
        .action("Open", &CodePad::Open)
        .action("Close", &CodePad::Close)
        .action("Erase", &CodePad::Erase)
        .action("Clear", &CodePad::Clear)
        .action("Add", &CodePad::Add);
    // The letter is data, so one class can serve many keys, each object with its own Letter and
    // the same Press action.
    r.add<CodeKey>("CodeKey").field("Letter", &CodeKey::Letter).action("Press", &CodeKey::Press);
}

void registerDaily(eng::TypeRegistry& r) {
    r.add<DailyLevel>("DailyLevel")
        .field("Date", &DailyLevel::Date)
        .field("Index", &DailyLevel::Index)
        .field("Level", &DailyLevel::Level)
        .field("Today", &DailyLevel::Today);
    // "Open" is also an action of CodePad; the two do not clash, being registered on different
    // types.
    r.add<TodayButton>("TodayButton")
        .field("_Streak", &TodayButton::_Streak)
        .field("_Done", &TodayButton::_Done)
        .action("Open", &TodayButton::Open);
}

// Registered on the same terms as the rest: registerAllTypes() calls this with no build switch or
// option, so data may name these types in any build.
void registerDevelopmentTools(eng::TypeRegistry& r) {
    r.add<Testline>("Testline");
    // The colour goes through setColor() instead of straight into a member, hence the reader. Its
    // type label comes from the colour codec, so it follows the codec and is not spelled out by
    // hand like "number" above. The other fields are plain stores.
    r.add<UILineRenderer>("UILineRenderer")
        .fieldFn("color", eng::FieldCodec<eng::Color>::name(),
                 [](UILineRenderer& l, const eng::Json& j, eng::LoadContext& ctx) {
                     l.setColor(eng::readFieldValue<eng::Color>(j, ctx));
                 })
        .field("raycastTarget", &UILineRenderer::raycastTarget)
        .field("LineThikness", &UILineRenderer::LineThikness)
        .field("UseMargins", &UILineRenderer::UseMargins)
        .field("Margin", &UILineRenderer::Margin)
        .field("Points", &UILineRenderer::Points);
}

}  // namespace

// May be called from several places, as the level benchmark and the asset check do; calls after
// the first return at once. The flag is a plain bool without a lock, so make the first call before
// other threads use the registry.
void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::registerEngineTypes();
    // The reference matters: plain auto would ask for a copy, and entries added to a copy would
    // not reach the shared registry.
    auto& r = eng::TypeRegistry::instance();
    // No helper reads what another has added. A new component needs a line in one of them, and a
    // new helper needs its call here.
    registerServices(r);
    registerLevelPlay(r);
    registerPieces(r);
    registerInterface(r);
    registerFrontEnd(r);
    registerDevelopmentTools(r);
    registerDaily(r);
}
