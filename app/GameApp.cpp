/*
 * Assembles the playable game in a scene from the asset files and answers for how a run went.
 * BuildScene chooses between the gallery and BuildGame, which loads the tables, creates the
 * assistants, interface, cameras and map, then registers the levels. Load problems gather in one
 * list, reported near the end, and the first unusable file makes the build fail with a sentence
 * that BuildFailure returns. Handlers and other static state outlive a scene, so
 * ForgetThePreviousGame has to run between two games, before the second is built. FinishRun turns
 * the autoplayer's outcome into a printed line and an exit code.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/Gallery.h"
#include "app/Monkey.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelFile.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/AnimationAssistant.h"
#include "chips/Chip.h"
#include "chips/Praise.h"
#include "content/AudioAssistant.h"
#include "content/ContentAssistant.h"
#include "content/MapTemplates.h"
#include "content/ParameterFile.h"
#include "content/ProjectParameters.h"
#include "content/Templates.h"
#include "debug/DebugPanel.h"
#include "debug/DebugPanelContent.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManifest.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "map/LevelMap.h"
#include "map/ProfileAssistant.h"
#include "map/StarLevelButton.h"
#include "session/RuleFile.h"
#include "session/SessionAssistant.h"
#include "tips/FirstMoveGuide.h"
#include "tips/TipAssistant.h"
#include "tips/TipCard.h"
#include "tips/TipFile.h"
#include "ui/AndroidBackButton.h"
#include "ui/CPanel.h"
#include "ui/GoalsBanner.h"
#include "ui/InterfaceContent.h"
#include "ui/PageFile.h"
#include "ui/ScoreBar.h"
#include "ui/UIAssistant.h"
#include "view/ControlAssistant.h"
#include "view/GameCamera.h"

namespace app {

namespace {

// Both point at components that belong to the scene; BuildGame sets them to null before deciding
// whether to create each one.
Autoplayer* gAutoplayer = nullptr;
Monkey* gMonkey = nullptr;
std::string gBuildFailure;

// The same sentence as a line of its own: a capital first letter.
std::string Sentence(std::string s) {
    // Changes plain a to z only, so a sentence that starts with a digit, a capital or a byte
    // outside ASCII stays as it is.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// Takes the rule tables by reference and copies the kind names out, so the result stays usable
// after the tables are moved into the session.
LevelFileRules RulesForLevels(const RuleTables& rules) {
    LevelFileRules levelRules;
    for (const ChipInfo& info : rules.chipInfos) levelRules.chipKinds.insert(info.name);
    // Without a usable chip table every kind a level names would be reported
    // as unknown, burying the one line that matters: the rule file's.
    levelRules.checkChipKinds = MissingChipKinds(rules).empty();
    return levelRules;
}

void Report(const std::vector<LoadProblem>& problems) {
    for (const std::string& line : Summarize(problems)) engine::Log::Error(line);
}

// Opens one level's start page once the first page is on screen (a tester's
// shortcut: it works on a locked level and unlocks nothing).
class OpenLevelAtStart : public engine::ComponentOf<OpenLevelAtStart> {
  public:
    int level = 0;
    void Update() override {
        // Loading waits for the first page to be named and its animation to end. The object then
        // destroys itself, so the level is opened once and later page changes are left alone.
        if (!UIAssistant::main || UIAssistant::main->GetCurrentPage().empty() ||
            CPanel::uiAnimation > 0)
            return;
        Level::LoadLevel(level);
        gameObject()->scene().Destroy(gameObject());
    }
};

// The map is on screen with the map pages only; the board camera has the
// screen to itself otherwise.
void ShowMapWithPage(engine::GameObject* mapObject, engine::Camera* boardCamera,
                     const std::string& page) {
    // The level popup lies over the map, so it counts as a map page; on \"Field\", for one, the
    // map goes off and the board camera on.
    const bool map = page == "LevelList" || page == "LevelSelectedPopup";
    if (mapObject->activeSelf() != map) mapObject->SetActive(map);
    if (boardCamera) boardCamera->setEnabled(!map);
}

// The first-time cards over the interface. Without a usable tips file the
// game plays on without them, after one warning.
void AddTips(engine::Scene& scene, UIAssistant& ui, const std::string& path) {
    TipList tips;
    std::vector<LoadProblem> problems;
    if (!LoadTips(path, tips, problems)) {
        std::string line;
        for (const std::string& part : Summarize(problems, 1)) line += part + "; ";
        engine::Log::Warning(line + "the game shows no tips");
        return;
    }
    TipCard card = BuildTipCard(ui.gameObject());
    // The tip points into the list, so its text is copied out before the list is moved into
    // TipAssistant below. Moving first would leave the pointer unusable.
    const Tip* firstMove = tips.Find("first_move");
    std::string caption = firstMove ? firstMove->text : std::string();
    scene.CreateObject("TipAssistant")->AddComponent<TipAssistant>(std::move(tips), card);
    scene.CreateObject("FirstMoveGuide")->AddComponent<FirstMoveGuide>(std::move(caption));
}

}  // namespace

// The order of the steps matters: templates before the parts that use them, the rule checks before
// the tables are moved away, and the report before any failure return. False means the scene is
// not fit to play, though many of its objects already exist by then.
bool BuildGame(engine::Scene& scene, const GameOptions& options) {
    const std::string& assets = options.assetsDir;
    gBuildFailure.clear();
    gAutoplayer = nullptr;
    // First, so that its injected input is in place before anything reads it.
    if (options.autoplay) {
        gAutoplayer = scene.CreateObject("Autoplayer")->AddComponent<Autoplayer>();
        gAutoplayer->oneLevel = options.oneLevel;
        gAutoplayer->bot = options.bot;
    }
    gMonkey = nullptr;
    if (options.monkey > 0) {
        gMonkey =
            scene.CreateObject("Monkey")->AddComponent<Monkey>(options.monkey, options.monkeySeed);
    }

    // Loaders add to this list and the build carries on, so one run can report the faults of
    // several files together.
    std::vector<LoadProblem> problems;
    auto* parameters = scene.CreateObject("ProjectParameters")->AddComponent<ProjectParameters>();
    LoadProjectParameters(assets + "/parameters.json", *parameters, problems);

    auto* content = scene.CreateObject("ContentAssistant")->AddComponent<ContentAssistant>();
    RegisterMapTemplates(*content);
    // ReadMapPath receives this size as a starting value; what it holds afterwards shapes the
    // location template and gives the map its width.
    engine::Vector2 mapPicture{1024, 3072};
    std::vector<engine::Vector2> road;
    std::vector<MapPicture> mapPictures;
    ReadMapPath(assets + "/art/map_path.json", mapPicture, road, problems, &mapPictures);
    engine::GameObject* locationTemplate =
        BuildMapLocationTemplate(*content, mapPicture, road, mapPictures);
    RegisterTemplates(*content);  // board and chip templates, then the lookup table

    RuleTables rules;
    LoadRuleTables(assets + "/rules.json", rules, problems);
    // Files the game cannot run without; the first one found unusable is named.
    std::string unusable;
    if (!MissingChipKinds(rules).empty()) unusable = assets + "/rules.json";
    // Has to be worked out here, like the chip check above, because the next line moves the tables
    // into the session.
    const LevelFileRules levelRules = RulesForLevels(rules);
    scene.CreateObject("SessionAssistant")->AddComponent<SessionAssistant>(std::move(rules));
    // Each build adds a handler to this static event; without the Reset in ForgetThePreviousGame a
    // second game would call Praise twice for each chain step.
    SessionAssistant::onChain += [](std::int32_t step) { Praise::ForChain(step); };
    scene.CreateObject("FieldAssistant")->AddComponent<FieldAssistant>();
    scene.CreateObject("AnimationAssistant")->AddComponent<AnimationAssistant>();

    engine::SoundManifest manifest;
    if (!manifest.Load(assets + "/sounds/sounds.json"))
        engine::Log::Warning("The game runs without its sound manifest");
    AudioAssistant::Create(scene, manifest);
    scene.CreateObject("ProfileAssistant")->AddComponent<ProfileAssistant>();

    if (options.debug) BuildDebugPanel(scene);
    UIAssistant* ui = BuildInterface(scene, assets + "/pages.json", problems);
    // HasGamePages is called ahead of the unusable.empty() test, so the pages are still checked
    // when rules.json has already been named.
    if (ui && !HasGamePages(ui->pages, assets + "/pages.json", problems) && unusable.empty())
        unusable = assets + "/pages.json";

    // A player's level start shows its goals; the cards come over the banner.
    if (ui && options.tips && !options.autoplay) {
        BuildGoalsBanner(ui->gameObject());
        AddTips(scene, *ui, assets + "/tips.json");
    }

    if (ui)
        if (engine::GameObject* start =
                ui->gameObject()->Find("LevelSelectedPopup/Window/StartButton"))
            start->AddComponent<StarLevelButton>();

    const int mapLayer = engine::LayerMask::NameToLayer("Map");
    engine::GameObject* cameraObject = scene.CreateObject("GameCamera");
    auto* boardCamera = cameraObject->AddComponent<engine::Camera>();
    // Takes the map's single bit out of the full mask, so the board camera draws every layer
    // except the map's.
    boardCamera->cullingMask = engine::LayerMask::Everything & ~(1 << mapLayer);
    cameraObject->AddComponent<GameCamera>();

    auto* control = scene.CreateObject("ControlAssistant")->AddComponent<ControlAssistant>();
    control->controlCamera = boardCamera;

    // Built switched off so that its content is in place when it wakes.
    engine::GameObject* mapObject = scene.CreateObject("LevelMap");
    mapObject->SetActive(false);
    auto* map = mapObject->AddComponent<LevelMap>();
    map->locationTemplate = locationTemplate;
    map->mapSize = mapPicture.x;
    if (ui) {
        map->exitConfirmScreen = ui->gameObject()->Find("ExitConfirm");
        map->playBtnCanvas = ui->gameObject()->Find("LevelList");
    }
    mapObject->SetActive(true);
    // These static callbacks look the map up when they are called, so they do nothing while no map
    // exists and hold no pointer to an old one.
    ProfileAssistant::updateMapParameters = [] {
        if (LevelMap::main) LevelMap::main->UpdateMapParameters();
    };
    ProfileAssistant::refreshMap = [] {
        if (LevelMap::main) LevelMap::main->Refresh();
    };
    // The page event can outlive this scene, so the handler holds Refs and checks them on each
    // call instead of keeping raw pointers.
    engine::Ref<engine::GameObject> mapRef = mapObject;
    engine::Ref<engine::Camera> cameraRef = boardCamera;
    UIAssistant::onShowPage += [mapRef, cameraRef](const std::string& page) {
        if (engine::GameObject* m = mapRef.get()) ShowMapWithPage(m, cameraRef.get(), page);
    };

    LevelSet levels = ReadLevelDirectory(assets + "/levels", levelRules);
    problems.insert(problems.end(), levels.problems.begin(), levels.problems.end());
    // Comes before the checks that read Level::all. Its last key is the highest level number: with
    // 20 places on the road and a level 22, the message says that levels 21 and on have no button.
    RegisterLevels(scene, levels);
    // The map has one button a place on its road, level 1 at the first: a level
    // past its end could never be opened.
    if (!Level::all.empty() && Level::all.rbegin()->first > static_cast<int>(road.size()))
        problems.push_back({assets + "/art/map_path.json", "points",
                            "has " + std::to_string(road.size()) + " places for " +
                                std::to_string(Level::all.size()) + " levels: levels " +
                                std::to_string(road.size() + 1) +
                                " and on have no button on the map"});
    // One profile that loaded is enough to go on. An empty list also counts as unusable, since
    // none_of is true for it.
    if (unusable.empty() &&
        std::none_of(levels.profiles.begin(), levels.profiles.end(), [](auto& p) { return p; }))
        unusable = assets + "/levels";
    // Reported ahead of the failure returns, because the failure sentence refers the reader to the
    // lines above it.
    Report(problems);
    if (!unusable.empty()) {
        gBuildFailure = "The game cannot start: " + unusable + " is unusable (see above)";
        engine::Log::Error(gBuildFailure);
        return false;
    }
    // Asked for a level that is not there, the game must not play another.
    if (options.level > 0 && !Level::all.contains(options.level)) {
        gBuildFailure = Sentence(NoSuchLevel(options.level, levels.Numbers()));
        engine::Log::Error(gBuildFailure);
        return false;
    }

    if (options.level > 0)
        scene.CreateObject("OpenLevelAtStart")->AddComponent<OpenLevelAtStart>()->level =
            options.level;
    return ui != nullptr;
}

// Call it before BuildGame, not after: the build adds its handlers to the same events that are
// emptied here.
void ForgetThePreviousGame() {
    engine::Application::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::AudioSource::ClearHistory();
    UIAssistant::onShowPage.Reset();
    UIAssistant::onScreenResize.Reset();
    ScoreBar::onStarGet.Reset();
    ControlAssistant::swap.Reset();
    SessionAssistant::onBombMade.Reset();
    SessionAssistant::onChain.Reset();
    Praise::showing = nullptr;
    // A count left above zero by a game stopped in mid-animation would keep OpenLevelAtStart and
    // the autoplayer waiting in the next one.
    CPanel::uiAnimation = 0;
    FieldAssistant::ForgetTheBoard();
    DebugPanel::waitingCommands.clear();
    AndroidBackButton::keyTakenUntil = -1;
    AndroidBackButton::answeredFrame = -1;
}

std::string BuildFailure() {
    return gBuildFailure;
}

// Answers from the files alone, without building a scene: empty when the level is there, otherwise
// a sentence listing what is. The rules are loaded first because they decide how level files are
// checked; problems found on the way are not reported here.
std::string MissingLevel(const std::string& assetsDir, int level) {
    std::vector<LoadProblem> problems;
    RuleTables rules;
    LoadRuleTables(assetsDir + "/rules.json", rules, problems);
    const LevelSet set = ReadLevelDirectory(assetsDir + "/levels", RulesForLevels(rules));
    return set.IndexOf(level) >= 0 ? "" : NoSuchLevel(level, set.Numbers());
}

// The result names what was built, and an empty string means the game failed to build.
std::string BuildScene(engine::Scene& scene, const GameOptions& options) {
    if (options.gallery) {
        BuildGallery(scene);
        return "gallery";
    }
    return BuildGame(scene, options) ? "game" : "";
}

Autoplayer* GameAutoplayer() {
    return gAutoplayer;
}

Monkey* SceneMonkey() {
    return gMonkey;
}

// Empty unless a one-level autoplay run was asked for, which is how FinishRun tells an ordinary
// run apart.
std::string OutcomeLine() {
    if (!gAutoplayer || !gAutoplayer->oneLevel) return "";
    if (gAutoplayer->outcomes.empty()) return "stuck: no outcome within the frame cap";
    return gAutoplayer->outcomes.front().Line();
}

// A one-level run without an outcome exits with 3. A lost level is still an outcome, so it keeps
// the platform's code just as a win does.
int FinishRun(int platformCode) {
    std::string line = OutcomeLine();
    if (line.empty()) return platformCode;
    std::cout << line << std::endl;
    // A line that is not empty means OutcomeLine found an autoplayer, so the pointer is set here.
    return gAutoplayer->outcomes.empty() ? 3 : platformCode;
}

}  // namespace app
